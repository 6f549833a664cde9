/*
 * Reads a program's command line in up to two passes. answerHelpWithoutDisplay scans the raw
 * arguments first and, on a help or version spelling, runs readCommandLine under a short-lived
 * QCoreApplication; otherwise the program goes on and calls readCommandLine with its own
 * application. Both take the same ProgramCommandLine, so the answer is the same either way. The
 * version text takes name and version from QCoreApplication's static properties, which must be set
 * before either call.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kolabrix {

namespace {

void printAndExit(FILE *stream, const QString &text, int code)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::exit(code);
}

// The spellings QCommandLineParser's own help and version options answer to.
bool asksForHelpOrVersion(const char *argument)
{
    for (const char *option : {"-h", "--help", "-help", "--help-all", "-?", "-v", "--version"}) {
        if (std::strcmp(argument, option) == 0)
            return true;
    }
    return false;
}

} // namespace

QCommandLineOption versionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("Displays version and licence information."));
}

QString versionText(const QString &aboutVersion)
{
    QString text = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
                   + u'\n';
    if (!aboutVersion.isEmpty())
        text += aboutVersion + u'\n';
    return text
           + QStringLiteral("Copyright 2026 Kolabrix tools developers\n"
                            "License: MIT; this is free software: you may use, copy, change and "
                            "pass it on;\nthere is NO WARRANTY. The licence text is in the "
                            "package's copyright file.\n");
}

void showVersion(const QString &aboutVersion)
{
    std::fputs(qPrintable(versionText(aboutVersion)), stdout);
    std::exit(0);
}

std::optional<QString> readCommandLine(const QCoreApplication &application,
                                       const ProgramCommandLine &commandLine)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(commandLine.description);
    parser.addHelpOption();
    const QCommandLineOption version = versionOption();
    parser.addOption(version);
    const ProgramArgument &argument = commandLine.argument;
    parser.addPositionalArgument(argument.name, argument.description,
                                 QLatin1Char('[') + argument.name + QLatin1Char(']'));
    // process() ends the program itself for help and for unknown options. It does not answer this
    // version option, which was added by hand and not through addVersionOption(), so the next test
    // does.
    parser.process(application);
    if (parser.isSet(version))
        showVersion(commandLine.aboutVersion);
    const QStringList given = parser.positionalArguments();
    if (given.size() > 1)
        printAndExit(stderr,
                     QCoreApplication::applicationName() + QStringLiteral(": one ")
                         + argument.name + QStringLiteral(" at most; see --help"),
                     1);
    // No argument and an empty argument differ: the first gives nullopt, the second an optional
    // that holds an empty string.
    if (given.isEmpty())
        return std::nullopt;
    return given.first();
}

void answerHelpWithoutDisplay(int argc, char **argv, const ProgramCommandLine &commandLine)
{
    for (int i = 1; i < argc; ++i) {
        // After "--" everything is positional, so in "-- -v" the "-v" is a file name and no
        // request for the version.
        if (std::strcmp(argv[i], "--") == 0)
            return;
        if (asksForHelpOrVersion(argv[i])) {
            // Qt allows one application object at a time; this one is local, so it is gone before
            // the caller creates its QApplication.
            const QCoreApplication application(argc, argv);
            readCommandLine(application, commandLine);
            return;
        }
    }
}

} // namespace kolabrix
