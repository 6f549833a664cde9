#pragma once

#include <QString>

namespace kolabrix::play {

// Asks whether to launch all the same when the folder check finds errors in the game folder
// `folder` with its page `pageName`; true to go on. Only errors ask: the game cannot read those
// as meant, while warnings and notes never stop a launch.
bool launchDespiteErrors(const QString &folder, const QString &pageName);

// The box that says the game cannot be started, with the reason `whyNone` when there is one.
void reportNoLaunch(const QString &whyNone);

} // namespace kolabrix::play
