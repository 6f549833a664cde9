#include "dialog_prompter.h"
#include "images.h"
#include "type_window.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ball-types"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.BallTypes"));
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Ball Types"));

    kolabrix::balltypes::FrmType window;
    window.show();
    window.workKeeper()->start();
    return QApplication::exec();
}
