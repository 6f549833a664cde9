#include "level_maker_fixture.h"

#include "recovery_instances.h"
#include "window_recovery_test.h"
#include "work_keeper.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;
using namespace kolabrix::testing;

namespace {

// Latin-1 in the title, beyond Latin-1 in the author, and lines in the levels text.
const QString typedTitle = QStringLiteral("Ch\u00E2teau \u00C4rger");
const QString typedAuthor = QStringLiteral("\u03A9\u03BC\u03AD\u03B3\u03B1 \u6F22\u5B57 \U0001F600");
const QString typedLevels = QStringLiteral("Level,1,\u00FCber\r\n\u03A3 line \U0001F600\r\nlast");

QString scenarioPath()
{
    return QDir(qEnvironmentVariable("XDG_STATE_HOME")).filePath(QStringLiteral("mine.kxl"));
}

// Set while an instance types its work into the default scenario file of the folder it runs in,
// without choosing a file.
const char *const defaultFileVariable = "KOLABRIX_TEST_DEFAULT_SCENARIO_FILE";

KolabrixLevelMaker *levelMaker(QWidget *window)
{
    return static_cast<KolabrixLevelMaker *>(window);
}

} // namespace

// Typed work survives a killed level maker: the header, the levels text and the scenario path.
class TestLevelMakerRecovery : public WindowRecoveryTest
{
    Q_OBJECT

protected:
    std::unique_ptr<QWidget> makeWindow() override
    {
        return std::make_unique<KolabrixLevelMaker>();
    }

    WorkKeeper *keeperOf(QWidget *window) override { return levelMaker(window)->workKeeper(); }

    void typeWork(QWidget *window, ScriptedPrompter &script) override
    {
        KolabrixLevelMaker &maker = *levelMaker(window);
        if (!qEnvironmentVariableIsSet(defaultFileVariable))
            chooseScenario(maker, script, scenarioPath());
        maker.TxtTitle->selectAll();
        typeText(maker.TxtTitle, typedTitle);
        maker.TxtAuthor->selectAll();
        typeText(maker.TxtAuthor, typedAuthor);
        typeText(maker.TxtLevels, typedLevels);
    }

    void saveWork(QWidget *window, ScriptedPrompter &) override
    {
        levelMaker(window)->CmdBuild->click();
    }

    void verifyTyped(QWidget *window) override
    {
        const KolabrixLevelMaker &maker = *levelMaker(window);
        QCOMPARE(maker.TxtTitle->text(), typedTitle);
        QCOMPARE(maker.TxtAuthor->text(), typedAuthor);
        QCOMPARE(levelsText(maker), typedLevels);
        QCOMPARE(maker.scenarioPath(), scenarioPath());
    }

    void verifyDefaults(QWidget *window) override
    {
        const KolabrixLevelMaker fresh;
        const KolabrixLevelMaker &maker = *levelMaker(window);
        for (const QLineEdit *field : fresh.findChildren<QLineEdit *>())
            QCOMPARE(maker.findChild<QLineEdit *>(field->objectName())->text(), field->text());
        QVERIFY(maker.TxtLevels->document()->isEmpty());
        QCOMPARE(maker.scenarioPath(), fresh.scenarioPath());
    }

    QString programName() const override { return QStringLiteral("Kolabrix Level Maker"); }

private Q_SLOTS:
    // Work typed into the default scenario file of one folder and recovered by a level maker
    // started in another goes back to the first folder's file; a folder gone meanwhile leaves
    // the file's name, in the folder the level maker now runs in, with a warning.
    void recoveredWorkBuildsIntoTheFileItCameFrom_data()
    {
        QTest::addColumn<bool>("folderGone");
        QTest::newRow("the folder is there") << false;
        QTest::newRow("the folder is gone") << true;
    }

    void recoveredWorkBuildsIntoTheFileItCameFrom()
    {
        QFETCH(bool, folderGone);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("game"));
        QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
        const QString game = dir.filePath("game");
        const QString elsewhere = dir.filePath("elsewhere");
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(game));
        qputenv(defaultFileVariable, "1");
        killAfter(QStringLiteral("type"));
        qunsetenv(defaultFileVariable);
        QVERIFY(QDir::setCurrent(elsewhere));
        if (folderGone)
            QVERIFY(QDir(game).removeRecursively());
        m_script.answers.enqueue(Prompter::Answer::Yes);
        std::unique_ptr<QWidget> window = startWindow(folderGone ? 2 : 1);
        KolabrixLevelMaker &maker = *levelMaker(window.get());
        QCOMPARE(maker.TxtTitle->text(), typedTitle);
        if (folderGone) {
            QCOMPARE(maker.scenarioPath(), QStringLiteral("kolabrix.kxl"));
            QCOMPARE(m_script.messages().value(1).title, QStringLiteral("Recovered Work"));
            QVERIFY(m_script.messages().value(1).text.contains(game + "/kolabrix.kxl"));
        } else {
            QCOMPARE(maker.scenarioPath(), game + "/kolabrix.kxl");
            QCOMPARE(m_script.messages().size(), 1);
        }
        maker.CmdBuild->click();
        QCOMPARE(m_script.messages().constLast().text, QStringLiteral("Done"));
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(QFile::exists(game + "/kolabrix.kxl"), !folderGone);
        QCOMPARE(QFile::exists(elsewhere + "/kolabrix.kxl"), folderGone);
    }

    // Undone back to the saved text, the work is gone and so is its snapshot; an exit without
    // saving drops it too.
    void snapshotFollowsTheMarker()
    {
        auto window = std::make_unique<KolabrixLevelMaker>();
        window->show();
        WorkKeeper *keeper = window->workKeeper();
        keeper->start();
        typeText(window->TxtLevels, QStringLiteral("x"));
        QVERIFY(waitUntil([keeper] { return keeper->isUpToDate(); }));
        const QString path = keeper->snapshotPath();
        QVERIFY(QFile::exists(path));
        window->TxtLevels->undo();
        QVERIFY(!window->isWindowModified());
        QVERIFY(waitUntil([&] { return !QFile::exists(path); }));
        typeText(window->TxtAuthor, QStringLiteral("me"));
        QVERIFY(waitUntil([keeper] { return keeper->isUpToDate(); }));
        m_script.answers.enqueue(Prompter::Answer::Yes);
        window->CmdExit->click();
        QCOMPARE(m_script.messages().constLast().title, QStringLiteral("Exit?"));
        // The program ends as main() lets its window go.
        window.reset();
        QVERIFY(!QFile::exists(path));
        QVERIFY(recoveryFiles().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestLevelMakerRecovery test;
    return test.runInstanceOr(argc, argv);
}

#include "test_recovery.moc"
