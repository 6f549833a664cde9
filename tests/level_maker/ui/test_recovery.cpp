#include "level_maker_fixture.h"

#include "recovery_instances.h"
#include "window_recovery_test.h"
#include "work_keeper.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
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
