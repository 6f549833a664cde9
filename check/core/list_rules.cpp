/*
 * Checks background and sound lists line by line, and decides for a file name where it leads and
 * whether a file is there. A list's text is cut into lines, each handed to the rule for its kind
 * of list, while a FindingCap keeps the result short. Both rules end in checkName, which asks
 * nameFinding about the disk and then looks at the suffix. nameFinding sorts a name into above the
 * folder, outside it, missing or found, in that order. Files are only looked up here, never
 * opened.
 */
#include "list_rules.h"

#include "finding_cap.h"
#include "fixes.h"
#include "list_files.h"
#include "paths.h"
#include "text_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kolabrix::check {

namespace {

const QString ruleEmpty = QStringLiteral("list-empty-line");
const QString ruleMissing = QStringLiteral("list-file-missing");
const QString ruleImageType = QStringLiteral("list-image-type");
const QString ruleSoundType = QStringLiteral("list-sound-type");
const QString ruleSoundCode = QStringLiteral("list-sound-code");
const QString ruleAbove = QStringLiteral("file-above");

// What the game can show and play: the suffixes, and how a message names them.
struct FileKinds
{
    QStringList suffixes;
    QString named;
};

// Needs at least two suffixes, as the last is joined with "or": gif, jpg, jpeg and bmp give ".gif,
// .jpg, .jpeg or .bmp". The text is built before the list is moved away.
FileKinds fileKinds(QStringList suffixes)
{
    const QString named = QStringLiteral(".")
                          + suffixes.first(suffixes.size() - 1).join(QStringLiteral(", ."))
                          + QStringLiteral(" or .") + suffixes.last();
    return {std::move(suffixes), named};
}

const FileKinds imageKinds = fileKinds({QStringLiteral("gif"), QStringLiteral("jpg"),
                                        QStringLiteral("jpeg"), QStringLiteral("bmp")});
const FileKinds soundKinds = fileKinds({QStringLiteral("wav"), QStringLiteral("au"),
                                        QStringLiteral("mid"), QStringLiteral("midi")});

Finding finding(int line, qsizetype column, qsizetype length, Severity severity,
                const QString &rule, QString message)
{
    return {QString(), line, int(column), int(length), severity, rule, std::move(message), {}};
}

// Built on the first call from the config editor's captions and kept, so the codes accepted here
// follow those captions.
const QStringList &soundCodes()
{
    static const QStringList codes = [] {
        QStringList result;
        for (const QString &caption : config::soundEventCaptions())
            result.append(config::soundEventCode(caption));
        return result;
    }();
    return codes;
}

// "SL (start level), BP (ball pop), ...": each code with the event it stands for, in the words
// of the config editor's captions.
const QString &soundCodesExplained()
{
    static const QString explained = [] {
        QStringList parts;
        // section(u' ', 1) is all of the caption after its first blank.
        for (const QString &caption : config::soundEventCaptions())
            parts.append(config::soundEventCode(caption) + QStringLiteral(" (")
                         + caption.section(u' ', 1).toLower() + u')');
        return parts.join(QStringLiteral(", "));
    }();
    return explained;
}

// The dot must come after the last slash of either kind: "images.gif/sky" has no suffix, while
// "images/sky.GIF" has one that matches "gif".
bool hasSuffixOf(QStringView name, const QStringList &suffixes)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (dot < 0 || dot < slash)
        return false;
    const QStringView suffix = name.sliced(dot + 1);
    return std::any_of(suffixes.cbegin(), suffixes.cend(), [&](const QString &known) {
        return suffix.compare(known, Qt::CaseInsensitive) == 0;
    });
}

// The rules over a file name in a list: it exists, and the game can use its kind.
void checkName(QStringView name, qsizetype column, int lineNumber, const QString &gameFolder,
               const QString &what, const FileKinds &kinds, const QString &typeRule,
               QList<Finding> &findings)
{
    // Without a game folder there is nothing to look the name up in, but its suffix is still
    // checked. With one, a single name can get both findings, the one about the missing file
    // first.
    if (!gameFolder.isEmpty()) {
        if (std::optional<Finding> found =
                nameFinding(gameFolder, what, name, ruleMissing, lineNumber, column))
            findings.append(std::move(*found));
    }
    if (!hasSuffixOf(name, kinds.suffixes))
        findings.append(finding(lineNumber, column, name.size(), Severity::Warning, typeRule,
                                what + u' ' + quoted(name) + QStringLiteral(" is not a ")
                                    + kinds.named + QStringLiteral(" file")));
}

