/*
 * Finds the page of a folder and answers questions about that folder's files from two caches keyed
 * by resolved path: the raw reads and the parsed ball type files. The page is read first, in
 * ofPage, because the names of the lists and of the default ball type file come from it. A query
 * then takes a name from the page or from a scenario through resolve to file, which reads a path
 * at most once, and ballTypes parses what came back. References and pointers handed out point into
 * std::map nodes, so later asks do not move them, but they end with the GameFolder.
 */
#include "game_folder.h"

#include "guarded_read.h"
#include "java_values.h"
#include "list_rules.h"
#include "text_file.h"

#include <QDir>
#include <QFileInfo>

namespace kolabrix::check {

using config::Setting;

namespace {

QString defaultPageName()
{
    return config::settingInfo(Setting::TxtFilename).defaultText;
}

// Gives nothing both for a parameter the page lacks and for a text that is no Java int: "+400"
// gives 400, while "400px" and "2147483648" give nothing. The narrowing to int loses nothing,
// since javaWhole has already checked the range.
std::optional<int> wholeValue(const std::optional<config::PageValue> &value)
{
    if (!value)
        return std::nullopt;
    const std::optional<qint64> number = javaWhole(value->text, JavaWhole::Int);
    return number ? std::optional<int>(int(*number)) : std::nullopt;
}

// Leaves one of three states: missing (no bytes, no reason), read (bytes) or refused (a reason).
// Callers test bytes before using them.
FolderFile readFolderFile(const QString &path, qint64 limit)
{
    FolderFile file;
    file.path = path;
    // A link that leads nowhere is there, and its read says why it gives nothing.
    const QFileInfo info(path);
    file.exists = info.exists() || info.isSymLink();
    if (!file.exists)
        return file;
    FileRead read = readTextFile(path, limit);
    if (read)
        file.bytes = std::move(read.bytes);
    else
        file.reason = std::move(read.reason);
    return file;
}

} // namespace

PageSearch findPage(const QString &folder)
{
    const QString pageName = defaultPageName();
    const QString named = resolveName(folder, pageName);
    // isFile rather than exists, so that a folder bearing the page's name is passed over and the
    // search goes on.
    if (QFileInfo(named).isFile())
        return {named, QString()};
    const QString where = folder == QLatin1String(".") ? QStringLiteral("the current folder")
                                                        : QDir::toNativeSeparators(folder);
    // A folder that cannot be listed holds files all the same.
    if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable())
        return {QString(), where + QStringLiteral(" cannot be read: its files cannot be listed "
                                                  "(no permission)")};
    const QString suffix = QFileInfo(pageName).suffix();
    QStringList pages;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        // Letter case is ignored, so "LEVEL.HTML" counts as a page; the whole suffix must match,
        // so "level.htm" does not.
        if (name.endsWith(u'.' + suffix, Qt::CaseInsensitive))
            pages.append(name);
    }
    if (pages.size() == 1)
        return {resolveName(folder, pages.first()), QString()};
    if (pages.isEmpty())
        return {QString(), where + QStringLiteral(" holds no ") + pageName
                               + QStringLiteral(" and no other .") + suffix
                               + QStringLiteral(" file: name the page to check")};
    return {QString(), where + QStringLiteral(" holds no ") + pageName
                           + QStringLiteral(" but %1 .%2 files: name the page to check")
                                 .arg(pages.size())
                                 .arg(suffix)};
}

GameFolder::GameFolder(const QString &folder)
    : m_folder(folder.isEmpty() ? QStringLiteral(".") : folder)
{
}

GameFolder GameFolder::ofPage(const QString &pagePath)
{
    GameFolder game(QFileInfo(pagePath).path());
    // Cleaned as resolveName cleans its results, because this path becomes a key of m_files.
    game.m_pagePath = QDir::cleanPath(pagePath);
    game.m_pageFile = readFolderFile(game.m_pagePath, readLimit::pageFile);
    if (game.m_pageFile.bytes)
        game.m_page = config::readAppletPage(fromFileBytes(*game.m_pageFile.bytes));
    // Enters the page's read in the cache, so that a name leading back to the page gets the same
    // bytes and filesAsked lists the page too.
    game.m_files.emplace(game.m_pagePath, game.m_pageFile);
    return game;
}

GameFolder GameFolder::around(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).path();
    const PageSearch search = findPage(folder);
    // A failed search is no error here: its problem text is dropped and the folder goes on without
    // a page, so page values come back as nothing.
    if (!search.path.isEmpty())
        return ofPage(search.path);
    return GameFolder(folder);
}

QString GameFolder::resolve(const QString &name) const
{
    return resolveName(m_folder, name);
}

// Parameters written without a value are passed over, so a later one of the same name can still
// supply it. An empty text is a value and is returned, which is why callers that need a file name
// also test isEmpty.
std::optional<config::PageValue> GameFolder::pageValue(Setting setting) const
{
    const config::AppletParameter *parameter = config::appletParameterOf(setting);
    if (!parameter)
        return std::nullopt;
    for (const config::PageParameter *found : m_page.parametersNamed(parameter->name)) {
        if (found->value)
            return found->value;
    }
    return std::nullopt;
}

std::optional<int> GameFolder::width() const
{
    return wholeValue(m_page.width);
}

