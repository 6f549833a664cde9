/*
 * Runs one test program in two roles. The tests start it again as a child with a mode, wait until
 * it reports ready and kill it, which leaves its files behind as a crash would. They then open a
 * window in their own process and check, through the scripted prompter, which boxes it showed and
 * what it holds. An answer has to be queued before the window starts, because the offer takes it
 * from there.
 */
#include "window_recovery_test.h"

#include "recovery_instances.h"
#include "work_keeper.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

namespace kolabrix::testing {

namespace {

const QString typeMode = QStringLiteral("type");
const QString saveMode = QStringLiteral("save");
const QString recoverMode = QStringLiteral("recover");

bool snapshotGone()
{
    // Looks at the whole recovery folder, so a snapshot of any instance makes this false.
    return recoveryFiles().filter(QStringLiteral(".snapshot")).isEmpty();
}

} // namespace

int WindowRecoveryTest::runInstanceOr(int argc, char *argv[])
{
    if (const QString mode = childMode(); !mode.isEmpty())
        return runInstance(mode);
    return QTest::qExec(this, argc, argv);
}

// "type" types and waits for its snapshot, "save" then saves and waits for the snapshot to go,
// "recover" takes the offered work back. Each then waits to be killed.
int WindowRecoveryTest::runInstance(const QString &mode)
{
    PrompterOverride installed(m_script);
    if (mode == recoverMode)
        m_script.answers.enqueue(Prompter::Answer::Yes);
    std::unique_ptr<QWidget> window = makeWindow();
    window->show();
    WorkKeeper *keeper = keeperOf(window.get());
    keeper->start();
    // A recovering child types nothing: its work has to come from the snapshot of a child killed
    // before it.
    if (mode != recoverMode)
        typeWork(window.get(), m_script);
    // The parent kills as soon as it hears that the child is ready, so the snapshot has to be
    // complete before that report. On a timeout the child ends without reporting.
    if (!waitUntil([keeper] { return keeper->isUpToDate(); }))
        return 1;
    if (mode == saveMode) {
        saveWork(window.get(), m_script);
        if (!waitUntil(snapshotGone))
            return 1;
    }
    reportReady();
    return QApplication::exec();
}

std::unique_ptr<QWidget> WindowRecoveryTest::startWindow(qsizetype expectedBoxes)
{
    std::unique_ptr<QWidget> window = makeWindow();
    window->show();
    keeperOf(window.get())->start();
    // The offer comes once the event loop runs; the callers count the boxes it showed.
    QTest::qWait(200);
    // The result is not looked at, since the callers compare the count themselves. With 0 boxes
    // expected this is true at once, and the fixed wait above is all the time an unwanted box has
    // to appear.
    waitUntil([this, expectedBoxes] { return m_script.messages().size() >= expectedBoxes; });
    return window;
}

void WindowRecoveryTest::killAfter(const QString &mode)
{
    ChildInstance instance(mode);
    QVERIFY2(instance.waitReady(), qPrintable(instance.output()));
    instance.kill();
}

void WindowRecoveryTest::initTestCase()
{
    useTemporaryStateFolder();
}

void WindowRecoveryTest::init()
{
    // Each test starts with an empty folder and script, or it would be offered the work that an
    // earlier test left.
    clearRecoveryFolder();
    m_script.clear();
    m_installed.emplace(m_script);
}

void WindowRecoveryTest::cleanup()
{
    // Qt Test calls this after a failed test too, so the override does not outlast the test that
    // needed it.
    m_installed.reset();
}

void WindowRecoveryTest::yesGivesBackWhatWasTyped()
{
    killAfter(typeMode);
    m_script.answers.enqueue(Prompter::Answer::Yes);
    std::unique_ptr<QWidget> window = startWindow(1);
    QCOMPARE(m_script.messages().size(), 1);
    const ScriptedPrompter::Shown question = m_script.messages().constFirst();
    QCOMPARE(question.title, QStringLiteral("Recover Unsaved Work?"));
    QCOMPARE(question.icon, Prompter::Icon::Question);
    QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
    // No deletes the snapshot: Enter keeps the work.
    QCOMPARE(question.byDefault, Prompter::Answer::Yes);
    // The name is escaped because it is matched literally inside a pattern. The anchors make the
    // whole text count, with its line break of "\r\n".
    const QRegularExpression text(
        QStringLiteral("^%1 did not close properly on \\d{1,2} [A-Z][a-z]+ \\d{4} at "
                       "\\d\\d:\\d\\d\\.\r\nRecover the unsaved work\\?$")
            .arg(QRegularExpression::escape(programName())));
    QVERIFY2(text.match(question.text).hasMatch(), qPrintable(question.text));
    verifyTyped(window.get());
    QVERIFY(window->isWindowModified());
    // Kept until this instance saves or ends.
    QVERIFY(!snapshotGone());
    // Destroying the window is how this instance ends its work in an orderly way, unlike the kill
    // of the child.
    window.reset();
    QVERIFY(snapshotGone());
}

void WindowRecoveryTest::noDeletesTheWorkForGood()
{
    killAfter(typeMode);
    m_script.answers.enqueue(Prompter::Answer::No);
    std::unique_ptr<QWidget> window = startWindow(1);
    QCOMPARE(m_script.messages().size(), 1);
    verifyDefaults(window.get());
    QVERIFY(!window->isWindowModified());
    QVERIFY(snapshotGone());
    // Forgets the first question, so that the check below counts only boxes of the second window.
    // The first window lives until the assignment has its replacement.
    m_script.clear();
    window = startWindow(0);
    QVERIFY(m_script.messages().isEmpty());
}

void WindowRecoveryTest::secondKillAfterRecoveryStillRecovers()
{
    killAfter(typeMode);
    // This child takes over the work of the first and is killed in turn. The single box expected
    // below shows that the work is not offered twice, once for each child.
    killAfter(recoverMode);
    m_script.answers.enqueue(Prompter::Answer::Yes);
    std::unique_ptr<QWidget> window = startWindow(1);
    QCOMPARE(m_script.messages().size(), 1);
    verifyTyped(window.get());
}

void WindowRecoveryTest::savedWorkIsNotOffered()
{
    killAfter(saveMode);
    std::unique_ptr<QWidget> window = startWindow(0);
    QVERIFY(m_script.messages().isEmpty());
    QVERIFY(snapshotGone());
}

void WindowRecoveryTest::liveInstanceIsNeverOffered()
{
    ChildInstance other(typeMode);
    QVERIFY(other.waitReady());
    std::unique_ptr<QWidget> window = startWindow(0);
    QVERIFY(m_script.messages().isEmpty());
    // This instance's own live work is not offered either: once the other is gone, a second
    // window here is offered the other's work alone.
    typeWork(window.get(), m_script);
    WorkKeeper *keeper = keeperOf(window.get());
    QVERIFY(waitUntil([keeper] { return keeper->isUpToDate(); }));
    // One snapshot is the running child's, the other this window's.
    QCOMPARE(recoveryFiles().filter(QStringLiteral(".snapshot")).size(), 2);
    other.kill();
    m_script.clear();
    m_script.answers.enqueue(Prompter::Answer::Yes);
    std::unique_ptr<QWidget> second = startWindow(1);
    QCOMPARE(m_script.messages().size(), 1);
    verifyTyped(second.get());
    // Two windows of one process must not write to the same snapshot, or each would overwrite the
    // other's work.
    QVERIFY(keeperOf(second.get())->snapshotPath() != keeper->snapshotPath());
}

} // namespace kolabrix::testing
