#include "images.h"
#include "level_maker_window.h"
#include "window_placement.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("level-maker"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kolabrix Level Maker"));
    QApplication::setWindowIcon(kolabrix::programIcon());

    kolabrix::level_maker::KolabrixLevelMaker window;
    kolabrix::centreOnScreen(&window);
    window.show();
    return app.exec();
}
