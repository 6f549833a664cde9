// kolabrix-check [PATH]: checks a game folder, or one of its files, for what the game will
// choke on, and prints each finding in the form compilers use.
#include "fix_files.h"
#include "folder_check.h"
#include "report.h"
#include "sarif_report.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace kolabrix::check;

namespace {

enum ExitCode { Clean = 0, Found = 1, CannotStart = 2 };

void print(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kolabrix-check"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KOLABRIX_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks a Kolabrix game folder for what the game will choke on: the page, the scenario, "
        "the ball type files and the lists it names, and the files those name.\n"
        "Exit status: 0 when there are no errors or warnings, 1 when there are, 2 when PATH "
        "cannot be read."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("How to print the findings: text (one line each, "
                       "PATH:LINE:COLUMN: SEVERITY: MESSAGE [RULE]), json (one array) or sarif "
                       "(a SARIF 2.1.0 log, paths relative to the folder checked)."),
        QStringLiteral("format"), QStringLiteral("text"));
    parser.addOption(format);
    const QCommandLineOption fix(
        QStringLiteral("fix"),
        QStringLiteral("Applies every fix that is safe to apply blindly, in place (each file "
                       "rewritten whole, every other byte kept; a file changed since it was read "
                       "is left alone), prints what it changed on stderr, then reports what is "
                       "left."));
    parser.addOption(fix);
    parser.addPositionalArgument(
        QStringLiteral("PATH"),
        QStringLiteral("A page, a folder (its Kolabrix.html, or its only .html file), or one "
                       "scenario, ball type or list file. Default: the current folder."),
        QStringLiteral("[PATH]"));

    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, ("kolabrix-check: " + parser.errorText() + u'\n').toUtf8());
        return CannotStart;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Clean);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QString style = parser.value(format);
    if (style != QLatin1String("text") && style != QLatin1String("json")
        && style != QLatin1String("sarif")) {
        print(stderr, ("kolabrix-check: --format is text, json or sarif, not " + style + u'\n')
                          .toUtf8());
        return CannotStart;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1) {
        print(stderr, QByteArrayLiteral("kolabrix-check: one PATH at most\n"));
        return CannotStart;
    }

    CheckRun run = checkPath(paths.value(0));
    if (!run.startProblem.isEmpty()) {
        print(stderr, ("kolabrix-check: " + run.startProblem + u'\n').toUtf8());
        return CannotStart;
    }
    if (parser.isSet(fix) && !run.bytesRead.empty()) {
        for (const FileFixes &fixed : fixFiles(run)) {
            for (const Fix &made : fixed.applied)
                print(stderr, (fixed.path + u':' + QString::number(made.line) + u':'
                               + QString::number(made.column) + QStringLiteral(": fixed: ")
                               + made.title + u'\n')
                                  .toUtf8());
            if (!fixed.problem.isEmpty())
                print(stderr, (fixed.path + QStringLiteral(": ") + fixed.problem + u'\n').toUtf8());
        }
        run = checkPath(paths.value(0));
        if (!run.startProblem.isEmpty()) {
            print(stderr, ("kolabrix-check: " + run.startProblem + u'\n').toUtf8());
            return CannotStart;
        }
    }
    if (style == QLatin1String("json")) {
        print(stdout, jsonReport(run.findings));
    } else if (style == QLatin1String("sarif")) {
        const QString start = paths.value(0, QStringLiteral("."));
        const QFileInfo info(start);
        print(stdout, sarifReport(run.findings, info.isDir() ? start : info.path(),
                                  QCoreApplication::applicationVersion()));
    } else {
        print(stdout, textReport(run.findings));
    }
    if (!run.findings.isEmpty())
        print(stderr, ("kolabrix-check: " + summary(run.findings) + u'\n').toUtf8());
    return hasErrorsOrWarnings(run.findings) ? Found : Clean;
}
