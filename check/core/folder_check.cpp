/*
 * Checks a game folder, or one file of it, and gathers the findings into one sorted list.
 * checkPath works out what it was given: a folder leads to its page, a file to a kind, by name or
 * else by content. For a page, FolderCheck follows the files its parameters name and runs the
 * rules for each kind; for another file it runs that kind's check. Files are read through a
 * GameFolder, and add() stamps findings with their file. runOf then keeps the bytes of files with
 * a fix, which fixFiles compares and rewrites. checkTypeFileName and checkPageFileName check a
 * single name.
 */
#include "folder_check.h"

#include "ball_type_block.h"
#include "ball_type_rules.h"
#include "fixes.h"
#include "guarded_read.h"
#include "list_files.h"
#include "list_rules.h"
#include "page_code.h"
#include "page_rules.h"
#include "scenario_file.h"
#include "scenario_rules.h"
#include "text_file.h"

#include <QFileInfo>
#include <QSet>

namespace kolabrix::check {

using config::Setting;

namespace {

// Rule ids of the findings made here. ruleMissing is also handed to aboveFinding and nameFinding,
// for names that are looked up there.
const QString ruleMissing = QStringLiteral("file-missing");
const QString ruleUnreadable = QStringLiteral("file-unreadable");
const QString ruleLevelNotFile = QStringLiteral("page-level-not-file");
const QString ruleTypeFileMismatch = QStringLiteral("type-file-mismatch");

// Where a name is written: the file, line, column and length of the finding about it.
struct Place
{
    // Empty where the caller fills it in later, as with the findings of checkTypeFileName, which
    // FolderCheck::add stamps.
    QString file;
    int line = 0;
    int column = 0;
    int length = 0;
};

// Why a named file was not read, as a finding at `place`; nothing when it was read. A missing
// name has the letter case fix where one file differs only so.
std::optional<Finding> notRead(const FolderFile &file, const QString &gameFolder,
                               const QString &what, const QString &name, const Place &place)
{
    // The order of these tests decides which message a file gets: above the folder comes first,
    // then outside it, then missing, then unreadable. file.reason is used for a file that exists
    // but has no bytes.
    if (file.above) {
        Finding found = aboveFinding(gameFolder, what, name, ruleMissing, place.line, place.column);
        found.file = place.file;
        found.length = place.length;
        return found;
    }
    const auto error = [&](const QString &rule, QString message) {
        return Finding{place.file,      place.line, place.column,       place.length,
                       Severity::Error, rule,       std::move(message), {}};
    };
    if (file.outside)
        return error(outsideRule(), outsideMessage(what, name));
    if (!file.exists) {
        Finding found = error(ruleMissing, what + u' ' + quoted(name)
                                               + QStringLiteral(" does not exist in the game folder"));
        // The fix replaces `name` starting at the place's column, so for a missing file `place`
        // must point at the name itself, not at a quote before it.
        offerLetterCase(found, gameFolder, name);
        return found;
    }
    if (!file.bytes)
        return error(ruleUnreadable,
                     what + u' ' + quoted(name) + QStringLiteral(" was not read: ") + file.reason);
    return std::nullopt;
}

// The scenario's levels use the ball type file it names; the page's is the one "default" uses.
// Where the two differ, the levels' ball numbers count in another file than the page's.
std::optional<QString> typeFileMismatch(const GameFolder &folder, const QString &named)
{
    if (!folder.hasPage())
        return std::nullopt;
    const std::optional<config::PageValue> page = folder.pageValue(Setting::TxtBallType);
    if (!page || page->text.isEmpty())
        return std::nullopt;
    // What the scenario's name stands for is compared and shown in the message, not the name as it
    // was written.
    const QString typeFile = folder.typeFileUsed(named);
    // If either side is the game's own type file, the names themselves must be equal. Otherwise
    // the resolved paths are compared, so two spellings that resolve to one path are no mismatch.
    const bool same = isGamesOwnTypeFile(typeFile) || isGamesOwnTypeFile(page->text)
                          ? typeFile == page->text
                          : folder.resolve(typeFile) == folder.resolve(page->text);
    if (same)
        return std::nullopt;
    return QStringLiteral("the page names the ball type file ") + quoted(page->text)
           + QStringLiteral(", the scenario ") + quoted(typeFile);
}

// What the page names by a setting's parameter, for messages.
QString whatIsNamed(Setting setting)
{
    switch (setting) {
    case Setting::TxtLevelFile:
        return QStringLiteral("scenario");
    case Setting::TxtBallType:
        return QStringLiteral("ball type file");
    case Setting::TxtBackgroundFile:
        return QStringLiteral("background list");
    case Setting::TxtAltImages:
        return QStringLiteral("alternate image list");
    case Setting::TxtSoundFilename:
        return QStringLiteral("sound list");
    case Setting::TxtIntro:
    case Setting::TxtEnd:
        return QStringLiteral("image");
    default:
        return QStringLiteral("file");
    }
}

// The finding about a file a page names that the game will not find, or that lies above the
// game folder.
std::optional<Finding> fileNotThere(const QString &gameFolder, const QString &what,
                                    const QString &name, const Place &place)
{
    // nameFinding is given a line and column but neither file nor length, so these two are filled
    // in afterwards.
    std::optional<Finding> found =
        nameFinding(gameFolder, what, name, ruleMissing, place.line, place.column);
    if (found) {
        found->file = place.file;
        found->length = place.length;
    }
    return found;
}

// Carries no fix, since nothing on disk shows that another name was meant.
Finding levelNotFile(const QString &name, const Place &place)
{
    return {place.file, place.line, place.column, place.length, Severity::Note, ruleLevelNotFile,
            QStringLiteral("Level ") + quoted(name)
                + QStringLiteral(" is no file in the game folder: the game may take it for a "
                                 "built-in level"),
            {}};
}

// A scenario the page names that is no file of the folder, at `place`: an error with the fix
// where one file differs from it only in letter case (the game on a case-sensitive server finds
// none of it), else a note at `notePlace`.
Finding levelNotThere(const QString &gameFolder, const QString &name, const Place &place,
                      const Place &notePlace)
{
    // Built as an error first, because offerLetterCase works on a finding, and whether it sets a
    // fix decides the result. For "Level1.kxl" with level1.kxl on disk the error is returned; with
    // no such file it is dropped and the note takes its place.
    Finding found{place.file,      place.line,  place.column,
                  place.length,    Severity::Error, ruleMissing,
                  whatIsNamed(Setting::TxtLevelFile) + u' ' + quoted(name)
                      + QStringLiteral(" does not exist in the game folder"),
                  {}};
    offerLetterCase(found, gameFolder, name);
    return found.fix ? found : levelNotFile(name, notePlace);
}

// One check over one folder. The check methods add to m_findings, and takeFindings hands them over
// at the end. Use a new object for each run, since the sets of files already seen are not cleared.
class FolderCheck
{
public:
    explicit FolderCheck(GameFolder &folder) : m_folder(folder) {}

