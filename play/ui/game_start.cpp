/*
 * Carries a start from the search for a command, through the user's consent, to a detached
 * process. The search answers later on the window's thread, and the rest runs there in one
 * callback, where each way out calls done once with its outcome. The window scale is worked out
 * last, from the page as it stands after beforeCheck.
 */
#include "game_start.h"

#include "game_command_search.h"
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
    // Screen geometry comes in device-independent pixels, so it is multiplied up to real ones:
    // 1920 by 1040 at a ratio of 1.5 gives 2880 by 1560.
    const QSize room = (QSizeF(screen->availableGeometry().size()) * ratio).toSize();
    const check::GameFolder game = check::GameFolder::ofPage(pagePath);
    const QSize size(game.width().value_or(0), game.height().value_or(0));
    return fittingScale(ratio, room, size);
}

} // namespace

void startGame(QWidget *window, const LaunchSetup &setup, const QString &folder,
               const QString &pageName, const std::function<bool()> &beforeCheck,
               const std::function<void(const GameStart &)> &done)
{
    // The scale of 1 is provisional: the real one needs the built page, so scaledCommand puts it
    // in further down. The captures are copies because the callback runs after startGame has
    // returned.
    findGameCommand(window, setup, pageName, 1,
                    [window, setup, folder, pageName, beforeCheck, done](const GameCommand &game) {
        // Tested before the plain lack of a command, which would otherwise report this case as
        // NoWay.
        if (!game.command && game.mayWorkLater) {
            reportLateRuntime(game.whyNone);
            done({GameStart::Outcome::Later, 0, game.whyNone});
            return;
        }
        if (!game.command) {
            done({GameStart::Outcome::NoWay, 0, game.whyNone});
            return;
        }
        // The page is built (beforeCheck) before it is looked at; code from outside asks before
        // the errors, being the graver matter.
        if ((beforeCheck && !beforeCheck()) || !launchDespiteOutsideCode(folder, pageName)
            || !launchDespiteErrors(folder, pageName)) {
            done({GameStart::Outcome::Declined, 0, {}});
            return;
        }
        if (!game.warning.isEmpty())
            reportLaunchWarning(game.warning);
        const LaunchCommand command =
            scaledCommand(game, gameScale(window, joinPath(folder, pageName)));
        qint64 pid = 0;
        if (!startDetachedWithLog(command, folder, launchLogPath(setup.stateFolder), setup.relay, &pid)) {
            done({GameStart::Outcome::NoWay, 0, {}});
            return;
        }
        done({GameStart::Outcome::Started, pid, {}});
    });
}

} // namespace kolabrix::play
