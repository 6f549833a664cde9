/*
 * Names the application, handles the command line, then shows the main window and runs the event
 * loop. A folder from the command line goes to startInFolder; without one the window looks for
 * settings in the folder it already has.
 */
#include "about_window.h"
#include "command_line.h"
#include "dialog_prompter.h"
#include "images.h"
#include "kolabrix_window.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kolabrix-config-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KOLABRIX_VERSION));
    const kolabrix::AboutTexts about = kolabrix::config::Kolabrix::aboutTexts();
    const kolabrix::ProgramCommandLine commandLine{
        QStringLiteral("Edits the settings of Kolabrix and writes its applet page and lists."),
        {QStringLiteral("FOLDER"),
         QStringLiteral("The working directory to start in, or a settings or list file in it.")},
        about.program + QLatin1Char(' ') + about.version};
    // Comes before the QApplication, whose constructor ends the program when no display can be
    // reached.
    kolabrix::answerHelpWithoutDisplay(argc, argv, commandLine);

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.ConfigEditor"));
    const std::optional<QString> folder = kolabrix::readCommandLine(app, commandLine);
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Config Editor"));

    kolabrix::config::Kolabrix window;
    // Shown before any settings are applied: applySettings holds texts back only while the window
    // is visible and not yet painted.
    window.show();
    if (folder)
        window.startInFolder(*folder);
    else
        window.offerFolderSettings();
    window.workKeeper()->start();
    return app.exec();
}
