#pragma once

#include <QString>

namespace kolabrix::play {

// Asks whether to launch all the same when the folder check finds errors in the game folder
// `folder` with its page `pageName`; true to go on. Only errors ask: the game cannot read those
// as meant, while warnings and notes never stop a launch.
bool launchDespiteErrors(const QString &folder, const QString &pageName);

// Asks whether to launch all the same when the page loads the game's code from outside the game
// folder (codeFromOutside), naming where it comes from; true to go on. No is the default: that
// code runs with the user's rights.
bool launchDespiteOutsideCode(const QString &folder, const QString &pageName);

// The box that says the game cannot be started, with the reason `whyNone` when there is one.
void reportNoLaunch(const QString &whyNone);

// The box that tells what the launch left unused (a cache folder others could change).
void reportLaunchWarning(const QString &warning);

// The box that says no runtime told its version in time; Launch stays usable.
void reportLateRuntime(const QString &whyNone);

} // namespace kolabrix::play
