#include "dialog_prompter.h"
#include "images.h"
#include "kolabrix_window.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("config-editor"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.ConfigEditor"));
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Config Editor"));

    kolabrix::config::Kolabrix window;
    window.show();
    window.workKeeper()->start();
    return app.exec();
}
