#include "level_maker_fixture.h"
#include "scenario_file.h"
#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::level_maker;

namespace {

// A scenario whose author tells it from the defaults.
QByteArray commandLineScenario()
{
    QByteArray scenario = kolabrix::testing::fixture("level_maker/default.kxl");
    return scenario.replace("Anon.", "From the command line");
}

} // namespace

// A file named on the command line: a scenario loads as "Load" does and becomes the file Build
// writes; a ball list is imported; a refused file is reported and leaves the scenario file as
// it was, so that Build never writes over it unasked.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scenarioArgument_data()
    {
        QTest::addColumn<QString>("file"); // relative to a temporary folder
        QTest::addColumn<QString>("taken"); // "scenario", "ball list" or "refused"
        QTest::newRow("a scenario") << "default.kxl" << "scenario";
        QTest::newRow("a ball list by its name") << "balls.kxlb" << "ball list";
        QTest::newRow("ball lines under another name") << "balls.txt" << "ball list";
        QTest::newRow("missing") << "nowhere.kxl" << "refused";
        QTest::newRow("a folder") << "folder.kxl" << "refused";
        QTest::newRow("a pipe") << "pipe.kxl" << "refused";
        QTest::newRow("a line too long") << "long.kxl" << "refused";
        QTest::newRow("too short and no ball lines") << "short.kxl" << "refused";
        QTest::newRow("a name not valid in the file system's encoding")
            << QStringLiteral("bad\uFFFDname.kxl") << "refused";
    }

    void scenarioArgument()
    {
        QFETCH(QString, file);
        QFETCH(QString, taken);
        QTemporaryDir dir;
        QVERIFY(kolabrix::testing::writeBytes(dir.filePath("default.kxl"), commandLineScenario()));
        const QByteArray balls = kolabrix::testing::fixture("level_maker/balls.kxlb");
        QVERIFY(kolabrix::testing::writeBytes(dir.filePath("balls.kxlb"), balls));
        QVERIFY(kolabrix::testing::writeBytes(dir.filePath("balls.txt"), balls));
        QVERIFY(kolabrix::testing::writeBytes(
            dir.filePath("long.kxl"), commandLineScenario() + QByteArray(70'000, 'x') + "\r\n"));
        QVERIFY(kolabrix::testing::writeBytes(dir.filePath("short.kxl"), "one\r\ntwo\r\n"));
        QVERIFY(QDir(dir.path()).mkdir("folder.kxl"));
        QVERIFY(kolabrix::testing::makePipe(dir.filePath("pipe.kxl")));
        ScriptedPrompter script;
        PrompterOverride override(script);
        KolabrixLevelMaker window;
        window.show();
        window.loadScenario(dir.filePath(file));
        QVERIFY(window.isVisible());
        if (taken == "scenario") {
            QVERIFY(script.shown.isEmpty());
            QCOMPARE(window.scenarioPath(), dir.filePath(file));
            QCOMPARE(window.TxtAuthor->text(), QStringLiteral("From the command line"));
            QVERIFY(!window.isWindowModified());
            return;
        }
        // Anything else leaves the scenario file and the header as they were.
        QCOMPARE(window.scenarioPath(), defaultScenarioPath());
        QCOMPARE(window.header().author, defaultScenarioHeader().author);
        if (taken == "ball list") {
            QVERIFY(script.shown.isEmpty());
            QCOMPARE(level_maker::testing::levelsText(window), "B 50,50,4,-10,1,0\r\nB 100,-20,2,5,-1,1\r\n"
                                                  "\r\nB 7,7,1,0,0,2");
            QVERIFY(window.isWindowModified());
            return;
        }
        const QStringList lines = level_maker::testing::messageTexts(script).value(0).split("\r\n");
        QCOMPARE(lines.value(0), QStringLiteral("That file could not be found"));
        QCOMPARE(lines.value(1), dir.filePath(file));
        QVERIFY(lines.value(2).startsWith("The file was not read: "));
        QVERIFY(level_maker::testing::levelsText(window).isEmpty());
        QVERIFY(!window.isWindowModified());
    }

    // Build after an argument that was not read as a scenario writes the scenario file it had
    // before, here the default one in the current folder, and leaves the argument's file alone.
    void buildAfterAnArgumentNotRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a ball list") << "balls.kxlb"
                                     << kolabrix::testing::fixture("level_maker/balls.kxlb");
        QTest::newRow("a line too long")
            << "mywork.kxl" << commandLineScenario() + QByteArray(70'000, 'x') + "\r\n";
    }

    void buildAfterAnArgumentNotRead()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("start"));
        QVERIFY(QDir(dir.path()).mkdir("game"));
        const QString path = dir.filePath("game/" + file);
        QVERIFY(kolabrix::testing::writeBytes(path, bytes));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath("start")));
        ScriptedPrompter script;
        PrompterOverride override(script);
        {
            KolabrixLevelMaker window;
            window.show();
            window.loadScenario(path);
            window.TxtTitle->setText("Typed after");
            script.clear();
            window.CmdBuild->click();
            QCOMPARE(level_maker::testing::messageTexts(script), QStringList{"Done"});
        }
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(kolabrix::testing::readBytes(path), bytes);
        const QByteArray built = kolabrix::testing::readBytes(dir.filePath("start/kolabrix.kxl"));
        QVERIFY(built.startsWith("<Kolabrix Scenario File v1.2>\r\nBallType=type.kxbt\r\nAnon.\r\n"
                                 "Typed after\r\n"));
    }

    // A refused file that is the scenario file all the same (the default name, or chosen again)
    // is replaced only when the user says so.
    void buildAsksBeforeReplacingARefusedFile_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the file") << false;
        QTest::newRow("Yes replaces it") << true;
    }

    void buildAsksBeforeReplacingARefusedFile()
    {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        const QString path = dir.filePath("kolabrix.kxl");
        const QByteArray refused = commandLineScenario() + QByteArray(70'000, 'x') + "\r\n";
        QVERIFY(kolabrix::testing::writeBytes(path, refused));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        ScriptedPrompter script;
        PrompterOverride override(script);
        KolabrixLevelMaker window;
        window.show();
        window.loadScenario(path);
        script.clear();
        script.answers.enqueue(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        window.CmdBuild->click();
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(script.shown.value(0).title, QStringLiteral("Replace File?"));
        QVERIFY(script.shown.value(0).text.startsWith("Do you want to replace kolabrix.kxl?\r\n"
                                                      "Note:  "));
        QCOMPARE(kolabrix::testing::readBytes(path) == refused, !yes);
        QCOMPARE(script.shown.size(), yes ? 2 : 1);
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
