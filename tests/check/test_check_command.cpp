// kolabrix-check run as the process it is: golden output for a game folder holding one of each
// problem, a summary alone for a clean one, and exit 2 for starts that cannot be read.
#include "memcheck.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kolabrix;

namespace {

// What one run of the checker left behind. A process that does not start, hangs past the time
// limit or dies of a signal leaves the struct at its defaults, so the tests need no separate error
// path for it.
struct Run
{
    // -1 is none of the statuses the tests expect (0, 1 and 2), so a crash or a timeout cannot
    // pass for a real exit.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `addressSpace`: a limit on the checker's address space in bytes, 0 for none.
Run runCheck(const QStringList &arguments, const QString &folder, rlim_t addressSpace = 0)
{
    QProcess process;
    // The folder serves twice: relative paths in the arguments start from it, and a run without a
    // PATH checks it as the current folder.
    process.setWorkingDirectory(folder);
    if (addressSpace > 0) {
        // The modifier runs in the child between fork and exec, so the limit binds the checker and
        // leaves the test process alone. It does nothing there beyond the system call, since
        // little else is allowed at that point.
        process.setChildProcessModifier([addressSpace] {
            // Soft and hard limit are the same, so an unprivileged checker cannot raise its own
            // limit again.
            const rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    process.start(QStringLiteral(KOLABRIX_CHECK_PATH), arguments);
    Run run;
    // While it waits, QProcess keeps emptying both output pipes, so long output does not block the
    // checker. On a timeout the early return destroys the QProcess, which kills the child that is
    // still running.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The least address space, in steps of 8 MiB, in which the checker starts at all: its
// libraries, Qt and its locale data.
rlim_t checkerStartSpace()
{
    // The search starts many processes, so it is done once and its result kept for the later rows
    // of the test that asks for it.
    static const rlim_t found = [] {
        // Tries 16 MiB, 24 MiB, 32 MiB and so on, stopping below 4 GiB: 4080 MiB in steps of 8
        // make at most 510 runs.
        for (rlim_t space = rlim_t(16) << 20; space < rlim_t(4) << 30; space += rlim_t(8) << 20) {
            // --version loads the libraries without reading a game, and the folder merely has to
            // exist. With too little space the start ends in a crash or a non-zero status, and
            // neither compares equal to 0.
            if (runCheck({QStringLiteral("--version")}, QDir::tempPath(), space).exitCode == 0)
                return space;
        }
        // 0 stands for "did not start at any size". Callers must test for it, because runCheck
        // takes a limit of 0 as no limit at all.
        return rlim_t(0);
    }();
    return found;
}

// The environment variable has to be set by whoever runs the test; without it the path becomes
// "/check". Tests use this folder as the working directory, which is why the expected paths begin
// with "problems/" and not with a machine's own path.
QString fixtures()
{
    return qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/check");
}

} // namespace

// Qt Test calls the private slots in turn, and a slot ending in _data supplies the rows for the
// slot named before that suffix. The tests share no state but the cached start space, and those
// that prepare or change files do so in a temporary folder, so their order does not matter.
class TestCheckCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three of the rows name the same game in different ways and must give the same text byte for
    // byte: a trailing slash or the page's own name may not change the paths printed.
    void golden_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("golden");
        // Qt Test stores a string literal streamed into a row as a QString, so a column filled
        // that way must be declared QString. Columns of QByteArray need the explicit constructor,
        // as the later tables have it.
        QTest::newRow("text") << QStringList{QStringLiteral("problems")} << "problems.txt";
        QTest::newRow("json") << QStringList{QStringLiteral("--format=json"),
                                             QStringLiteral("problems")}
                              << "problems.json";
        QTest::newRow("the page named") << QStringList{QStringLiteral("problems/Kolabrix.html")}
                                        << "problems.txt";
        QTest::newRow("the folder with a slash") << QStringList{QStringLiteral("problems/")}
                                                 << "problems.txt";
    }

    void golden()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, golden);
        const QByteArray expected = testing::fixture(QStringLiteral("check/") + golden);
        // Without this, a missing or empty golden file would agree with a checker that prints
        // nothing.
        QVERIFY(!expected.isEmpty());
        const Run run = runCheck(arguments, fixtures());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, expected);
        // Findings go to stdout and the summary to stderr, so this text is the same for text and
        // JSON. The totals add up to 47 findings and have to be changed along with the fixtures.
        QCOMPARE(run.err,
                 QByteArray("kolabrix-check: 26 errors, 18 warnings and 3 notes in 5 files\n"));
    }