    // Counts different paths, not calls: a file that went through add() twice counts once.
    int filesChecked() const { return int(m_checked.size()); }

    QList<Finding> takeFindings()
    {
        // Sorting here lets the check methods add findings in whatever order suits them. The list
        // is moved out, so call this once, after the last check.
        sortFindings(m_findings);
        return std::move(m_findings);
    }

    void checkPage()
    {
        add(checkAppletPage(m_folder.page()), m_folder.pagePath());
        add(checkPageCode(m_folder.folder(), m_folder.page()), m_folder.pagePath());
        checkLevel();
        // checkLevel may have had the same type file checked through the scenario; checkBallTypes
        // then returns at once.
        if (const FolderFile *types = named(Setting::TxtBallType, readLimit::ballTypeFile))
            checkBallTypes(*types);
        for (Setting list : {Setting::TxtBackgroundFile, Setting::TxtAltImages}) {
            if (const FolderFile *file = named(list, readLimit::listFile))
                checkBackgroundList(*file);
        }
        if (const FolderFile *sounds = named(Setting::TxtSoundFilename, readLimit::listFile))
            checkSoundList(*sounds);
        for (Setting image : {Setting::TxtIntro, Setting::TxtEnd}) {
            // The images are looked for by name and no rule runs on their contents, so they do not
            // add to filesChecked().
            const std::optional<config::PageValue> value = m_folder.pageValue(image);
            if (!value || value->text.isEmpty())
                continue;
            if (std::optional<Finding> found = fileNotThere(m_folder.folder(), whatIsNamed(image),
                                                            value->text, textPlace(*value)))
                m_findings.append(std::move(*found));
        }
    }

