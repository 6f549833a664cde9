#include "game_start.h"

#include "game_folder.h"
#include "launch_questions.h"
#include "paths.h"

#include <QScreen>
#include <QWidget>

namespace kolabrix::play {

namespace {

// The game's window scale: the page's size against the room on the window's screen.
int gameScale(const QWidget *window, const QString &pagePath)
{
    const double ratio = window->devicePixelRatioF();
    const QScreen *screen = window->screen();
    if (!screen)
        return wholeScale(ratio);
    const QSize room = (QSizeF(screen->availableGeometry().size()) * ratio).toSize();
    const check::GameFolder game = check::GameFolder::ofPage(pagePath);
    const QSize size(game.width().value_or(0), game.height().value_or(0));
    return fittingScale(ratio, room, size);
}

} // namespace

GameStart startGame(const LaunchSetup &setup, const QString &folder, const QString &pageName,
                    const QWidget *window, const std::function<bool()> &beforeCheck)
{
    const GameCommand game = gameCommand(setup, pageName, 1);
    if (!game.command)
        return {GameStart::Outcome::NoWay, 0, game.whyNone};
    if ((beforeCheck && !beforeCheck()) || !launchDespiteErrors(folder, pageName))
        return {GameStart::Outcome::Declined, 0, {}};
    const LaunchCommand command =
        scaledCommand(game, gameScale(window, joinPath(folder, pageName)));
    qint64 pid = 0;
    if (!startDetachedWithLog(command, folder, launchLogPath(setup.stateFolder), &pid))
        return {GameStart::Outcome::NoWay, 0, {}};
    return {GameStart::Outcome::Started, pid, {}};
}

} // namespace kolabrix::play