    // One file of the folder: its own findings, and those of the ball type file it names.
    void oneScenario()
    {
        const Run run = runCheck({QStringLiteral("problems/levels.kxl")}, fixtures());
        QCOMPARE(run.exitCode, 1);
        QByteArray expected;
        // The expected text is cut out of the whole folder's golden output, so a run on one file
        // must keep both the wording and the order of the full run. The empty piece that split
        // leaves after the last newline has neither prefix and drops out.
        for (const QByteArray &line : testing::fixture(QStringLiteral("check/problems.txt")).split('\n')) {
            if (line.startsWith("problems/levels.kxl:") || line.startsWith("problems/types2.kxbt:"))
                expected += line + '\n';
        }
        // Guards the filter itself: were the prefixes to match nothing, two empty texts would
        // compare equal.
        QVERIFY(expected.count('\n') > 20);
        QCOMPARE(run.out, expected);
    }

    void oneBallTypeFile()
    {
        const Run run = runCheck({QStringLiteral("problems/types.kxbt")}, fixtures());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.startsWith("problems/types.kxbt:2:1: error: text outside a block"));
        // A finding takes one line, so 14 newlines mean 14 findings; the check above pins the
        // place and wording of the first.
        QCOMPARE(run.out.count('\n'), 14);
    }

    // --fix makes the fixes in place, says which on stderr, and reports what is left, with the
    // exit status of what is left; a clean folder is not touched.
    void fixInPlace()
    {
        // --fix rewrites the files it is given, so it works on a copy and the fixtures stay as the
        // other tests expect them.
        QTemporaryDir dir;
        const QString problems = fixtures() + QStringLiteral("/problems");
        // Copies the files directly in the folder and no sub-folders, so what is reported here
        // need not equal the golden text. The test therefore compares two runs over the same copy.
        for (const QString &name : QDir(problems).entryList(QDir::Files))
            QVERIFY(QFile::copy(problems + u'/' + name, dir.filePath(name)));
        const Run run = runCheck({QStringLiteral("--fix"), dir.path()}, dir.path());
        QCOMPARE(run.exitCode, 1);
        // Read as raw bytes, so that the check below also sees that the CR LF before the changed
        // line has survived.
        const QByteArray levels = testing::readBytes(dir.filePath(QStringLiteral("levels.kxl")));
        QVERIFY(!levels.contains(",flase,"));
        QVERIFY(levels.contains("\r\nL 5000,-1,Harlans Level,10000,556556,3,4,20,300,-50,-400,5000,"
                                "2000,false,3,"));
        // Line and column count from 1: the fields before the word, from "L 5000," to "2000,",
        // take 67 characters, so it starts at column 68.
        QVERIFY(run.err.contains("levels.kxl:11:68: fixed: replace \"flase\" with \"false\"\n"));
        QVERIFY(run.err.contains("Kolabrix.html:9:25: fixed: replace \"1,3\" with \"1.3\"\n"));
        // A second run without --fix sees the files as they now are on disk. Equal output shows
        // that the first run reported the state after its fixes, not the findings it had before
        // them.
        const Run again = runCheck({dir.path()}, dir.path());
        QCOMPARE(run.out, again.out);
        // The three faulty words that have a fix; the SARIF test below counts the same three.
        for (const char *fixed : {"\"flase\"", "\"1,3\"", "\"ture\""})
            QVERIFY2(!again.out.contains(fixed), fixed);
        // A finding without a fix has to remain, which is also why the first run still exits with
        // 1.
        QVERIFY(again.out.contains("[level-field-count]"));

        // This runs on the fixture folder itself, which is possible because there is nothing to
        // fix in it. The exact stderr text leaves no room for a "fixed:" line.
        const Run clean = runCheck({QStringLiteral("--fix"), QStringLiteral("clean")}, fixtures());
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out, QByteArray());
        QCOMPARE(clean.err, QByteArray("kolabrix-check: no problems in 6 files\n"));
    }

    // The fields the SARIF 2.1.0 schema requires, and what code scanning reads: every result's
    // rule is in the driver's rules, its place is a relative URI and a whole region, and a fix
    // replaces a region of the same file.
    void sarifHasTheSchemasRequiredFields()
    {
        const Run run = runCheck({QStringLiteral("--format=sarif"), QStringLiteral("problems")},
                                 fixtures());
        QCOMPARE(run.exitCode, 1);
        QJsonParseError error;
        const QJsonObject log = QJsonDocument::fromJson(run.out, &error).object();
        // Checked before anything is looked up: text that does not parse gives an empty object,
        // and the later failures would hide the reason.
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(log[QStringLiteral("version")].toString(), QStringLiteral("2.1.0"));
        QVERIFY(log[QStringLiteral("$schema")].toString().endsWith(QStringLiteral("sarif-2.1.0.json")));
        const QJsonArray runs = log[QStringLiteral("runs")].toArray();
        QCOMPARE(runs.size(), 1);
        // Looking up a member that is not there gives an undefined value that reads as an empty
        // string, 0 or an empty array. A missing field thus fails the check on it instead of
        // stopping the test program.
        const QJsonObject driver = runs[0][QStringLiteral("tool")][QStringLiteral("driver")].toObject();
        QCOMPARE(driver[QStringLiteral("name")].toString(), QStringLiteral("kolabrix-check"));
        QVERIFY(!driver[QStringLiteral("version")].toString().isEmpty());
        // Kept in the order of the driver's rules, because results point into that list by index.
        QStringList ruleIds;
        for (const QJsonValue &rule : driver[QStringLiteral("rules")].toArray()) {
            ruleIds.append(rule[QStringLiteral("id")].toString());
            for (const char *description : {"shortDescription", "fullDescription", "help"})
                QVERIFY(!rule[QLatin1String(description)][QStringLiteral("text")].toString().isEmpty());
        }
        const QJsonArray results = runs[0][QStringLiteral("results")].toArray();
        // Both formats must report the same findings: one SARIF result for each line of the golden
        // text.
        QCOMPARE(results.size(), testing::fixture(QStringLiteral("check/problems.txt")).count('\n'));
        // A failed check returns from the lambda alone; the failure is still recorded and the loop
        // goes on to the next result. A missing startLine or startColumn reads as 0 and fails the
        // lower bound of 1.
        const auto checkRegion = [](const QJsonValue &region) {
            QVERIFY(region[QStringLiteral("startLine")].toInt() >= 1);
            QCOMPARE(region[QStringLiteral("endLine")].toInt(), region[QStringLiteral("startLine")].toInt());
            QVERIFY(region[QStringLiteral("startColumn")].toInt() >= 1);
            // Equal columns are allowed: the end column is the one after the region, so a region
            // of no width marks a place between characters.
            QVERIFY(region[QStringLiteral("endColumn")].toInt() >= region[QStringLiteral("startColumn")].toInt());
        };
        int fixes = 0;
        for (const QJsonValue &result : results) {
            const QString rule = result[QStringLiteral("ruleId")].toString();
            // value() gives an empty string for an index past the end, so a wrong index shows up
            // as a failed comparison and not as an access out of range.
            QCOMPARE(ruleIds.value(result[QStringLiteral("ruleIndex")].toInt()), rule);
            QVERIFY(QStringList({QStringLiteral("error"), QStringLiteral("warning"), QStringLiteral("note")})
                        .contains(result[QStringLiteral("level")].toString()));
            QVERIFY(!result[QStringLiteral("message")][QStringLiteral("text")].toString().isEmpty());
            const QJsonValue place = result[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")];
            const QString uri = place[QStringLiteral("artifactLocation")][QStringLiteral("uri")].toString();
            // The URI is relative to the game folder, not to the folder the checker was started
            // in: "levels.kxl", where the text output says "problems/levels.kxl". An absolute path
            // appended here would name nothing that exists.
            QVERIFY2(QFileInfo::exists(fixtures() + QStringLiteral("/problems/") + uri), qPrintable(uri));
            checkRegion(place[QStringLiteral("region")]);
            for (const QJsonValue &fix : result[QStringLiteral("fixes")].toArray()) {
                ++fixes;
                QVERIFY(!fix[QStringLiteral("description")][QStringLiteral("text")].toString().isEmpty());
                const QJsonValue change = fix[QStringLiteral("artifactChanges")][0];
                // A fix may change no other file than the one its finding is about.
                QCOMPARE(change[QStringLiteral("artifactLocation")][QStringLiteral("uri")].toString(), uri);
                const QJsonValue replacement = change[QStringLiteral("replacements")][0];
                checkRegion(replacement[QStringLiteral("deletedRegion")]);
                // The type alone is checked, since an empty text would be a valid replacement that
                // deletes the region.
                QVERIFY(replacement[QStringLiteral("insertedContent")][QStringLiteral("text")].isString());
            }
        }
        // Without a fixed number the loop over fixes would also pass if the checker wrote none.
        QCOMPARE(fixes, 3);
    }

    // Exit 0 and the exact bytes of both streams for a game without problems. An empty folder
    // column leaves the fixtures folder as the working directory, and an empty argument list makes
    // the checker use the current folder.
    void cleanFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QByteArray sixFiles("kolabrix-check: no problems in 6 files\n");
        QTest::newRow("named") << QStringList{QStringLiteral("clean")} << "" << QByteArray()
                               << sixFiles;
        QTest::newRow("the current folder") << QStringList() << "clean" << QByteArray() << sixFiles;
        // With nothing found, JSON output is still a document, an empty array, where text output
        // is empty.
        QTest::newRow("json") << QStringList{QStringLiteral("--format=json")} << "clean"
                              << QByteArray("[]\n") << sixFiles;
        // A list can be checked by itself, without the page that names it; the summary then counts
        // one file and uses the singular.
        QTest::newRow("one list") << QStringList{QStringLiteral("clean/sounds.kxsf")} << ""
                                  << QByteArray()
                                  << QByteArray("kolabrix-check: no problems in 1 file\n");
    }

    void cleanFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const Run run = runCheck(arguments, fixtures() + u'/' + folder);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }

    // Notes are printed and counted but leave the exit status at 0. To show that, the test needs a
    // page whose one finding is a note.
    void notesAloneExitZero()
    {
        QTemporaryDir folder;
        QDir source(fixtures() + QStringLiteral("/clean"));
        QVERIFY(QFile::copy(source.filePath(QStringLiteral("Kolabrix.html")),
                            folder.filePath(QStringLiteral("Kolabrix.html"))));
        // The page's Level names no file: a note only; the other files it names are emptied, so
        // nothing else is found.
        QByteArray page = testing::readBytes(folder.filePath(QStringLiteral("Kolabrix.html")));
        // The temporary folder holds nothing but the page, so a name left in it would be reported
        // as a missing file. The quotes are part of the search text so that whole values are
        // replaced.
        for (const QByteArray &quoted : {QByteArray("\"backgrounds.kxbf\""),
                                         QByteArray("\"sounds.kxsf\""),
                                         QByteArray("\"alternates.kxbf\""),
                                         QByteArray("\"images/intro.gif\""),
                                         QByteArray("\"images/end.gif\""),
                                         QByteArray("\"types.kxbt\"")})
            page.replace(quoted, "\"\"");
        page.replace("value=levels.kxl", "value=Classic");
        QVERIFY(testing::writeBytes(folder.filePath(QStringLiteral("Kolabrix.html")), page));
        const Run run = runCheck({}, folder.path());
        QCOMPARE(run.exitCode, 0);
        // Together with the count of one line below, this pins the entire output to the single
        // note.
        QVERIFY2(run.out.startsWith("Kolabrix.html:24:25: note: Level \"Classic\""), run.out);
        QCOMPARE(run.out.count('\n'), 1);
        QCOMPARE(run.err, QByteArray("kolabrix-check: 0 errors, 0 warnings and 1 note in 1 file\n"));
    }

    // Each row gives the files to prepare, the arguments, and a part of the message expected on
    // stderr. An empty setUp leaves the folder empty.
    void startCannotBeRead_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("no such path") << "" << QStringList{QStringLiteral("gone")}
                                      << QByteArray("gone: no such file or folder");
        QTest::newRow("folder without a page") << "" << QStringList()
                                               << QByteArray("the current folder holds no "
                                                             "Kolabrix.html and no other .html");
        // Neither file is called Kolabrix.html, so nothing tells which page is meant, and the
        // checker must say so instead of taking one of them.
        QTest::newRow("folder with two pages") << "two pages" << QStringList()
                                               << QByteArray("but 2 .html files");
        // The name ends like a page, yet it has to be treated as the folder it is and searched for
        // a page.
        QTest::newRow("a folder named like a page") << "folder page"
                                                    << QStringList{QStringLiteral("x.html")}
                                                    << QByteArray("x.html holds no");
        QTest::newRow("a file of no known kind") << "notes" << QStringList{QStringLiteral("notes.txt")}
                                                 << QByteArray("notes.txt: neither its name");
        QTest::newRow("a page too big to be a page") << "big page" << QStringList()
                                                     << QByteArray("Kolabrix.html: the file was not "
                                                                   "read: ");
        // Opening a pipe that has no writer blocks, so it has to be refused before it is read. A
        // checker that waited on it would run into the time limit and come back as -1, not 2.
        QTest::newRow("a page that is a pipe") << "pipe" << QStringList{QStringLiteral("Kolabrix.html")}
                                               << QByteArray("Kolabrix.html: the file was not read: ");
        QTest::newRow("a scenario that is a pipe") << "pipe" << QStringList{QStringLiteral("a.kxl")}
                                                   << QByteArray("a.kxl: the file was not read: ");
        QTest::newRow("an unknown format") << "" << QStringList{QStringLiteral("--format=xml")}
                                           << QByteArray("--format is text, json or sarif, not xml");
        QTest::newRow("two paths") << "" << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                   << QByteArray("one PATH at most");
        QTest::newRow("an unknown option") << "" << QStringList{QStringLiteral("--fast")}
                                           << QByteArray("Unknown option 'fast'");
    }

    void startCannotBeRead()
    {
        QFETCH(QString, setUp);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, says);
        QTemporaryDir folder;
        const QDir dir(folder.path());
        if (setUp == QLatin1String("two pages")) {
            QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("a.html")), "<applet>"));
            QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("b.html")), "<applet>"));
        } else if (setUp == QLatin1String("folder page")) {
            QVERIFY(dir.mkdir(QStringLiteral("x.html")));
        } else if (setUp == QLatin1String("notes")) {
            QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("notes.txt")), "hello\r\n"));
        } else if (setUp == QLatin1String("big page")) {
            // 2 MiB, which is 2,097,152 bytes, is more than the checker accepts as a page.
            QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("Kolabrix.html")),
                                        QByteArray(2 * 1024 * 1024, 'x')));
        } else if (setUp == QLatin1String("pipe")) {
            // The pipe gets the name in the first argument, so a row with this setUp must have at
            // least one.
            QVERIFY(testing::makePipe(dir.filePath(arguments.first())));
        }
        const Run run = runCheck(arguments, folder.path());
        QCOMPARE(run.exitCode, 2);
        // stdout stays empty on a failed start in text format, so a reader of the findings does
        // not mistake the message for one.
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.startsWith("kolabrix-check: "), run.err);
        QVERIFY2(run.err.contains(says), run.err);
    }

    // A name that leads out of the game folder is a finding of its own, and nothing of the file
    // it names is read or printed: an absolute name or a link out is an error, a name going up
    // to a file that is there a note.
    void namesOutsideTheFolder_data()
    {
        QTest::addColumn<QByteArray>("quotedValue"); // as it stands in the page
        QTest::addColumn<QByteArray>("value");       // the name itself, with OUTSIDE for the folder
        QTest::addColumn<QString>("rule");           // the page's finding about it
        QTest::newRow("dot-dot past the folder") << QByteArray("\"backgrounds.kxbf\"")
                                                << QByteArray("../outside/secret.kxbf")
                                                << "file-above";
        // The path goes into images, back to the game folder and up to its parent. It starts
        // inside the folder, so a look at the first part of the name alone would miss that it
        // leaves.
        QTest::newRow("dot-dot through a sub-folder") << QByteArray("\"backgrounds.kxbf\"")
                                                     << QByteArray("images/../../outside/secret.kxbf")
                                                     << "file-above";
        // OUTSIDE is replaced when the test runs, because the temporary folder's absolute path is
        // not known before.
        QTest::newRow("absolute name") << QByteArray("\"sounds.kxsf\"")
                                       << QByteArray("OUTSIDE/secret.kxbf") << "file-outside";
        // The name itself looks harmless; it is the link made by the test that leads to the
        // outside file.
        QTest::newRow("link that points out") << QByteArray("value=levels.kxl")
                                              << QByteArray("link.kxl") << "file-outside";
        QTest::newRow("/proc/self/maps") << QByteArray("\"types.kxbt\"")
                                         << QByteArray("/proc/self/maps") << "file-outside";
        QTest::newRow("intro image") << QByteArray("\"images/intro.gif\"")
                                     << QByteArray("../outside/secret.kxbf") << "file-above";
        QTest::newRow("scenario up out of the folder") << QByteArray("value=levels.kxl")
                                                       << QByteArray("../outside/secret.kxbf")
                                                       << "file-above";
    }

    void namesOutsideTheFolder()
    {
        QFETCH(QByteArray, quotedValue);
        QFETCH(QByteArray, value);
        QFETCH(QString, rule);
        QTemporaryDir root;
        const QDir top(root.path());
        // images has to exist for the path that goes through it to lead anywhere. With game and
        // outside side by side, "../outside/secret.kxbf" names a file that is really there, as the
        // note requires.
        QVERIFY(top.mkpath(QStringLiteral("game/images")) && top.mkpath(QStringLiteral("outside")));
        const QString game = top.filePath(QStringLiteral("game"));
        // The upper-case word marks the file's contents. It differs from the lower-case "secret"
        // in the path, which messages may print, and the second line has the form of a level line,
        // so reading the file as a scenario would likely show it.
        const QByteArray secret = "SECRET-LINE-ONE\r\nL SECRET,LINE,TWO\r\n";
        QVERIFY(testing::writeBytes(top.filePath(QStringLiteral("outside/secret.kxbf")), secret));
        QVERIFY(QFile::link(top.filePath(QStringLiteral("outside/secret.kxbf")),
                            top.filePath(QStringLiteral("game/link.kxl"))));
        QByteArray page = testing::readBytes(fixtures() + QStringLiteral("/clean/Kolabrix.html"));
        // The search is case-sensitive, so the lower-case "outside" in the relative names stays as
        // it is. Later checks use the value after this change.
        value.replace("OUTSIDE", QFile::encodeName(top.filePath(QStringLiteral("outside"))));
        // Keeps the form of the value it replaces: bare after "value=", in quotes elsewhere.
        const QByteArray replacement = quotedValue.startsWith("value=") ? "value=" + value
                                                                         : '"' + value + '"';
        // If the fixture page no longer held this text, replace would do nothing and the row would
        // test an unchanged page.
        QVERIFY(page.contains(quotedValue));
        page.replace(quotedValue, replacement);
        // And a list inside the folder whose line names a file outside it.
        QVERIFY(testing::writeBytes(QDir(game).filePath(QStringLiteral("Kolabrix.html")), page));
        // No row replaces the page's mention of alternates.kxbf, so this list is read in every row
        // and must give its own finding.
        QVERIFY(testing::writeBytes(QDir(game).filePath(QStringLiteral("alternates.kxbf")),
                                    "../outside/secret.kxbf\r\n"));

        const Run run = runCheck({QStringLiteral("--format=json")}, game);
        QCOMPARE(run.exitCode, 1); // the list's line names no image
        QVERIFY2(!run.out.contains("SECRET"), run.out);
        const QString name = QString::fromUtf8(value);
        const QJsonArray findings = QJsonDocument::fromJson(run.out).array();
        bool pageFinding = false;
        bool listFinding = false;
        for (const QJsonValue &finding : findings) {
            const QJsonObject object = finding.toObject();
            const QString file = object.value(QStringLiteral("file")).toString();
            // The outside file must not appear as the place of a finding, which would mean that it
            // had been checked.
            QVERIFY2(!file.contains(QStringLiteral("secret")) && !file.contains(QStringLiteral("maps")),
                     qPrintable(file));
            const QString found = object.value(QStringLiteral("rule")).toString();
            // Other rules also report here and are not the subject of this test; from this line
            // on, the message and severity must fit one of the two.
            if (found != QLatin1String("file-outside") && found != QLatin1String("file-above"))
                continue;
            const QString message = object.value(QStringLiteral("message")).toString();
            QVERIFY2(message.contains(found == QLatin1String("file-outside")
                                          ? QStringLiteral(" leads out of the game folder: it is not read")
                                          : QStringLiteral(": outside the game folder: publish it with the game")),
                     qPrintable(message));
            QCOMPARE(object.value(QStringLiteral("severity")).toString(),
                     found == QLatin1String("file-outside") ? QStringLiteral("error")
                                                            : QStringLiteral("note"));
            // The page must report the expected rule for exactly this name. The quotes keep a
            // longer name that merely contains it from counting.
            if (object.value(QStringLiteral("file")).toString().endsWith(QStringLiteral("Kolabrix.html"))
                && message.contains(u'"' + name + u'"') && found == rule)
                pageFinding = true;
            if (object.value(QStringLiteral("file")).toString().endsWith(QStringLiteral("alternates.kxbf")))
                listFinding = true;
        }
        QVERIFY2(pageFinding, run.out);
        QVERIFY2(listFinding, run.out);
    }

    // A name that finds something other than a file says what it found, not that nothing is
    // there.
    void whatStandsInsteadOfAFile_data()
    {
        QTest::addColumn<QByteArray>("quotedValue");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("image is a folder") << QByteArray("\"images/intro.gif\"") << "folder"
                                           << QByteArray("image \"thing\" is a folder, not a file");
        QTest::newRow("image is a named pipe")
            << QByteArray("\"images/intro.gif\"") << "pipe"
            << QByteArray("image \"thing\" is not a regular file (a named pipe, socket or device)");
        QTest::newRow("image is a link loop")
            << QByteArray("\"images/intro.gif\"") << "loop"
            << QByteArray("image \"thing\" is a link that leads to no file (a loop or a missing "
                          "target)");
        QTest::newRow("scenario is a link loop")
            << QByteArray("value=levels.kxl") << "loop"
            << QByteArray("scenario \"thing\" was not read: it cannot be opened (Too many levels "
                          "of symbolic links)");
        // The kind starts with "pipe", so the same branch makes the pipe; the rest of the word
        // decides later that the list names it and the page stays unchanged.
        QTest::newRow("list line names a named pipe")
            << QByteArray("\"alternates.kxbf\"") << "pipe in a list"
            << QByteArray("image \"thing\" is not a regular file (a named pipe, socket or device)");
    }

    void whatStandsInsteadOfAFile()
    {
        QFETCH(QByteArray, quotedValue);
        QFETCH(QString, kind);
        QFETCH(QByteArray, says);
        QTemporaryDir game;
        const QDir dir(game.path());
        const QString thing = dir.filePath(QStringLiteral("thing"));
        if (kind == QLatin1String("folder"))
            QVERIFY(dir.mkdir(QStringLiteral("thing")));
        else if (kind.startsWith(QLatin1String("pipe")))
            QVERIFY(testing::makePipe(thing));
        else if (kind == QLatin1String("loop"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("other")), thing)
                    && QFile::link(thing, dir.filePath(QStringLiteral("other"))));
        QByteArray page = testing::readBytes(fixtures() + QStringLiteral("/clean/Kolabrix.html"));
        QVERIFY(page.contains(quotedValue));
        if (kind == QLatin1String("pipe in a list")) {
            QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("alternates.kxbf")), "thing\r\n"));
        } else {
            page.replace(quotedValue, quotedValue.startsWith("value=") ? QByteArray("value=thing")
                                                                        : QByteArray("\"thing\""));
        }
        QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("Kolabrix.html")), page));
        const Run run = runCheck({}, game.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(says), run.out);
        // Something does stand there under that name, so the message for a missing file would be
        // wrong.
        QVERIFY2(!run.out.contains("\"thing\" does not exist"), run.out);
    }

    // A folder whose files cannot be listed says so, not that it holds no page; a name in bytes
    // that are no UTF-8 text is not there for the checker, and a note says why.
    void foldersThatCannotBeRead()
    {
        QTemporaryDir root;
        // The byte 0xff does not occur in UTF-8, so a QString cannot carry this name. The folder
        // is therefore made and removed with plain system calls.
        const QByteArray odd = QFile::encodeName(root.path()) + "/game\xff";
        QVERIFY(::mkdir(odd.constData(), 0700) == 0);
        QProcess process;
        process.setWorkingDirectory(root.path());
        // QProcess passes its arguments as QString, so the shell builds the name instead: \377 in
        // octal is 255, the byte 0xff. $0 holds the checker's path, and exec puts the checker in
        // the shell's place, so the exit status is its own.
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                             QStringLiteral("exec \"$0\" \"$(printf 'game\\377')\""),
                                             QStringLiteral(KOLABRIX_CHECK_PATH)});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains(": no such file or folder\n"), err);
        QVERIFY2(err.contains("kolabrix-check: note: PATH holds bytes that are not UTF-8 text"), err);
        QVERIFY(::rmdir(odd.constData()) == 0);

        // The part above does not depend on permissions and has already been checked when this
        // skips the rest.
        if (::geteuid() == 0)
            QSKIP("running as root, which lists every folder whatever its permissions");
        const QString locked = QDir(root.path()).filePath(QStringLiteral("locked"));
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("locked")));
        // Without read permission the folder exists but cannot be listed, which must not be
        // reported as a folder without a page.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        const Run run = runCheck({QStringLiteral("locked")}, root.path());
        // Given back before the comparisons, because a failed one returns at once and would leave
        // the folder locked for the clean-up.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QByteArray("kolabrix-check: locked cannot be read: its files cannot be "
                                     "listed (no permission)\n"));
    }

    // Control characters in a name never reach the terminal: neither from a name in a file nor
    // from the path given; each finding stays one line.
    void controlCharactersInNames()
    {
        QTemporaryDir root;
        const QString game = QDir(root.path()).filePath(QStringLiteral("new\nline"));
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("new\nline")));
        QByteArray page = testing::readBytes(fixtures() + QStringLiteral("/clean/Kolabrix.html"));
        // ESC [2J clears a terminal and ESC ]0; up to the BEL byte sets its window title, so a
        // name printed as it stands would act on the screen of the person running the checker.
        page.replace("\"backgrounds.kxbf\"", "\"e\x1b[2J\x1b]0;pwned\x07.kxbf\"");
        QVERIFY(testing::writeBytes(QDir(game).filePath(QStringLiteral("Kolabrix.html")), page));
        const Run run = runCheck({QStringLiteral("new\nline")}, root.path());
        QCOMPARE(run.exitCode, 1);
        for (char control : {'\x1b', '\x07'}) {
            QVERIFY2(!run.out.contains(control), run.out);
            QVERIFY2(!run.err.contains(control), run.err);
        }
        // trimmed() takes off the last newline; otherwise split would add an empty line that fails
        // the check of the prefix below.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QVERIFY(lines.size() > 1);
        // The folder's name holds a newline. Printed raw it would break each finding into two
        // lines, the second starting with "line/".
        for (const QByteArray &line : lines)
            QVERIFY2(line.startsWith("new?line/Kolabrix.html:"), line);
        // Each control character becomes one question mark and the rest stays readable: here ESC,
        // ESC and BEL give three.
        QVERIFY2(run.out.contains("\"e?[2J?]0;pwned?.kxbf\""), run.out);

        const Run gone = runCheck({QStringLiteral("gone\n\x1b[2J")}, root.path());
        QCOMPARE(gone.exitCode, 2);
        QCOMPARE(gone.err, QByteArray("kolabrix-check: gone??[2J: no such file or folder\n"));
    }

    // JSON carries a character beyond the basic plane as that character, and a start that
    // cannot be read still gives a document.
    void jsonDocuments()
    {
        QTemporaryDir root;
        const QByteArray page = testing::readBytes(fixtures() + QStringLiteral("/clean/Kolabrix.html"));
        QJsonParseError error{};
        // U+1F600 takes two UTF-16 units in a QString. Code that judges the units one by one would
        // take the halves for unprintable characters, which is why no question mark may appear in
        // the output.
        const QString folder = QDir(root.path()).filePath(QStringLiteral("d\U0001F600"));
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("d\U0001F600")));
        QVERIFY(testing::writeBytes(QDir(folder).filePath(QStringLiteral("Kolabrix.html")), page));
        const Run named = runCheck({QStringLiteral("--format=json"), QStringLiteral("d\U0001F600")},
                                   root.path());
        QCOMPARE(named.exitCode, 1);
        QVERIFY2(named.out.contains(QStringLiteral("\"d\U0001F600/Kolabrix.html\"").toUtf8()),
                 named.out);
        QVERIFY(!named.out.contains('?'));
        // Parsed back, the name must be the same as the one given, so the character has survived
        // both writing and reading.
        QCOMPARE(QJsonDocument::fromJson(named.out, &error).array().first().toObject()
                     .value(QStringLiteral("file")).toString(),
                 QStringLiteral("d\U0001F600/Kolabrix.html"));

        // One start fails on the path and the other on the arguments. The format has been given in
        // both, so a program reading stdout gets an empty array either way.
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("--format=json"), QStringLiteral("gone")},
              QStringList{QStringLiteral("--format=json"), QStringLiteral("a"), QStringLiteral("b")}}) {
            const Run failed = runCheck(arguments, root.path());
            QCOMPARE(failed.exitCode, 2);
            QCOMPARE(failed.out, QByteArray("[]\n"));
        }
    }

    // A scenario of two million faulty lines: a few hundred findings a rule and one that counts
    // the rest, within an address space that a finding for every line would pass; with far too
    // little memory, exit 2 with the reason (and for JSON still a document), never a crash.
    void manyFindingsInBoundedMemory_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("extraMiB"); // beyond what the checker needs to start; 0: 512 MiB in all
        QTest::addColumn<QList<int>>("exitCodes");
        for (const char *format : {"text", "json"}) {
            QTest::addRow("%s", format) << format << 0 << QList<int>{1};
            // The lines take about 9.5 MiB (two million times "L 1" with CR LF, 5 bytes each), so
            // 4 MiB beyond the start cannot hold the file.
            QTest::addRow("%s, no room to read the file", format) << format << 4 << QList<int>{2};
            // Here the file fits, but whether the check also does depends on the system's
            // libraries and allocator. Finishing and giving up with a reason are both accepted; a
            // crash is not.
            QTest::addRow("%s, little room to check it", format) << format << 40 << QList<int>{1, 2};
        }
    }

    void manyFindingsInBoundedMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit set here");
