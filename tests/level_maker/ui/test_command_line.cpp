#include "level_maker_fixture.h"
#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::level_maker;

// A scenario named on the command line loads as "Load" does, with its message when it cannot.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scenarioArgument_data()
    {
        QTest::addColumn<QString>("file");   // relative to a temporary folder
        QTest::addColumn<bool>("loads");
        QTest::newRow("a scenario") << "default.kxl" << true;
        QTest::newRow("missing") << "nowhere.kxl" << false;
        QTest::newRow("a folder") << "folder.kxl" << false;
        QTest::newRow("a pipe") << "pipe.kxl" << false;
    }

    void scenarioArgument()
    {
        QFETCH(QString, file);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        QByteArray scenario = kolabrix::testing::fixture("level_maker/default.kxl");
        scenario.replace("Anon.", "From the command line");
        QVERIFY(kolabrix::testing::writeBytes(dir.filePath("default.kxl"), scenario));
        QVERIFY(QDir(dir.path()).mkdir("folder.kxl"));
        QVERIFY(kolabrix::testing::makePipe(dir.filePath("pipe.kxl")));
        ScriptedPrompter script;
        PrompterOverride override(script);
        KolabrixLevelMaker window;
        window.show();
        window.loadScenario(dir.filePath(file));
        QCOMPARE(window.scenarioPath(), dir.filePath(file));
        if (loads) {
            QVERIFY(script.shown.isEmpty());
            QCOMPARE(window.TxtAuthor->text(), QStringLiteral("From the command line"));
            QVERIFY(!window.isWindowModified());
        } else {
            QCOMPARE(kolabrix::level_maker::testing::messageTexts(script).value(0).section("\r\n", 0, 0),
                     QStringLiteral("That file could not be found"));
            QVERIFY(window.isVisible());
        }
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
