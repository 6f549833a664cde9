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

// -v, --version, and what it prints: the program's name and version, and its licence.
QCommandLineOption versionOption();
QString versionText();
[[noreturn]] void showVersion();

// Reads the command line as Qt programs do. --help and --version print and end the program, as
// does a mistake (an unknown option, a second argument), with its message. The one argument,
// if given.
std::optional<QString> readCommandLine(const QCoreApplication &application,
                                       const QString &programDescription,
                                       const ProgramArgument &argument);

} // namespace kolabrix
