#include "command_line.h"
#include "dialog_prompter.h"
#include "images.h"
#include "type_window.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kolabrix-ball-types"));
    QApplication::setApplicationVersion(QStringLiteral(KOLABRIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.BallTypes"));
    const std::optional<QString> file = kolabrix::readCommandLine(
        app, QStringLiteral("Composes Kolabrix ball type files."),
        {QStringLiteral("FILE"), QStringLiteral("A ball type file to open, as Open does.")});
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Ball Types"));

    kolabrix::balltypes::FrmType window;
    window.show();
    if (file)
        window.openFile(*file);
    window.workKeeper()->start();
    return QApplication::exec();
}
