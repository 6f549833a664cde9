#pragma once

#include "finding.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::check {

// A name from a file resolved as the game resolves it: against the game folder (the page's
// folder), an absolute name as it stands; "." and ".." are cleaned away.
QString resolveName(const QString &gameFolder, const QString &name);

// Whether a name leads out of the game folder: an absolute name elsewhere, a ".." past the
// folder, or a link on the way that points out of it. Such a name is never opened: the checker
// reads and quotes only the game's own files.
bool leavesGameFolder(const QString &gameFolder, const QString &name);
// What stands at a resolved name instead of the file the game needs: " does not exist in the
// game folder", " is a link that leads to no file", " is a folder, not a file" or " is not a
// regular file"; nothing when a file is there.
std::optional<QString> notAFile(const QString &path);

// Whether a relative name goes up out of the game folder ("../anImage.jpg"): the game finds such
// a file where the name leads, as long as it is published with the game. Such a name leaves the
// folder too (leavesGameFolder), so it is never opened either: it is looked up with stat alone.
bool goesAboveGameFolder(const QString &gameFolder, const QString &name);

// The rule and message of the error about a name that leads elsewhere (an absolute name, a link
// pointing out); `what` is the kind of file named.
QString outsideRule();
QString outsideMessage(const QString &what, QStringView name);

// The finding about a name that goes up out of the game folder: a note when a file stands there,
// else `missingRule`'s error that says what stands there instead. Looked up with stat alone.
Finding aboveFinding(const QString &gameFolder, const QString &what, QStringView name,
                     const QString &missingRule, int line, qsizetype column);

// What a name a file gives is, for a file the game loads: nothing when the game finds a file
// there; a name going up out of the folder as aboveFinding judges it; a name leading elsewhere
// (outsideRule); or else `missingRule`'s error saying what stands there instead, with the letter
// case fix where one file differs only so.
std::optional<Finding> nameFinding(const QString &gameFolder, const QString &what,
                                   QStringView name, const QString &missingRule, int line,
                                   qsizetype column);

// One line of a background list (or of the alternate images list, which has its format): an
// image, named relative to the game folder. One line of a sound list: an event code, a blank and
// a sound file. Existing files are looked for only when `gameFolder` is not empty. An empty line
// is flagged: a caller that checks a list text skips its empty last line, which the config
// editor's writers leave after a text ending in a line break. `lineNumber` goes into the findings.
QList<Finding> checkBackgroundListLine(QStringView line, int lineNumber, const QString &gameFolder);
QList<Finding> checkSoundListLine(QStringView line, int lineNumber, const QString &gameFolder);

// The entries the game counts in a list file (Latin-1 bytes): its lines, less an empty last line.
int listEntryCount(QByteArrayView bytes);

// Every line of a list file. The findings' `file` stays empty.
QList<Finding> checkBackgroundListText(QByteArrayView bytes, const QString &gameFolder);
QList<Finding> checkSoundListText(QByteArrayView bytes, const QString &gameFolder);

} // namespace kolabrix::check
