#include "file_choice.h"

#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace kolabrix::config {

QString fileFilter(FileKind kind)
{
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
    return QString();
}

QString relativeName(const QString &workingDirectory, const QString &chosenPath)
{
    return QDir(workingDirectory).relativeFilePath(chosenPath);
}

QString chooserStartFolder(const QString &workingDirectory, bool dialogPrimed,
                           const QString &lastRelative)
{
    if (!dialogPrimed || lastRelative.isEmpty())
        return workingDirectory;
    const QFileInfo lastChosen(QDir::cleanPath(joinPath(workingDirectory, lastRelative)));
    const QString folder = lastChosen.absolutePath();
    return QFileInfo(folder).isDir() ? folder : workingDirectory;
}

} // namespace kolabrix::config
