#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace kolabrix::play {

// Files a program writes into a game folder for one game only (a scenario of one level, a copy
// of the page that names it). Their names begin with temporaryGamePrefix and the id of the
// process that wrote them, so that files left by a program that has ended can be told apart
// from those of one still running.
inline constexpr char temporaryGamePrefix[] = "kolabrix-play-";

// Creates a file of its own in `folder`, named temporaryGamePrefix, this process's id, a number
// and `suffix`, readable and writable by its owner only, holding `bytes`; never opens or replaces
// a file that exists. Its name, or nothing when it could not be made (nothing is left then).
std::optional<QString> createTemporaryGameFile(const QString &folder, const QString &suffix,
                                               QByteArrayView bytes);

// The page with its Level parameter naming `scenarioName`: the first such parameter's value is
// replaced, or one is added before the end of the applet tag when there is none. Nothing when the
// page has no applet tag to hold one.
std::optional<QByteArray> pageWithLevel(QByteArrayView page, const QString &scenarioName);

// Whether the process `pid` still runs.
bool processRunning(qint64 pid);

// Removes the temporary game files in `folder` that processes no longer running wrote (and that
// belong to this user); the names of those removed.
QStringList removeLeftTemporaryGameFiles(const QString &folder);

} // namespace kolabrix::play
