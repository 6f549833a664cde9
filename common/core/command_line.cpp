#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace kolabrix {

std::optional<QString> readCommandLine(const QCoreApplication &application,
                                       const QString &programDescription,
                                       const ProgramArgument &argument)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(programDescription);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(argument.name, argument.description,
                                 QLatin1Char('[') + argument.name + QLatin1Char(']'));
    parser.process(application);
    const QStringList given = parser.positionalArguments();
    if (given.size() > 1) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::applicationName()
                                + QStringLiteral(": one ") + argument.name
                                + QStringLiteral(" at most; see --help")));
        std::exit(1);
    }
    if (given.isEmpty())
        return std::nullopt;
    return given.first();
}

} // namespace kolabrix
