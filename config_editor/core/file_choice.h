#pragma once

#include <QString>

namespace kolabrix::config {

// The kinds of file the nine choosers offer, each with its dialog filter.
enum class FileKind { Image, Level, BackgroundList, SoundList, BallType, Sound };

// The filter in description|patterns pairs.
QString fileFilter(FileKind kind);

// The chosen file's name relative to the working directory, with "/" between folders: a file
// inside gives "images/intro.gif", one outside gives "../Art/x.gif".
QString relativeName(const QString &workingDirectory, const QString &chosenPath);

// Where a chooser's dialog opens: the working directory on the first use, later the folder of
// the last chosen file when that folder still exists.
QString chooserStartFolder(const QString &workingDirectory, bool dialogPrimed,
                           const QString &lastRelative);

} // namespace kolabrix::config
