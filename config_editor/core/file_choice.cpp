/*
 * Supplies what a file chooser needs for each kind of file, its filter and its title, and turns
 * the path picked into a name relative to a working directory. The functions share no state and
 * never touch the chosen file.
 */
#include "file_choice.h"

#include <QDir>

namespace kolabrix::config {

QString fileFilter(FileKind kind)
{
    // The text is a run of label and pattern pairs: "|" parts the fields and ";" the patterns
    // within one. Literals split over lines are joined as they stand, so the bar at a line's end
    // must stay, or two fields merge.
    switch (kind) {
    case FileKind::Image:
        return QStringLiteral("Image Files (*.jpg, *.jpeg, *.jpe, *.gif, *.bmp)|*.jpg;*.gif;*.bmp|"
                              "JPEG Files (jpg)|*.jpg;*.jpe;*.jpeg|Gif Files (*.gif)|*.gif|"
                              "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");
    case FileKind::Level:
        return QStringLiteral("Kolabrix Level Files (*.kxl)|*.kxl;*.kxlf|All Files (*.*)|*.*");
    case FileKind::BackgroundList:
        return QStringLiteral("Kolabrix Background Files (*.kxbf)|*.kxbf|All Files (*.*)|*.*");
    case FileKind::SoundList:
        return QStringLiteral("Kolabrix Sound Files (*.kxsf)|*.kxsf|All Files (*.*)|*.*");
    case FileKind::BallType:
        return QStringLiteral("Kolabrix Ball Type Files (*.kxbt)|*.kxbt|All Files (*.*)|*.*");
    case FileKind::Sound:
        return QStringLiteral("Sound Files (*.wav, *.au, *.midi)|*.wav;*.au;*.midi;*.mid|"
                              "Wav Files (PCM Only) (*.wav)|*.wav|AU files (*.au)|*.au|"
                              "MIDI files (*.midi)|*.midi;*.mid|All Files (*.*)|*.*");
    }
    // Reached only for a value outside the cases above.
    return QString();
}

QString relativeName(const QString &workingDirectory, const QString &chosenPath)
{
    return QDir(workingDirectory).relativeFilePath(chosenPath);
}

QString chooserTitle(FileKind kind)
{
    switch (kind) {
    case FileKind::Image:
        return QStringLiteral("Choose Image File");
    case FileKind::Level:
        return QStringLiteral("Choose Scenario File");
    case FileKind::BackgroundList:
        return QStringLiteral("Choose Background File");
    case FileKind::SoundList:
        return QStringLiteral("Choose Sound File");
    case FileKind::BallType:
        return QStringLiteral("Choose Ball Type File");
    case FileKind::Sound:
        return QStringLiteral("Choose Sound");
    }
    return QString();
}

} // namespace kolabrix::config
