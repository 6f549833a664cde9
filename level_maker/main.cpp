#include "command_line.h"
#include "dialog_prompter.h"
#include "images.h"
#include "level_maker_window.h"
#include "window_placement.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kolabrix-level-maker"));
    QApplication::setApplicationVersion(QStringLiteral(KOLABRIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.LevelMaker"));
    const std::optional<QString> scenario = kolabrix::readCommandLine(
        app, QStringLiteral("Composes Kolabrix scenario files of levels and balls."),
        {QStringLiteral("SCENARIO"), QStringLiteral("A scenario file to load, as Load does.")});
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Level Maker"));

    kolabrix::level_maker::KolabrixLevelMaker window;
    kolabrix::centreOnScreen(&window);
    window.show();
    if (scenario)
        window.loadScenario(*scenario);
    window.workKeeper()->start();
    return app.exec();
}
