/*
 * The floor for first paint: a bare window without text or controls.
 */
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    QuitAfterFirstPaint quit(&window);
    window.show();
    return app.exec();
}
