/*
 * Starts the ball type composer: it describes the command line, sets up the application, shows the
 * main window, opens the file named on the command line if there is one, and runs the event loop
 * until exit.
 */
#include "about_window.h"
#include "command_line.h"
#include "dialog_prompter.h"
#include "images.h"
#include "type_window.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kolabrix-ball-types"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KOLABRIX_VERSION));
    const kolabrix::AboutTexts about = kolabrix::balltypes::FrmType::aboutTexts();
    const kolabrix::ProgramCommandLine commandLine{
        QStringLiteral("Composes Kolabrix ball type files."),
        {QStringLiteral("FILE"), QStringLiteral("A ball type file to open, as Open does.")},
        about.program + QLatin1Char(' ') + about.version};
    // Comes before QApplication is constructed, because that constructor needs a working display.
    kolabrix::answerHelpWithoutDisplay(argc, argv, commandLine);

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.BallTypes"));
    const std::optional<QString> file = kolabrix::readCommandLine(app, commandLine);
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Ball Types"));

    kolabrix::balltypes::FrmType window;
    window.show();
    // Opened without a question about unsaved work, since the new window holds none yet.
    if (file)
        window.openFile(*file);
    window.workKeeper()->start();
    return QApplication::exec();
}