    void checkScenario(const FolderFile &scenario)
    {
        // "Names no type file" and "names an empty one" are kept apart, because scenarioContext is
        // given the difference. Both end the check after the text rules.
        const std::optional<ScenarioTypeFile> named = scenarioTypeFile(*scenario.bytes);
        const std::optional<QString> typeFile =
            named ? std::optional<QString>(named->name) : std::nullopt;
        add(checkScenarioText(*scenario.bytes, m_folder.scenarioContext(typeFile)), scenario.path);
        if (!typeFile || typeFile->isEmpty())
            return;
        // This reports a type file that was not read, so the lines below can pass over one without
        // bytes in silence. It also asks the folder for another file while `scenario` is still in
        // use, so references from GameFolder::file must stay valid across calls.
        add(checkTypeFileName(m_folder, *typeFile, named->line, named->column), scenario.path);
        if (!isGamesOwnTypeFile(*typeFile)) {
            const FolderFile &types = m_folder.file(*typeFile, readLimit::ballTypeFile);
            if (types.bytes)
                checkBallTypes(types);
        }
    }

    void checkBallTypes(const FolderFile &types)
    {
        // The page and its scenario may name the same file; without this test its findings would
        // be listed twice.
        if (m_checkedTypes.contains(types.path))
            return;
        m_checkedTypes.insert(types.path);
        add(checkBallTypeText(*types.bytes, m_folder.folder()), types.path);
    }

    void checkBackgroundList(const FolderFile &list)
    {
        add(checkBackgroundListText(*list.bytes, m_folder.folder()), list.path);
    }

    void checkSoundList(const FolderFile &list)
    {
        add(checkSoundListText(*list.bytes, m_folder.folder()), list.path);
    }

    void checkBallList(const FolderFile &list)
    {
        // Unlike a scenario, a ball list is checked without the name of a type file.
        add(checkBallListText(*list.bytes, m_folder.scenarioContext(std::nullopt)), list.path);
    }

private:
    void add(QList<Finding> findings, const QString &file)
    {
        // Done even when there are no findings, so that a faultless file is counted too.
        m_checked.insert(file);
        for (Finding &finding : findings) {
            // Overwrites the file in the finding. Findings built from a Place of the page already
            // have theirs and go into m_findings directly.
            finding.file = file;
            m_findings.append(std::move(finding));
        }
    }

    Place pagePlace(const config::PageValue &value) const
    {
        // The value's place as the page parser gives it, for findings without a fix; where a fix
        // may be added, textPlace is needed.
        return {m_folder.pagePath(), value.line, value.column, value.length};
    }

    // The value's text alone, without its quotes: where a fix of the name goes.
    Place textPlace(const config::PageValue &value) const
    {
        // A quoted a.kxl whose value starts at column 10 gives column 11 and length 5. With column
        // 10 a fix would replace the quote and leave the last letter.
        const int quote = value.quoted ? 1 : 0;
        return {m_folder.pagePath(), value.line, value.column + quote, int(value.text.size())};
    }