// True tells the caller to stop, since an empty line has no name or code left to check.
bool checkEmpty(QStringView line, int lineNumber, QList<Finding> &findings)
{
    if (!line.isEmpty())
        return false;
    findings.append(finding(lineNumber, 1, 0, Severity::Warning, ruleEmpty,
                            QStringLiteral("empty line: the game counts it as an entry; remove "
                                           "it")));
    return true;
}

// The rules over one line of a background or a sound list, adding to `findings`.
void addBackgroundListFindings(QStringView line, int lineNumber, const QString &gameFolder,
                               QList<Finding> &findings)
{
    if (!checkEmpty(line, lineNumber, findings))
        checkName(line, 1, lineNumber, gameFolder, QStringLiteral("image"), imageKinds,
                  ruleImageType, findings);
}

void addSoundListFindings(QStringView line, int lineNumber, const QString &gameFolder,
                          QList<Finding> &findings)
{
    if (checkEmpty(line, lineNumber, findings))
        return;
    // Only the first blank separates, so a file name may hold blanks itself. In "BP my pop.wav"
    // the blank is at index 2, the name is "my pop.wav", and it starts at column 4 (blank + 2, as
    // columns are 1-based).
    const qsizetype blank = line.indexOf(u' ');
    const QStringView code = blank < 0 ? line : line.first(blank);
    // The comparison minds letter case. An unknown code does not end the checks: the file name
    // after it is looked at too.
    if (!soundCodes().contains(code))
        findings.append(finding(lineNumber, 1, code.size(), Severity::Warning, ruleSoundCode,
                                QStringLiteral("event code ") + quoted(code)
                                    + QStringLiteral(" is unknown: the game's sound codes are ")
                                    + soundCodesExplained()));
    const QStringView name = blank < 0 ? QStringView() : line.sliced(blank + 1);
    // Reached both by a code alone and by a code with just one blank after it.
    if (name.isEmpty()) {
        findings.append(finding(lineNumber, 1, line.size(), Severity::Error, ruleMissing,
                                QStringLiteral("no sound file after the event code")));
        return;
    }
    checkName(name, blank + 2, lineNumber, gameFolder,
              QStringLiteral("sound"), soundKinds, ruleSoundType, findings);
}

using LineRule = void (*)(QStringView, int, const QString &, QList<Finding> &);

// Runs a line rule over a list file's lines, all but an empty last line, into one list: each
// line as text in one buffer used again and again.
QList<Finding> checkListText(QByteArrayView bytes, const QString &gameFolder, LineRule rule)
{
    QList<Finding> findings;
    FindingCap cap;
    FileLineCursor lines(bytes);
    QString text;
    for (int number = 1; const std::optional<QByteArrayView> line = lines.next(); ++number) {
        // An empty line is passed over only at the very end; one further up goes to the rule,
        // which reports it.
        if (line->isEmpty() && lines.atEnd())
            break;
        text = QLatin1String(line->data(), line->size());
        // trim is told where this line's findings begin, as those before it have been counted
        // already. Trimming after each line keeps the list from growing with the file.
        const qsizetype before = findings.size();
        rule(text, number, gameFolder, findings);
        cap.trim(findings, before);
    }
    // The summaries land after all other findings, though each carries the line of the first one
    // dropped, so the result is not in line order until sorted.
    cap.summarise(findings);
    return findings;
}

} // namespace

// Works on the text alone: "images/../sky.gif" becomes "sky.gif" in the game folder, whether or
// not "images" exists. An absolute name ignores the game folder.
QString resolveName(const QString &gameFolder, const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(joinPath(gameFolder, name));
}

