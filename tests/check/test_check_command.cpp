// kolabrix-check run as the process it is: golden output for a game folder holding one of each
// problem, silence for a clean one, and exit 2 for starts that cannot be read.
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runCheck(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(KOLABRIX_CHECK_PATH), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString fixtures()
{
    return qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/check");
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void golden_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("golden");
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
        QVERIFY(!expected.isEmpty());
        const Run run = runCheck(arguments, fixtures());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, expected);
        QCOMPARE(run.err,
                 QByteArray("kolabrix-check: 25 errors, 18 warnings and 4 notes in 5 files\n"));
    }

    // One file of the folder: its own findings, and those of the ball type file it names.
    void oneScenario()
    {
        const Run run = runCheck({QStringLiteral("problems/levels.kxl")}, fixtures());
        QCOMPARE(run.exitCode, 1);
        QByteArray expected;
        for (const QByteArray &line : testing::fixture(QStringLiteral("check/problems.txt")).split('\n')) {
            if (line.startsWith("problems/levels.kxl:") || line.startsWith("problems/types2.kxbt:"))
                expected += line + '\n';
        }
        QVERIFY(expected.count('\n') > 20);
        QCOMPARE(run.out, expected);
    }

    void oneBallTypeFile()
    {
        const Run run = runCheck({QStringLiteral("problems/types.kxbt")}, fixtures());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.startsWith("problems/types.kxbt:2:1: error: text outside a block"));
        QCOMPARE(run.out.count('\n'), 14);
    }

    // --fix makes the fixes in place, says which on stderr, and reports what is left, with the
    // exit status of what is left; a clean folder is not touched.
    void fixInPlace()
    {
        QTemporaryDir dir;
        const QString problems = fixtures() + QStringLiteral("/problems");
        for (const QString &name : QDir(problems).entryList(QDir::Files))
            QVERIFY(QFile::copy(problems + u'/' + name, dir.filePath(name)));
        const Run run = runCheck({QStringLiteral("--fix"), dir.path()}, dir.path());
        QCOMPARE(run.exitCode, 1);
        const QByteArray levels = testing::readBytes(dir.filePath(QStringLiteral("levels.kxl")));
        QVERIFY(!levels.contains(",flase,"));
        QVERIFY(levels.contains("\r\nL 5000,-1,Harlans Level,10000,556556,3,4,20,300,-50,-400,5000,"
                                "2000,false,3,"));
        QVERIFY(run.err.contains("levels.kxl:11:68: fixed: replace \"flase\" with \"false\"\n"));
        QVERIFY(run.err.contains("Kolabrix.html:9:25: fixed: replace \"1,3\" with \"1.3\"\n"));
        const Run again = runCheck({dir.path()}, dir.path());
        QCOMPARE(run.out, again.out);
        for (const char *fixed : {"\"flase\"", "\"1,3\"", "\"ture\""})
            QVERIFY2(!again.out.contains(fixed), fixed);
        QVERIFY(again.out.contains("[level-field-count]"));

        const Run clean = runCheck({QStringLiteral("--fix"), QStringLiteral("clean")}, fixtures());
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out, QByteArray());
        QCOMPARE(clean.err, QByteArray());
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
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(log[QStringLiteral("version")].toString(), QStringLiteral("2.1.0"));
        QVERIFY(log[QStringLiteral("$schema")].toString().endsWith(QStringLiteral("sarif-2.1.0.json")));
        const QJsonArray runs = log[QStringLiteral("runs")].toArray();
        QCOMPARE(runs.size(), 1);
        const QJsonObject driver = runs[0][QStringLiteral("tool")][QStringLiteral("driver")].toObject();
        QCOMPARE(driver[QStringLiteral("name")].toString(), QStringLiteral("kolabrix-check"));
        QVERIFY(!driver[QStringLiteral("version")].toString().isEmpty());
        QStringList ruleIds;
        for (const QJsonValue &rule : driver[QStringLiteral("rules")].toArray()) {
            ruleIds.append(rule[QStringLiteral("id")].toString());
            for (const char *description : {"shortDescription", "fullDescription", "help"})
                QVERIFY(!rule[QLatin1String(description)][QStringLiteral("text")].toString().isEmpty());
        }
        const QJsonArray results = runs[0][QStringLiteral("results")].toArray();
        QCOMPARE(results.size(), testing::fixture(QStringLiteral("check/problems.txt")).count('\n'));
        const auto checkRegion = [](const QJsonValue &region) {
            QVERIFY(region[QStringLiteral("startLine")].toInt() >= 1);
            QCOMPARE(region[QStringLiteral("endLine")].toInt(), region[QStringLiteral("startLine")].toInt());
            QVERIFY(region[QStringLiteral("startColumn")].toInt() >= 1);
            QVERIFY(region[QStringLiteral("endColumn")].toInt() >= region[QStringLiteral("startColumn")].toInt());
        };
        int fixes = 0;
        for (const QJsonValue &result : results) {
            const QString rule = result[QStringLiteral("ruleId")].toString();
            QCOMPARE(ruleIds.value(result[QStringLiteral("ruleIndex")].toInt()), rule);
            QVERIFY(QStringList({QStringLiteral("error"), QStringLiteral("warning"), QStringLiteral("note")})
                        .contains(result[QStringLiteral("level")].toString()));
            QVERIFY(!result[QStringLiteral("message")][QStringLiteral("text")].toString().isEmpty());
            const QJsonValue place = result[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")];
            const QString uri = place[QStringLiteral("artifactLocation")][QStringLiteral("uri")].toString();
            QVERIFY2(QFileInfo::exists(fixtures() + QStringLiteral("/problems/") + uri), qPrintable(uri));
            checkRegion(place[QStringLiteral("region")]);
            for (const QJsonValue &fix : result[QStringLiteral("fixes")].toArray()) {
                ++fixes;
                QVERIFY(!fix[QStringLiteral("description")][QStringLiteral("text")].toString().isEmpty());
                const QJsonValue change = fix[QStringLiteral("artifactChanges")][0];
                QCOMPARE(change[QStringLiteral("artifactLocation")][QStringLiteral("uri")].toString(), uri);
                const QJsonValue replacement = change[QStringLiteral("replacements")][0];
                checkRegion(replacement[QStringLiteral("deletedRegion")]);
                QVERIFY(replacement[QStringLiteral("insertedContent")][QStringLiteral("text")].isString());
            }
        }
        QCOMPARE(fixes, 3);
    }

    void cleanFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("named") << QStringList{QStringLiteral("clean")} << "" << QByteArray();
        QTest::newRow("the current folder") << QStringList() << "clean" << QByteArray();
        QTest::newRow("json") << QStringList{QStringLiteral("--format=json")} << "clean"
                              << QByteArray("[]\n");
        QTest::newRow("one list") << QStringList{QStringLiteral("clean/sounds.kxsf")} << ""
                                  << QByteArray();
    }

    void cleanFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QByteArray, out);
        const Run run = runCheck(arguments, fixtures() + u'/' + folder);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, QByteArray());
    }

    void notesAloneExitZero()
    {
        QTemporaryDir folder;
        QDir source(fixtures() + QStringLiteral("/clean"));
        QVERIFY(QFile::copy(source.filePath(QStringLiteral("Kolabrix.html")),
                            folder.filePath(QStringLiteral("Kolabrix.html"))));
        // The page's Level names no file: a note only; the other files it names are emptied, so
        // nothing else is found.
        QByteArray page = testing::readBytes(folder.filePath(QStringLiteral("Kolabrix.html")));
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
        QVERIFY2(run.out.startsWith("Kolabrix.html:24:25: note: Level \"Classic\""), run.out);
        QCOMPARE(run.out.count('\n'), 1);
        QCOMPARE(run.err, QByteArray("kolabrix-check: 0 errors, 0 warnings and 1 note in 1 file\n"));
    }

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
        QTest::newRow("folder with two pages") << "two pages" << QStringList()
                                               << QByteArray("but 2 .html files");
        QTest::newRow("a folder named like a page") << "folder page"
                                                    << QStringList{QStringLiteral("x.html")}
                                                    << QByteArray("x.html holds no");
        QTest::newRow("a file of no known kind") << "notes" << QStringList{QStringLiteral("notes.txt")}
                                                 << QByteArray("notes.txt: neither its name");
        QTest::newRow("a page too big to be a page") << "big page" << QStringList()
                                                     << QByteArray("Kolabrix.html: the file was not "
                                                                   "read: ");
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
            QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("Kolabrix.html")),
                                        QByteArray(2 * 1024 * 1024, 'x')));
        } else if (setUp == QLatin1String("pipe")) {
            QVERIFY(testing::makePipe(dir.filePath(arguments.first())));
        }
        const Run run = runCheck(arguments, folder.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.startsWith("kolabrix-check: "), run.err);
        QVERIFY2(run.err.contains(says), run.err);
    }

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

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "test_check_command.moc"
