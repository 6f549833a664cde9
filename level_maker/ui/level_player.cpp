/*
 * Plays chosen levels by writing two temporary files into the scenario's folder, a scenario and a
 * page that names it, and starting the game on that page. play() does its lookups and reads first,
 * then writes, and hands the paths on to started() through a callback. started() either deletes
 * them or records them with the process id, and a timer lets removeEnded() delete them once that
 * process is gone. m_starting covers the wait for the callback, m_running the games after it.
 */
#include "level_player.h"

#include "game_folder.h"
#include "game_start.h"
#include "guarded_read.h"
#include "newline.h"
#include "paths.h"
#include "played_lines.h"
#include "prompter.h"
#include "temporary_game_files.h"

#include <QFile>
#include <QFileInfo>

namespace kolabrix::level_maker {

namespace {

// How often the games started are looked at, to remove their files soon after they end.
constexpr int watchMilliseconds = 500;

void report(const QString &text)
{
    prompter().message(text, QString(), Prompter::Icon::None);
}

} // namespace

LevelPlayer::LevelPlayer(QObject *parent)
    : QObject(parent)
{
    // The timer is only set up here: started() runs it and removeEnded() stops it when no game is
    // left, so nothing polls while idle.
    m_watch.setInterval(watchMilliseconds);
    connect(&m_watch, &QTimer::timeout, this, &LevelPlayer::removeEnded);
}

void LevelPlayer::play(QWidget *window, const QString &scenarioPath,
                       const ScenarioHeader &header, QStringView levels, QChar lineEnd,
                       int cursorLine, bool onward)
{
    // One start at a time: a second click while the runtime is looked for starts no second game.
    if (m_starting)
        return;
    // The game resolves every name against its page: the scenario's folder is the game's.
    const QString folder = QFileInfo(scenarioPath).absolutePath();
    const check::PageSearch search = check::findPage(folder);
    if (search.path.isEmpty()) {
        report(QStringLiteral("There is no game page to play the level on in ") + folder + newline()
               + QStringLiteral("Note:  Build HTML in the config editor writes it there "
                                "(Kolabrix.html, or the only .html file)"));
        return;
    }
    // Settled before anything is written, so returning from here needs no clean-up.
    const std::optional<QString> lines = playedLines(levels, lineEnd, cursorLine, onward);
    if (!lines) {
        report(QStringLiteral("There is no level to play at the cursor") + newline()
               + QStringLiteral("Note:  Play Level plays the level line on the cursor's line or "
                                "the nearest one above it"));
        return;
    }
    const FileRead page = readFile(search.path, readLimit::pageFile);
    if (!page) {
        report(search.path + QStringLiteral(" could not be read: ") + page.reason);
        return;
    }
    // Comes before this play creates its own two files, so the sweep cannot take them.
    play::removeLeftTemporaryGameFiles(folder);

    ScenarioWriter writer(header, lines->size());
    writer.addLevels(*lines, lineEnd);
    QStringList written;
    // Captures `written` by reference and so removes just what exists at the time of the call, one
    // file or none.
    const auto removeWritten = [&] {
        for (const QString &name : written)
            QFile::remove(joinPath(folder, name));
    };
    // The scenario goes first because the page has to carry its name.
    const std::optional<QString> scenario =
        play::createTemporaryGameFile(folder, QStringLiteral(".kxl"), writer.bytes());
    if (scenario)
        written.append(*scenario);
    // Each step runs only when the one before gave a value, so the single test of playPage below
    // catches a failure in any of the three.
    const std::optional<QByteArray> pageBytes =
        scenario ? play::pageWithLevel(*page.bytes, *scenario) : std::nullopt;
    // Not ".html": the folder's page stays the only one of that kind.
    const std::optional<QString> playPage =
        pageBytes ? play::createTemporaryGameFile(folder, QStringLiteral(".htm"), *pageBytes)
                  : std::nullopt;
    // The applet tag is blamed only when the scenario was written but no page bytes came back; a
    // failed write gets the bare message.
    if (!playPage) {
        removeWritten();
        report(QStringLiteral("The files to play the level could not be written in ") + folder
               + (scenario && !pageBytes ? QStringLiteral(": the page has no applet tag")
                                         : QString()));
        return;
    }
    written.append(*playPage);

    QStringList paths;
    for (const QString &name : written)
        paths.append(joinPath(folder, name));
    // Set before the call: a callback that ran before startGame returned would otherwise clear the
    // flag first and leave it stuck at true.
    m_starting = true;
    play::startGame(window, m_setup, folder, *playPage, {},
                    [this, paths](const play::GameStart &start) { started(start, paths); });
}

void LevelPlayer::started(const play::GameStart &start, const QStringList &paths)
{
    // Cleared for every outcome, or play() would ignore all later requests.
    m_starting = false;
    if (start.outcome != play::GameStart::Outcome::Started) {
        for (const QString &path : paths)
            QFile::remove(path);
        if (start.outcome == play::GameStart::Outcome::NoWay) {
            QString text = QStringLiteral("Kolabrix could not be started.");
            if (!start.whyNone.isEmpty())
                text += newline() + start.whyNone;
            prompter().message(text, QStringLiteral("Critical Error!"), Prompter::Icon::Critical);
        }
        return;
    }
    m_running.append(Running{start.pid, paths});
    m_watch.start();
}

QStringList LevelPlayer::filesInUse() const
{
    // Paths join this list only once started() has recorded the game, not while a start is still
    // waiting.
    QStringList paths;
    for (const Running &running : m_running)
        paths += running.paths;
    return paths;
}

void LevelPlayer::removeEnded()
{
    // Runs backwards so that removeAt shifts only entries already looked at: removing index 1 of 3
    // moves down the old index 2, which is done.
    for (qsizetype i = m_running.size() - 1; i >= 0; --i) {
        if (play::processRunning(m_running.at(i).pid))
            continue;
        for (const QString &path : m_running.at(i).paths)
            QFile::remove(path);
        m_running.removeAt(i);
    }
    if (m_running.isEmpty())
        m_watch.stop();
}

} // namespace kolabrix::level_maker
