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

// What a chooser's dialog says it chooses, as its title: "Choose Scenario File".
QString chooserTitle(FileKind kind);

} // namespace kolabrix::config