std::optional<int> GameFolder::height() const
{
    return wholeValue(m_page.height);
}

std::optional<int> GameFolder::backgroundColour() const
{
    return wholeValue(pageValue(Setting::TxtBackColour));
}

std::optional<double> GameFolder::scale() const
{
    const std::optional<config::PageValue> value = pageValue(Setting::TxtFactor);
    return value ? javaDouble(value->text) : std::nullopt;
}

std::optional<bool> GameFolder::scaleBackground() const
{
    const std::optional<config::PageValue> value = pageValue(Setting::OptBack);
    if (!value)
        return std::nullopt;
    // The comparison is exact, letter case included; a text that is neither flag gives nothing
    // instead of counting as false.
    if (value->text == config::scaleBackgroundFlag(true))
        return true;
    if (value->text == config::scaleBackgroundFlag(false))
        return false;
    return std::nullopt;
}

const FolderFile &GameFolder::file(const QString &name, qint64 limit)
{
    const QString path = resolve(name);
    // The key is the resolved path, so different spellings of one file share a read. The limit
    // counts only on the first ask: a later ask with another limit gets the stored result.
    auto found = m_files.find(path);
    if (found == m_files.end()) {
        FolderFile outside;
        outside.path = path;
        outside.outside = true;
        outside.above = goesAboveGameFolder(m_folder, name);
        // Looked up with stat alone: whether something stands there, never what it holds.
        outside.exists = outside.above && QFileInfo::exists(path);
        // leavesGameFolder decides before anything is opened. An absolute name or a link leading
        // out is stored with exists still false; only a name going up with ".." has been looked
        // up.
        found = m_files
                    .emplace(path, leavesGameFolder(m_folder, name) ? std::move(outside)
                                                                    : readFolderFile(path, limit))
                    .first;
    }
    return found->second;
}

const FolderFile *GameFolder::fileAt(const QString &path) const
{
    const auto found = m_files.find(path);
    return found == m_files.end() ? nullptr : &found->second;
}

QStringList GameFolder::filesAsked() const
{
    QStringList paths;
    for (const auto &[path, read] : m_files)
        paths.append(path);
    return paths;
}

std::optional<QStringList> GameFolder::backgroundLines()
{
    const std::optional<config::PageValue> name = pageValue(Setting::TxtBackgroundFile);
    if (!name || name->text.isEmpty())
        return std::nullopt;
    const FolderFile &list = file(name->text, readLimit::listFile);
    if (!list.bytes)
        return std::nullopt;
    QStringList lines = fileLines(*list.bytes);
    // Drops one empty last line at most; empty lines elsewhere stay, because the game counts them
    // as entries. listEntryCount counts by the same rule.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString GameFolder::typeFileUsed(const QString &name) const
{
    if (!isGamesOwnTypeFile(name))
        return name;
    const std::optional<config::PageValue> page = pageValue(Setting::TxtBallType);
    return page && !page->text.isEmpty() ? page->text : name;
}

const balltypes::BallTypeFile *GameFolder::ballTypes(const QString &named)
{
    const QString name = typeFileUsed(named);
    // Tested again after typeFileUsed, since the page may give no ball type file or may itself
    // name the game's own.
    if (name.isEmpty() || isGamesOwnTypeFile(name))
        return nullptr;
    const QString path = resolve(name);
    auto found = m_ballTypes.find(path);
    if (found == m_ballTypes.end()) {
        const FolderFile &read = file(name, readLimit::ballTypeFile);
        // An empty result is stored as well, so a file that is missing, refused or unparsable is
        // not tried again on each ask.
        std::optional<balltypes::BallTypeFile> parsed;
        if (read.bytes)
            parsed = balltypes::parseBallTypeFile(*read.bytes).file;
        found = m_ballTypes.emplace(path, std::move(parsed)).first;
    }
    return found->second ? &*found->second : nullptr;
}

const balltypes::BallTypeFile *GameFolder::pageBallTypes()
{
    const std::optional<config::PageValue> name = pageValue(Setting::TxtBallType);
    return name ? ballTypes(name->text) : nullptr;
}

QList<BallTypeLook> GameFolder::ballTypeLooks(const QString &name)
{
    QList<BallTypeLook> looks;
    const balltypes::BallTypeFile *types = ballTypes(name);
    if (!types)
        return looks;
    for (const balltypes::BallTypeBlockText &block : types->blocks)
        looks.append(ballTypeLook(block));
    return looks;
}

// A count whose file is not named or could not be used is left unset rather than made 0, so that
// it does not pass for an empty list.
ScenarioContext GameFolder::scenarioContext(const std::optional<QString> &typeFile)
{
    ScenarioContext context;
    if (const std::optional<QStringList> backgrounds = backgroundLines())
        context.backgroundCount = int(backgrounds->size());
    const std::optional<config::PageValue> sounds = pageValue(Setting::TxtSoundFilename);
    if (sounds && !sounds->text.isEmpty()) {
        if (const FolderFile &list = file(sounds->text, readLimit::listFile); list.bytes)
            context.soundCount = listEntryCount(*list.bytes);
    }
    const balltypes::BallTypeFile *types = typeFile ? ballTypes(*typeFile) : pageBallTypes();
    if (types)
        context.ballTypeCount = int(types->blocks.size());
    return context;
}

} // namespace kolabrix::check