#endif
        if (testing::runningUnderMemcheck())
            QSKIP("memcheck keeps the program's address space itself");
        QFETCH(QString, format);
        QFETCH(int, extraMiB);
        QFETCH(QList<int>, exitCodes);
        QTemporaryDir folder;
        constexpr int lines = 2'000'000;
        QByteArray scenario = "<Kolabrix Scenario File v1.2>\r\nBallType=default\r\nA\r\nT\r\n3\r\n500\r\n";
        // Every line has the same fault, so the limit on findings for one rule is what keeps the
        // output and the memory small.
        scenario += QByteArrayList(lines, "L 1").join("\r\n");
        QVERIFY(testing::writeBytes(QDir(folder.path()).filePath(QStringLiteral("many.kxl")), scenario));
        // A failed search gives 0, and the limits below would then be 4 or 40 MiB in all, testing
        // the start of the process instead of the check.
        QVERIFY(checkerStartSpace() > 0);
        const rlim_t limit = extraMiB == 0 ? rlim_t(512) << 20
                                           : checkerStartSpace() + (rlim_t(extraMiB) << 20);
        const Run run = runCheck({QStringLiteral("--format=") + format, QStringLiteral("many.kxl")},
                                 folder.path(), limit);
        // A run that crashed or timed out has status -1, which is in none of the rows.
        QVERIFY2(exitCodes.contains(run.exitCode), run.err);
        if (format == QLatin1String("json")) {
            QJsonParseError error{};
            // Parsed before the exit status is looked at: running out of memory must not leave
            // half a document on stdout.
            QJsonDocument::fromJson(run.out, &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
        }
        // The reason has to name memory. With status 2 there are no findings to count, so the
        // checks below do not apply.
        if (run.exitCode == 2) {
            QVERIFY2(run.err.startsWith("kolabrix-check: ") && run.err.contains("memory"), run.err);
            return;
        }
        QVERIFY2(run.out.count('\n') < 1000, qPrintable(QString::number(run.out.count('\n'))));
        // 200 findings are listed and one more counts the rest: 2,000,000 - 200 is printed as
        // "1,999,800", with the English group separators that QLocale adds here.
        QVERIFY2(run.out.contains(QByteArray("and ") + QLocale(QLocale::English).toString(lines - 200).toLatin1()
                                  + " more like it"),
                 run.out.right(2000));
    }

    // Both options answer on stdout and exit with 0. The help is searched for two words, so its
    // wording may change, while the version line is fixed to the byte.
    void helpAndVersion()
    {
        const Run help = runCheck({QStringLiteral("--help")}, fixtures());
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("--format"));
        QVERIFY(help.out.contains("PATH"));
        const Run version = runCheck({QStringLiteral("--version")}, fixtures());
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QByteArray("kolabrix-check 1.0\n"));
    }
};

// The GUI-less main creates a QCoreApplication, so the test runs without a display. As the class
// with Q_OBJECT stands in a .cpp file, its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "test_check_command.moc"