// Tests the path as written first, then where its links really lead, so a link inside the folder
// that points elsewhere counts as leaving it.
bool leavesGameFolder(const QString &gameFolder, const QString &name)
{
    const auto within = [](const QString &root, const QString &path) {
        // The added slash keeps "/games/one2" from passing as inside "/games/one". A root of "/"
        // has its slash already.
        return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
    };
    const QString root = QFileInfo(gameFolder).absoluteFilePath();
    const QString path = QFileInfo(resolveName(gameFolder, name)).absoluteFilePath();
    if (!within(root, path))
        return true;
    // Where the links lead, for as much of the path as exists.
    QString existing = path;
    // canonicalFilePath gives an empty text for a path that does not exist, so the nearest
    // existing folder stands in for a missing file. The walk up ends at the root at the latest,
    // because the path was found to lie within it above.
    while (existing != root && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path();
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    // A game folder that does not exist has no real path to compare with, and then the path as
    // written decides.
    return !realRoot.isEmpty() && !within(realRoot, QFileInfo(existing).canonicalFilePath());
}

// The texts begin with a blank because callers put them straight after the quoted name. A link to
// a regular file passes, as isFile follows links.
std::optional<QString> notAFile(const QString &path)
{
    const QFileInfo file(path);
    if (file.isFile())
        return std::nullopt;
    // For a link, exists() speaks of its target, so a broken link has to be told apart before the
    // next test calls it missing.
    if (file.isSymLink() && !file.exists())
        return QStringLiteral(" is a link that leads to no file (a loop or a missing target)");
    if (!file.exists())
        return QStringLiteral(" does not exist in the game folder");
    if (file.isDir())
        return QStringLiteral(" is a folder, not a file");
    return QStringLiteral(" is not a regular file (a named pipe, socket or device)");
}

// Compares the cleaned text only and follows no links: "../sky.gif" is above, "images/../sky.gif"
// is not. Absolute names are left for leavesGameFolder to judge.
bool goesAboveGameFolder(const QString &gameFolder, const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return false;
    const QString root = QFileInfo(gameFolder).absoluteFilePath();
    const QString path = QFileInfo(resolveName(gameFolder, name)).absoluteFilePath();
    return path != root && !path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

QString outsideRule()
{
    return QStringLiteral("file-outside");
}

QString outsideMessage(const QString &what, QStringView name)
{
    return what + u' ' + quoted(name)
           + QStringLiteral(" leads out of the game folder: it is not read");
}

// For a name that goesAboveGameFolder accepts. A file that is there gives just a note, anything
// else an error under the caller's missingRule.
Finding aboveFinding(const QString &gameFolder, const QString &what, QStringView name,
                     const QString &missingRule, int line, qsizetype column)
{
    const QFileInfo file(resolveName(gameFolder, name.toString()));
    if (file.isFile())
        return finding(line, column, name.size(), Severity::Note, ruleAbove,
                       what + u' ' + quoted(name)
                           + QStringLiteral(": outside the game folder: publish it with the game"));
    // notAFile would say "in the game folder", which is wrong for such a name, so a plainly
    // missing file gets its own words. A broken link, a folder or a device keeps the text from
    // there.
    const QString problem = !file.exists() && !file.isSymLink()
                                ? QStringLiteral(" does not exist outside the game folder")
                                : *notAFile(file.filePath());
    return finding(line, column, name.size(), Severity::Error, missingRule,
                   what + u' ' + quoted(name) + problem);
}

// The order matters: leavesGameFolder is true for "../sky.gif" as well, so asking it first would
// turn the note about a file above the folder into an error. Nothing is returned when the name
// finds a regular file inside.
std::optional<Finding> nameFinding(const QString &gameFolder, const QString &what,
                                   QStringView name, const QString &missingRule, int line,
                                   qsizetype column)
{
    const QString text = name.toString();
    if (goesAboveGameFolder(gameFolder, text))
        return aboveFinding(gameFolder, what, name, missingRule, line, column);
    if (leavesGameFolder(gameFolder, text))
        return finding(line, column, name.size(), Severity::Error, outsideRule(),
                       outsideMessage(what, name));
    const std::optional<QString> problem = notAFile(resolveName(gameFolder, text));
    if (!problem)
        return std::nullopt;
    Finding found = finding(line, column, name.size(), Severity::Error, missingRule,
                            what + u' ' + quoted(name) + *problem);
    // Comes last because it works from the line, column and message already set. Names above or
    // outside the folder have returned before this and get no such offer.
    offerLetterCase(found, gameFolder, name);
    return found;
}

// For one line on its own: no cap applies, and an empty line is reported even if it is the last of
// its list.
QList<Finding> checkBackgroundListLine(QStringView line, int lineNumber, const QString &gameFolder)
{
    QList<Finding> findings;
    addBackgroundListFindings(line, lineNumber, gameFolder, findings);
    return findings;
}

QList<Finding> checkSoundListLine(QStringView line, int lineNumber, const QString &gameFolder)
{
    QList<Finding> findings;
    addSoundListFindings(line, lineNumber, gameFolder, findings);
    return findings;
}

// Leaves out one empty last line at most, in step with checkListText. Lines "a", "" and "b" count
// 3; "a", "b" and "" count 2; "a", "" and "" count 2 as well.
int listEntryCount(QByteArrayView bytes)
{
    FileLineCursor lines(bytes);
    int count = 0;
    bool lastEmpty = false;
    while (const std::optional<QByteArrayView> line = lines.next()) {
        ++count;
        lastEmpty = line->isEmpty();
    }
    return count - (lastEmpty ? 1 : 0);
}

QList<Finding> checkBackgroundListText(QByteArrayView bytes, const QString &gameFolder)
{
    return checkListText(bytes, gameFolder, addBackgroundListFindings);
}

QList<Finding> checkSoundListText(QByteArrayView bytes, const QString &gameFolder)
{
    return checkListText(bytes, gameFolder, addSoundListFindings);
}

} // namespace kolabrix::check
