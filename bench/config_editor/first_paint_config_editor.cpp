/*
 * Opens the editor's window and exits at its first paint, so run time is start-up time.
 */
#include "first_paint.h"
#include "images.h"
#include "kolabrix_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("config-editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kolabrix Config Editor"));
    QApplication::setWindowIcon(kolabrix::programIcon());

    kolabrix::config::Kolabrix window;
    // Must precede show(), or the first paint could go unseen.
    QuitAfterFirstPaint quit(&window);
    window.show();
    window.offerFolderSettings();
    return app.exec();
}
