#include "dialog_prompter.h"
#include "images.h"
#include "level_maker_window.h"
#include "window_placement.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("level-maker"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.LevelMaker"));
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Level Maker"));

    kolabrix::level_maker::KolabrixLevelMaker window;
    kolabrix::centreOnScreen(&window);
    window.show();
    window.workKeeper()->start();
    return app.exec();
}