    // Whether the file was read; a finding at `place` when it was not.
    bool readable(const FolderFile &file, const QString &what, const QString &name,
                  const Place &place)
    {
        std::optional<Finding> problem = notRead(file, m_folder.folder(), what, name, place);
        if (problem)
            m_findings.append(std::move(*problem));
        // Moving the finding out leaves the optional engaged, so this still tells whether there
        // was a problem.
        return !problem;
    }

    // The file a page parameter names, when it names one and it was read.
    const FolderFile *named(Setting setting, qint64 limit)
    {
        const std::optional<config::PageValue> value = m_folder.pageValue(setting);
        // An empty name means the file is not used.
        if (!value || value->text.isEmpty())
            return nullptr;
        // The game's own type file is not looked up in the folder, so not finding it there is no
        // fault.
        if (setting == Setting::TxtBallType && isGamesOwnTypeFile(value->text))
            return nullptr;
        const FolderFile &file = m_folder.file(value->text, limit);
        return readable(file, whatIsNamed(setting), value->text, textPlace(*value)) ? &file
                                                                                   : nullptr;
    }

    void checkLevel()
    {
        const std::optional<config::PageValue> level = m_folder.pageValue(Setting::TxtLevelFile);
        if (!level || level->text.isEmpty())
            return;
        const FolderFile &scenario = m_folder.file(level->text, readLimit::scenarioFile);
        // A missing scenario is handled apart from other files, because it may be just a note.
        // What reaches readable() exists or lies outside, so no letter case fix is made there and
        // the place may include the quotes.
        if (!scenario.exists && !scenario.outside)
            m_findings.append(levelNotThere(m_folder.folder(), level->text, textPlace(*level),
                                            pagePlace(*level)));
        else if (readable(scenario, whatIsNamed(Setting::TxtLevelFile), level->text, pagePlace(*level)))
            checkScenario(scenario);
    }

