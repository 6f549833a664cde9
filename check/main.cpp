// kolabrix-check [PATH]: checks a game folder, or one of its files, for what the game will
// choke on, and prints each finding in the form compilers use.
#include "fix_files.h"
#include "folder_check.h"
#include "report.h"
#include "sarif_report.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <new>

using namespace kolabrix::check;
using kolabrix::printable;

namespace {

// Found follows hasErrorsOrWarnings alone, so a run whose findings are all milder still ends with
// 0. CannotStart also covers a wrong option, a second PATH and running out of memory.
enum ExitCode { Clean = 0, Found = 1, CannotStart = 2 };

void print(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Whether PATH came in bytes that are no UTF-8 text: Qt gets such a name only with its bytes
// replaced, so the name it looks for is not there, although the folder is.
bool nameLostInDecoding(int argc, char *argv[], const QString &path)
{
    // The raw arguments are searched because the parser hands back only decoded text, with no link
    // to the argv entry it came from.
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        // A name survives when decoding and encoding it gives the same bytes again. In a UTF-8
        // locale the single byte FF decodes to U+FFFD, which encodes as EF BF BD, so the two
        // differ and the name counts as lost.
        if (QFile::decodeName(given) == path && QFile::encodeName(path) != given)
            return true;
    }
    return false;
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

    // parse() is used instead of process() because process() ends the program with status 1 on a
    // mistake, and here 1 means findings. parse() does not act on help or version either, so both
    // are answered below; showHelp and showVersion end the program and do not return.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, ("kolabrix-check: " + printable(parser.errorText()) + u'\n').toUtf8());
        return CannotStart;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Clean);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QString style = parser.value(format);
    // Not const: the out-of-memory handler clears it, and cannotStart, which captures by
    // reference, then prints no second array.
    bool json = style == QLatin1String("json");
    // A start that cannot be read still leaves a JSON reader a document: an empty array.
    const auto cannotStart = [&](const QString &problem) {
        if (json)
            print(stdout, jsonReport({}));
        print(stderr, ("kolabrix-check: " + printable(problem) + u'\n').toUtf8());
        return CannotStart;
    };
    // The format is checked before anything is read, so a misspelt one such as "xml" leaves stdout
    // empty and ends with 2.
    if (!json && style != QLatin1String("text") && style != QLatin1String("sarif"))
        return cannotStart(QStringLiteral("--format is text, json or sarif, not ") + style);
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1)
        return cannotStart(QStringLiteral("one PATH at most"));

    // Declared outside the try block so that the handler can tell whether a report was cut off
    // part way.
    bool arrayOpen = false;
    try {
        CheckRun run = checkPath(paths.value(0));
        // Captures run by reference, so the same lambda reports the first check's problem or,
        // after fixing, the second's.
        const auto startFailed = [&] {
            const int code = cannotStart(run.startProblem);
            if (!paths.isEmpty() && nameLostInDecoding(argc, argv, paths.first()))
                print(stderr, QByteArrayLiteral("kolabrix-check: note: PATH holds bytes that are "
                                                "not UTF-8 text, which this program cannot pass "
                                                "on as given\n"));
            return code;
        };
        if (!run.startProblem.isEmpty())
            return startFailed();
        // Fixing needs the bytes the check has read; with none there is nothing to rewrite and the
        // first result is reported as it is.
        if (parser.isSet(fix) && !run.bytesRead.empty()) {
            for (const FileFixes &fixed : fixFiles(run)) {
                // Applied fixes and the problem are printed independently, so a file that has both
                // shows both. A line reads like "levels.txt:12:3: fixed: " and then the fix's
                // title.
                for (const Fix &made : fixed.applied)
                    print(stderr, (printable(fixed.path + u':' + QString::number(made.line) + u':'
                                             + QString::number(made.column)
                                             + QStringLiteral(": fixed: ") + made.title)
                                   + u'\n')
                                      .toUtf8());
                if (!fixed.problem.isEmpty())
                    print(stderr,
                          (printable(fixed.path + QStringLiteral(": ") + fixed.problem) + u'\n').toUtf8());
            }
            // The first findings describe the text before the fixes. Checking again replaces them,
            // so the report, the summary and the exit status speak only of what is left; if the
            // fixes cured everything, the status is 0.
            run = checkPath(paths.value(0));
            if (!run.startProblem.isEmpty())
                return startFailed();
        }
        // The flag is set before the write, so it already holds when memory runs out while a later
        // piece is being made. The text report sets it too, which is why the handler also tests
        // json before it prints a bracket.
        const ReportSink out = [&](QByteArrayView piece) {
            arrayOpen = true;
            std::fwrite(piece.data(), 1, size_t(piece.size()), stdout);
        };
        if (json) {
            writeJsonReport(run.findings, out);
        } else if (style == QLatin1String("sarif")) {
            // SARIF paths need a base folder: a folder is its own base, "game/a.html" gives
            // "game", and a bare "a.html" gives ".". The log is built whole before print is
            // called, so running out of memory while building it leaves nothing half written.
            const QString start = paths.value(0, QStringLiteral("."));
            const QFileInfo info(start);
            print(stdout, sarifReport(run.findings, info.isDir() ? start : info.path(),
                                      QCoreApplication::applicationVersion()));
        } else {
            writeTextReport(run.findings, out);
        }
        arrayOpen = false;
        // The summary goes to stderr so that stdout holds only the report and can be piped into
        // another program.
        print(stderr, ("kolabrix-check: " + summary(run.findings, run.filesChecked) + u'\n').toUtf8());
        return hasErrorsOrWarnings(run.findings) ? Found : Clean;
    } catch (const std::bad_alloc &) {
        // The findings printed so far stay a valid array.
        if (json && arrayOpen) {
            print(stdout, QByteArrayLiteral("\n]\n"));
            // The array has just been closed, so cannotStart must not add an empty one after it.
            json = false;
        }
        return cannotStart(QStringLiteral("there is not enough memory to check ")
                           + (paths.isEmpty() ? QStringLiteral(".") : paths.first()));
    }
}
