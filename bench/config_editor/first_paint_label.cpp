#include "first_paint.h"

#include <QApplication>
#include <QLabel>

// A reference between the floor and the editor: one window with one line of text, which costs
// the font set-up that any window with text pays.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kolabrix"));
    QuitAfterFirstPaint quit(&window);
    window.show();
    return app.exec();
}
