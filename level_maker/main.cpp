/*
 * Starts the level maker: it sets the program's name and version, handles the command line, shows
 * the main window and runs the event loop, whose result is the exit code.
 */
#include "about_window.h"
#include "command_line.h"
#include "dialog_prompter.h"
#include "images.h"
#include "level_maker_window.h"
#include "window_placement.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kolabrix-level-maker"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KOLABRIX_VERSION));
    const kolabrix::AboutTexts about = kolabrix::level_maker::KolabrixLevelMaker::aboutTexts();
    const kolabrix::ProgramCommandLine commandLine{
        QStringLiteral("Composes Kolabrix scenario files of levels and balls."),
        {QStringLiteral("SCENARIO"), QStringLiteral("A scenario file to load, or a ball list to import.")},
        about.program + QLatin1Char(' ') + about.version};
    // Runs before QApplication is constructed, because that constructor ends the program where no
    // display can be reached.
    kolabrix::answerHelpWithoutDisplay(argc, argv, commandLine);

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.LevelMaker"));
    const std::optional<QString> scenario = kolabrix::readCommandLine(app, commandLine);
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Level Maker"));

    kolabrix::level_maker::KolabrixLevelMaker window;
    kolabrix::centreOnScreen(&window);
    window.show();
    if (scenario)
        window.loadScenario(*scenario);
    // Started only after the scenario named on the command line has been passed to the window, and
    // before exec(), which blocks until the program quits.
    window.workKeeper()->start();
    return app.exec();
}