    // Borrowed, so the folder must outlive this object.
    GameFolder &m_folder;
    QList<Finding> m_findings;
    // Guards against checking a type file twice. Kept apart from m_checked, which add() fills for
    // any kind of file and which serves the count.
    QSet<QString> m_checkedTypes;
    QSet<QString> m_checked;
};

// Unknown comes with a problem text from startKind and ends the run in checkPath.
enum class StartKind { Page, Scenario, BallTypes, BackgroundList, SoundList, BallList, Unknown };

// The patterns of a dialog filter's first pair as suffixes: "*.kxl;*.kxlf" gives ".kxl" and
// ".kxlf".
QStringList suffixesOf(const QString &filter)
{
    // The patterns follow the first "|". Each must begin with "*", since its first character is
    // removed unseen.
    QStringList suffixes = filter.section(u'|', 1, 1).split(u';');
    for (QString &suffix : suffixes)
        suffix.remove(0, 1);
    return suffixes;
}

bool endsWithAny(const QString &path, const QStringList &suffixes)
{
    for (const QString &suffix : suffixes) {
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// By the name first, by the first line for a name of no known kind.
StartKind startKind(const QString &path, QString &problem)
{
    // The page's suffix comes from the default page name, so the two change together. suffix()
    // gives it without the dot, which is put back in front.
    const QString pageSuffix =
        u'.' + QFileInfo(config::settingInfo(Setting::TxtFilename).defaultText).suffix();
    const QList<std::pair<StartKind, QStringList>> bySuffix{
        {StartKind::Page, {pageSuffix}},
        {StartKind::Scenario, suffixesOf(level_maker::scenarioFileFilter())},
        {StartKind::BallList, suffixesOf(level_maker::ballListFileFilter())},
        {StartKind::BallTypes, suffixesOf(balltypes::ballTypeFileFilter())},
        {StartKind::BackgroundList, {config::backgroundListExtension()}},
        {StartKind::SoundList, {config::soundListExtension()}},
    };
    // The first match wins, so the order of the list would matter if two kinds shared a suffix.
    for (const auto &[kind, suffixes] : bySuffix) {
        if (endsWithAny(path, suffixes))
            return kind;
    }
    // Only this much is read from a file of no known suffix. The first line, or the applet tag of
    // a page, must lie within these 4096 bytes to be recognised.
    constexpr qint64 sniffed = 4096;
    const FileRead start = readFileStart(path, sniffed);
    if (!start) {
        problem = path + QStringLiteral(": the file was not read: ") + start.reason;
        return StartKind::Unknown;
    }
    FileLineCursor cursor(*start.bytes);
    const QString firstLine = fromFileBytes(cursor.next().value_or(QByteArrayView()));
    // No findings about the header line means that it is a scenario's. Background, sound and ball
    // lists have no such test and are known by their suffix alone.
    if (checkScenarioHeaderLine(firstLine).isEmpty())
        return StartKind::Scenario;
    if (firstLine == balltypes::ballTypeHeaderLine())
        return StartKind::BallTypes;
    // Unlike the tests above, this one accepts the tag anywhere in the bytes read, as other markup
    // may come before it.
    if (start.bytes->contains(QByteArray("<") + config::pageSyntax::appletTag.latin1()))
        return StartKind::Page;
    QStringList known;
    for (const auto &[kind, suffixes] : bySuffix)
        known += suffixes;
    problem = path + QStringLiteral(": neither its name (") + known.join(QStringLiteral(", "))
              + QStringLiteral(") nor its first line tells what kind of file it is");
    return StartKind::Unknown;
}

// Whether the file is inside the folder, links resolved: --fix rewrites no file elsewhere, even
// where a page names one by an absolute name or through a link.
bool insideFolder(const QString &folder, const QString &file)
{
    // canonicalFilePath is empty for a path that does not exist, which gives false for either
    // argument. The slash added to the root keeps "/games/ab/x" from counting as inside
    // "/games/a"; the root "/" already ends with one.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !root.isEmpty() && path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// The run a check made over a folder: its findings, how many files it checked, and the bytes of
// each file inside the folder a fix is for.
CheckRun runOf(FolderCheck &check, const GameFolder &folder)
{
    const int files = check.filesChecked();
    CheckRun run{check.takeFindings(), QString(), {}, files};
    for (const Finding &finding : std::as_const(run.findings)) {
        // fixFiles passes over findings whose file has no entry in bytesRead, so leaving a file
        // out here is what keeps it from being rewritten. One entry serves all fixes of a file.
        if (!finding.fix || run.bytesRead.contains(finding.file)
            || !insideFolder(folder.folder(), finding.file))
            continue;
        if (const FolderFile *file = folder.fileAt(finding.file); file && file->bytes)
            run.bytesRead.emplace(finding.file, *file->bytes);
    }
    return run;
}

CheckRun checkPage(const QString &pagePath)
{
    GameFolder folder = GameFolder::ofPage(pagePath);
    // A page that was not read gives a run with a problem text and no findings, and no other file
    // is looked at.
    if (!folder.pageFile().bytes)
        return {{}, folder.pagePath() + QStringLiteral(": the file was not read: ")
                        + folder.pageFile().reason, {}};
    FolderCheck check(folder);
    check.checkPage();
    return runOf(check, folder);
}

} // namespace

QList<Finding> checkTypeFileName(GameFolder &folder, const QString &name, int line, int column)
{
    QList<Finding> findings;
    if (name.isEmpty())
        return findings;
    const auto add = [&](Severity severity, const QString &rule, const QString &message) {
        // The file is left empty for the caller to fill in. The length is that of the name, so
        // `column` must be where the name itself starts.
        findings.append({QString(), line, column, int(name.size()), severity, rule, message, {}});
    };
    if (!isGamesOwnTypeFile(name)) {
        const FolderFile &file = folder.file(name, readLimit::ballTypeFile);
        if (std::optional<Finding> problem =
                notRead(file, folder.folder(), QStringLiteral("ball type file"), name,
                        {QString(), line, column, int(name.size())}))
            findings.append(std::move(*problem));
    }
    // Tested whether or not the file was read, and for the game's own type file as well, so one
    // name can give two findings.
    if (const std::optional<QString> mismatch = typeFileMismatch(folder, name))
        add(Severity::Note, ruleTypeFileMismatch, *mismatch);
    return findings;
}

QList<Finding> checkPageFileName(const QString &gameFolder, Setting setting, const QString &name)
{
    const Place place{QString(), 1, 1, int(name.size())};
    if (name.isEmpty() || (setting == Setting::TxtBallType && isGamesOwnTypeFile(name)))
        return {};
    switch (setting) {
    case Setting::TxtLevelFile:
        // A scenario inside the folder that is no file may still be a built-in level, hence
        // levelNotThere with its note. Other cases go on to fileNotThere like the rest.
        if (!leavesGameFolder(gameFolder, name) && notAFile(resolveName(gameFolder, name)))
            return {levelNotThere(gameFolder, name, place, place)};
        break;
    case Setting::TxtBallType:
    case Setting::TxtBackgroundFile:
    case Setting::TxtAltImages:
    case Setting::TxtSoundFilename:
    case Setting::TxtIntro:
    case Setting::TxtEnd:
        break;
    default:
        return {};
    }
    if (std::optional<Finding> found = fileNotThere(gameFolder, whatIsNamed(setting), name, place))
        return {std::move(*found)};
    return {};
}

QList<Finding> checkGameFolder(GameFolder &folder)
{
    // Works on the caller's folder and returns just the findings; the bytes needed for rewriting
    // files come with checkPath.
    FolderCheck check(folder);
    check.checkPage();
    return check.takeFindings();
}

CheckRun checkPath(const QString &path)
{
    // An empty path stands for the current folder.
    const QString start = path.isEmpty() ? QStringLiteral(".") : path;
    const QFileInfo info(start);
    if (!info.exists())
        return {{}, start + QStringLiteral(": no such file or folder"), {}};
    if (info.isDir()) {
        const PageSearch search = findPage(start);
        if (search.path.isEmpty())
            return {{}, search.problem, {}};
        return checkPage(search.path);
    }
    QString problem;
    const StartKind kind = startKind(start, problem);
    if (kind == StartKind::Unknown)
        return {{}, problem, {}};
    if (kind == StartKind::Page)
        return checkPage(start);

    GameFolder folder = GameFolder::around(start);
    // Page and Unknown have returned by now, so the last branch covers the background and sound
    // lists.
    const qint64 limit = kind == StartKind::Scenario    ? readLimit::scenarioFile
                         : kind == StartKind::BallList  ? readLimit::ballListFile
                         : kind == StartKind::BallTypes ? readLimit::ballTypeFile
                                                        : readLimit::listFile;
    // The game folder is the start's own folder.
    const FolderFile &file = folder.file(QFileInfo(start).fileName(), limit);
    // The check methods below use the bytes without testing for them, so a file that was not read
    // must end here.
    if (!file.bytes)
        return {{}, start + QStringLiteral(": the file was not read: ") + file.reason, {}};
    FolderCheck check(folder);
    switch (kind) {
    case StartKind::Scenario:
        check.checkScenario(file);
        break;
    case StartKind::BallTypes:
        check.checkBallTypes(file);
        break;
    case StartKind::BackgroundList:
        check.checkBackgroundList(file);
        break;
    case StartKind::SoundList:
        check.checkSoundList(file);
        break;
    case StartKind::BallList:
        check.checkBallList(file);
        break;
    // Both have returned above; they are listed so that the switch names each kind.
    case StartKind::Page:
    case StartKind::Unknown:
        break;
    }
    return runOf(check, folder);
}

} // namespace kolabrix::check
