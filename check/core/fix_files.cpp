#include "fix_files.h"

#include "fixes.h"
#include "guarded_read.h"
#include "text_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace kolabrix::check {

namespace {

// Any file the run could read; the largest limit of them all.
constexpr qint64 readAgainLimit = std::max({readLimit::scenarioFile, readLimit::ballListFile,
                                            readLimit::ballTypeFile, readLimit::listFile,
                                            readLimit::pageFile});

// Why the file no longer holds the bytes the run checked; nothing when it does.
std::optional<QString> changedSince(const QString &path, const QByteArray &checked)
{
    const FileRead now = readFile(path, readAgainLimit);
    if (!now)
        return QStringLiteral("not fixed: the file was not read again: ") + now.reason;
    if (*now.bytes != checked)
        return QStringLiteral("not fixed: the file changed since it was checked");
    return std::nullopt;
}

// Writes the fixed bytes in place of `target`, the file a path leads to, with its owner, group
// and mode: only the text changes. The file is tested again just before the new one takes its
// place, so nothing written to it meanwhile is lost. Empty when the file was replaced.
QString replaceFile(const QString &target, const QByteArray &checked, const QByteArray &fixed,
                    const FixStep &beforeReplace)
{
    struct stat old{};
    if (::stat(QFile::encodeName(target).constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return QStringLiteral("not fixed: the file could not be written");
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("not fixed: the file could not be written");
    // The explicit flush: a failure of commit()'s own last flush would go unreported.
    if (file.write(fixed) != fixed.size() || !file.flush()) {
        file.cancelWriting();
        return QStringLiteral("not fixed: the file could not be written");
    }
    const int handle = file.handle();
    if (::fchown(handle, old.st_uid, old.st_gid) != 0 || ::fchmod(handle, old.st_mode & 07777) != 0) {
        file.cancelWriting();
        return QStringLiteral("not fixed: the file's owner, group or mode could not be kept");
    }
    if (beforeReplace)
        beforeReplace(target);
    if (const std::optional<QString> changed = changedSince(target, checked)) {
        file.cancelWriting();
        return *changed;
    }
    if (!file.commit())
        return QStringLiteral("not fixed: the file could not be written");
    return QString();
}

} // namespace

QList<FileFixes> fixFiles(const CheckRun &run, const FixStep &beforeReplace)
{
    std::map<QString, QList<Fix>> byFile;
    for (const Finding &finding : run.findings) {
        if (finding.fix && run.bytesRead.contains(finding.file))
            byFile[finding.file].append(*finding.fix);
    }
    QList<FileFixes> results;
    for (const auto &[path, fixes] : byFile) {
        FileFixes result{path, {}, QString()};
        const QByteArray &checked = run.bytesRead.at(path);
        if (const std::optional<QString> changed = changedSince(path, checked)) {
            result.problem = *changed;
        } else {
            FixedBytes fixed = applyFixes(checked, fixes);
            if (fixed.applied.isEmpty()) {
                result.problem = QStringLiteral("not fixed: no fix fits the file");
            } else {
                // Through a link, the file it leads to is rewritten, and the link stays.
                result.problem = replaceFile(QFileInfo(path).canonicalFilePath(), checked,
                                             fixed.bytes, beforeReplace);
                if (result.problem.isEmpty())
                    result.applied = std::move(fixed.applied);
            }
        }
        results.append(result);
    }
    return results;
}

} // namespace kolabrix::check
