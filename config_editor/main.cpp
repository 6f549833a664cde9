#include "command_line.h"
#include "dialog_prompter.h"
#include "images.h"
#include "kolabrix_window.h"
#include "work_keeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kolabrix-config-editor"));
    QApplication::setApplicationVersion(QStringLiteral(KOLABRIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kolabrix.ConfigEditor"));
    const std::optional<QString> folder = kolabrix::readCommandLine(
        app, QStringLiteral("Edits the settings of Kolabrix and writes its applet page and lists."),
        {QStringLiteral("FOLDER"), QStringLiteral("The working directory to start in.")});
    QApplication::setWindowIcon(kolabrix::programIcon());
    kolabrix::setUntitledBoxTitle(QStringLiteral("Kolabrix Config Editor"));

    kolabrix::config::Kolabrix window;
    window.show();
    if (folder)
        window.startInFolder(*folder);
    window.workKeeper()->start();
    return app.exec();
}
