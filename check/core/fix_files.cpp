#include "fix_files.h"

#include "fixes.h"
#include "guarded_read.h"
#include "text_file.h"

#include <QFileInfo>

#include <algorithm>

namespace kolabrix::check {

QList<FileFixes> fixFiles(const CheckRun &run)
{
    std::map<QString, QList<Fix>> byFile;
    for (const Finding &finding : run.findings) {
        if (finding.fix && run.bytesRead.contains(finding.file))
            byFile[finding.file].append(*finding.fix);
    }
    // Any file the run could read; the largest limit of them all.
    constexpr qint64 limit = std::max({readLimit::scenarioFile, readLimit::ballListFile,
                                       readLimit::ballTypeFile, readLimit::listFile,
                                       readLimit::pageFile});
    QList<FileFixes> results;
    for (const auto &[path, fixes] : byFile) {
        FileFixes result{path, {}, QString()};
        const FileRead now = readFile(path, limit);
        if (!now) {
            result.problem = QStringLiteral("not fixed: the file was not read again: ") + now.reason;
        } else if (*now.bytes != run.bytesRead.at(path)) {
            result.problem = QStringLiteral("not fixed: the file changed since it was checked");
        } else {
            FixedBytes fixed = applyFixes(*now.bytes, fixes);
            if (fixed.applied.isEmpty())
                result.problem = QStringLiteral("not fixed: no fix fits the file");
            // Through a link, the file it leads to is rewritten, and the link stays.
            else if (!writeWholeFile(QFileInfo(path).canonicalFilePath(), fixed.bytes))
                result.problem = QStringLiteral("not fixed: the file could not be written");
            else
                result.applied = std::move(fixed.applied);
        }
        results.append(result);
    }
    return results;
}

} // namespace kolabrix::check
