#include "level_maker_fixture.h"

#include "newline.h"
#include "recovery_instances.h"
#include "work_keeper.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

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

void typeWork(KolabrixLevelMaker &window, ScriptedPrompter &script)
{
    chooseScenario(window, script, scenarioPath());
    // Over the default texts.
    window.TxtTitle->selectAll();
    typeText(window.TxtTitle, typedTitle);
    window.TxtAuthor->selectAll();
    typeText(window.TxtAuthor, typedAuthor);
    typeText(window.TxtLevels, typedLevels);
}

bool snapshotGone()
{
    return recoveryFiles().filter(QStringLiteral(".snapshot")).isEmpty();
}

// Another instance: "type" types and waits for its snapshot, "build" then builds and waits for
// the snapshot to go, "recover" takes the offered work back. Each then waits to be killed.
int runInstance(const QString &mode)
{
    ScriptedPrompter script;
    PrompterOverride installed(script);
    if (mode == QLatin1String("recover"))
        script.answers.enqueue(Prompter::Answer::Yes);
    KolabrixLevelMaker window;
    window.show();
    WorkKeeper *keeper = window.workKeeper();
    keeper->start();
    if (mode == QLatin1String("recover")) {
        if (!waitUntil([keeper] { return keeper->isUpToDate(); }))
            return 1;
    } else {
        typeWork(window, script);
        if (!waitUntil([keeper] { return keeper->isUpToDate(); }))
            return 1;
        if (mode == QLatin1String("build")) {
            window.CmdBuild->click();
            if (!waitUntil(snapshotGone))
                return 1;
        }
    }
    reportReady();
    return QApplication::exec();
}

} // namespace

// Typed work survives a killed level maker: the next start offers it back.
class TestLevelMakerRecovery : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompter m_script;
    std::optional<PrompterOverride> m_installed;

    // A window started as the program starts it, once it has offered what it found.
    std::unique_ptr<KolabrixLevelMaker> startWindow(qsizetype expectedBoxes)
    {
        auto window = std::make_unique<KolabrixLevelMaker>();
        window->show();
        window->workKeeper()->start();
        // The offer comes once the event loop runs; the callers count the boxes it showed.
        QTest::qWait(200);
        waitUntil([this, expectedBoxes] { return m_script.messages().size() >= expectedBoxes; });
        return window;
    }

    void killAfterTyping(const QString &mode = QStringLiteral("type"))
    {
        ChildInstance instance(mode);
        QVERIFY(instance.waitReady());
        instance.kill();
    }

    void verifyRecovered(const KolabrixLevelMaker &window)
    {
        QCOMPARE(window.TxtTitle->text(), typedTitle);
        QCOMPARE(window.TxtAuthor->text(), typedAuthor);
        QCOMPARE(levelsText(window), typedLevels);
        QCOMPARE(window.scenarioPath(), scenarioPath());
        QVERIFY(window.isWindowModified());
    }

private Q_SLOTS:
    void initTestCase()
    {
        useTemporaryStateFolder();
    }

    void init()
    {
        clearRecoveryFolder();
        m_script.clear();
        m_installed.emplace(m_script);
    }

    void cleanup()
    {
        m_installed.reset();
    }

    void yesGivesBackWhatWasTyped()
    {
        killAfterTyping();
        m_script.answers.enqueue(Prompter::Answer::Yes);
        std::unique_ptr<KolabrixLevelMaker> window = startWindow(1);
        QCOMPARE(m_script.messages().size(), 1);
        const ScriptedPrompter::Shown question = m_script.messages().constFirst();
        QCOMPARE(question.title, QStringLiteral("Recover Unsaved Work?"));
        QCOMPARE(question.icon, Prompter::Icon::Question);
        QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
        static const QRegularExpression text(
            QStringLiteral("^Kolabrix Level Maker did not close properly on \\d{1,2} [A-Z][a-z]+ "
                           "\\d{4} at \\d\\d:\\d\\d\\.\r\nRecover the unsaved work\\?$"));
        QVERIFY2(text.match(question.text).hasMatch(), qPrintable(question.text));
        verifyRecovered(*window);
        // Kept until this instance saves or ends.
        QVERIFY(!snapshotGone());
        window.reset();
        QVERIFY(snapshotGone());
    }

    void noDeletesTheWorkForGood()
    {
        killAfterTyping();
        m_script.answers.enqueue(Prompter::Answer::No);
        std::unique_ptr<KolabrixLevelMaker> window = startWindow(1);
        QCOMPARE(m_script.messages().size(), 1);
        QCOMPARE(window->TxtTitle->text(), KolabrixLevelMaker().TxtTitle->text());
        QVERIFY(window->TxtLevels->document()->isEmpty());
        QVERIFY(!window->isWindowModified());
        QVERIFY(snapshotGone());
        m_script.clear();
        window = startWindow(0);
        QVERIFY(m_script.messages().isEmpty());
    }

    void secondKillAfterRecoveryStillRecovers()
    {
        killAfterTyping();
        killAfterTyping(QStringLiteral("recover"));
        m_script.answers.enqueue(Prompter::Answer::Yes);
        std::unique_ptr<KolabrixLevelMaker> window = startWindow(1);
        QCOMPARE(m_script.messages().size(), 1);
        verifyRecovered(*window);
    }

    void builtWorkIsNotOffered()
    {
        killAfterTyping(QStringLiteral("build"));
        std::unique_ptr<KolabrixLevelMaker> window = startWindow(0);
        QVERIFY(m_script.messages().isEmpty());
        QVERIFY(snapshotGone());
    }

    void liveInstanceIsNeverOffered()
    {
        ChildInstance other(QStringLiteral("type"));
        QVERIFY(other.waitReady());
        std::unique_ptr<KolabrixLevelMaker> window = startWindow(0);
        QVERIFY(m_script.messages().isEmpty());
        // This instance's own work, beside the other's, is not offered either once the other
        // is gone: a second window here sees only the killed one's.
        typeText(window->TxtBonusLives, QStringLiteral("7"));
        QVERIFY(waitUntil([&] { return window->workKeeper()->isUpToDate(); }));
        QCOMPARE(recoveryFiles().filter(QStringLiteral(".snapshot")).size(), 2);
        other.kill();
        m_script.answers.enqueue(Prompter::Answer::Yes);
        std::unique_ptr<KolabrixLevelMaker> second = startWindow(1);
        QCOMPARE(m_script.messages().size(), 1);
        verifyRecovered(*second);
    }

    void snapshotFollowsTheMarker()
    {
        std::unique_ptr<KolabrixLevelMaker> window = startWindow(0);
        typeText(window->TxtLevels, QStringLiteral("x"));
        QVERIFY(waitUntil([&] { return window->workKeeper()->isUpToDate(); }));
        QVERIFY(!snapshotGone());
        // Undone, the work equals what was saved: the marker and the snapshot go.
        window->TxtLevels->undo();
        QVERIFY(!window->isWindowModified());
        QVERIFY(waitUntil(snapshotGone));
        typeText(window->TxtAuthor, QStringLiteral("me"));
        QVERIFY(waitUntil([&] { return window->workKeeper()->isUpToDate(); }));
        // Exit without saving is a normal exit: the work was dropped on purpose.
        m_script.answers.enqueue(Prompter::Answer::Yes);
        window->CmdExit->click();
        window.reset();
        QVERIFY(snapshotGone());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (const QString mode = childMode(); !mode.isEmpty())
        return runInstance(mode);
    TestLevelMakerRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recovery.moc"
