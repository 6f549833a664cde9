#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace kolabrix {

QCommandLineOption versionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("Displays version and licence information."));
}

QString versionText()
{
    return QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
           + QStringLiteral("\nCopyright 2026 Kolabrix tools developers\n"
                            "License: MIT; this is free software: you may use, copy, change and "
                            "pass it on;\nthere is NO WARRANTY. The licence text is in the "
                            "package's copyright file.\n");
}

void showVersion()
{
    std::fputs(qPrintable(versionText()), stdout);
    std::exit(0);
}

std::optional<QString> readCommandLine(const QCoreApplication &application,
                                       const QString &programDescription,
                                       const ProgramArgument &argument)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(programDescription);
    parser.addHelpOption();
    const QCommandLineOption version = versionOption();
    parser.addOption(version);
    parser.addPositionalArgument(argument.name, argument.description,
                                 QLatin1Char('[') + argument.name + QLatin1Char(']'));
    parser.process(application);
    if (parser.isSet(version))
        showVersion();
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
