#pragma once

#include <QCommandLineOption>
#include <QString>

#include <optional>

class QCoreApplication;

namespace kolabrix {

// What a program's command line may hold besides --help and --version: one optional argument.
struct ProgramArgument
{
    QString name;        // as --help shows it: "SCENARIO"
    QString description; // one line for --help
};

struct ProgramCommandLine
{
    QString description; // the first line of --help
    ProgramArgument argument;
    // The program's own name and version as its About window shows them, printed by --version
    // under the package's: "Kolabrix Level Maker 1.3 - For Kolabrix 1.5.x".
    QString aboutVersion;
};

// -v, --version, and what it prints: the program's name and version, and its licence.
QCommandLineOption versionOption();
// `aboutVersion`, where given, is the line of the About window, under the package's version.
QString versionText(const QString &aboutVersion = QString());
[[noreturn]] void showVersion(const QString &aboutVersion = QString());

// Reads the command line as Qt programs do. --help and --version print and end the program, as
// does a mistake (an unknown option, a second argument), with its message. The one argument,
// if given.
std::optional<QString> readCommandLine(const QCoreApplication &application,
                                       const ProgramCommandLine &commandLine);

// Called before the program's QApplication, which needs a display: when the command line asks
// for --help or --version, it is read with a QCoreApplication alone, which prints the answer
// and ends the program, so both work over ssh and on a console. Otherwise nothing happens.
void answerHelpWithoutDisplay(int argc, char **argv, const ProgramCommandLine &commandLine);

} // namespace kolabrix
