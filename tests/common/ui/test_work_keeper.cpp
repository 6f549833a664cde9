/*
 * Drives a small window with one line edit and a WorkKeeper through starting, typing, closing,
 * failing writes and the next start, and checks the files in the recovery folder and the boxes
 * shown. Edits reach the keeper through the field's signals; the keeper reads the work back
 * through one lambda and restores it through another. The boxes go to a scripted prompter, whose
 * queued answers must be in place before the editor starts, because the offers come during the
 * start. The tests share the state folder named by XDG_STATE_HOME, so the setup before each test
 * points it back and empties the recovery folder.
 */
#include "fault_injection.h"
#include "recovery_folder.h"
#include "recovery_instances.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "work_keeper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace kolabrix;
using namespace kolabrix::testing;

namespace {

// Snapshot names begin with this, as in test-editor-old.snapshot, and the torn snapshot below
// spells it out in its bytes, so the two must be changed together.
const QString kind = QStringLiteral("test-editor");
// The key is also shown to the user: the refusal of an over-long text calls it "the text Text".
const QString textKey = QStringLiteral("Text");
const QString paddingKey = QStringLiteral("Padding");

// The smallest main window: one field whose edits mark it unsaved.
class Editor : public QWidget
{
public:
    // The field has its initialiser in the class, so it exists before this body runs. The keeper
    // has none and must be made here before its slot can be connected.
    Editor()
    {
        setWindowTitle(QStringLiteral("Editor[*]"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field);
        keeper = new WorkKeeper(
            this, {kind, QStringLiteral("Test Editor")},
            [this] { return WorkFields{{textKey, field->text()}, {paddingKey, padding}}; },
            [this](const WorkFields &work) {
                // Setting the text from code emits textChanged but not textEdited, so recovered
                // work would look saved if the window were not marked modified by hand.
                field->setText(work.value(textKey));
                setWindowModified(true);
            });
        // The two signals differ on purpose: typing marks the window unsaved, while changes made
        // by code merely tell the keeper that the text is different. A test can thus change the
        // text without creating unsaved work.
        connect(field, &QLineEdit::textEdited, this, [this] { setWindowModified(true); });
        connect(field, &QLineEdit::textChanged, keeper, &WorkKeeper::workChanged);
    }

    QLineEdit *field = new QLineEdit(this);
    // Changing it emits no signal. A test that fills or clears it must also type into the field
    // before the keeper learns of a change.
    QString padding; // more work than a line edit holds
    WorkKeeper *keeper;
};

// A snapshot left by an instance that is gone: a file with no lock held beside it.
void leaveDeadSnapshot(const QString &id, const QString &text, const QDateTime &taken)
{
    // The setup before each test clears the recovery folder, so it is made here before the file is
    // written. A failed check leaves this helper, not the test that called it; the test is still
    // marked as failed.
    QString error;
    QVERIFY(makeRecoveryFolder(recoveryFolder(), &error));
    QVERIFY(writeBytes(QDir(recoveryFolder()).filePath(kind + QLatin1Char('-') + id + QStringLiteral(".snapshot")),
                       workSnapshotBytes({kind, taken, {{textKey, text}}})));
}

} // namespace

// When and where the work is kept, what comes back, and what happens when the disk says no.
class TestWorkKeeper : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompter m_script;
    // Holds the override from init() to cleanup(). It refers to m_script and is declared after it,
    // so it is also destroyed first.
    std::optional<PrompterOverride> m_installed;
    // The temporary state folder, remembered because one test points XDG_STATE_HOME at a regular
    // file.
    QString m_stateHome;

    // Shows the window, starts its keeper and lets the event loop run for 100 ms, so the tests can
    // check boxes and recovered text as soon as this returns. Answers, snapshots and environment
    // variables must be set before the call.
    std::unique_ptr<Editor> startEditor()
    {
        auto editor = std::make_unique<Editor>();
        editor->show();
        editor->keeper->start();
        QTest::qWait(100);
        return editor;
    }

    qsizetype warnings() const
    {
        qsizetype count = 0;
        // The comparison adds 1 for a warning and 0 for another icon, so recovery questions do not
        // count.
        for (const ScriptedPrompter::Shown &box : m_script.messages())
            count += box.icon == Prompter::Icon::Warning;
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        useTemporaryStateFolder();
        m_stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    }

    void init()
    {
        // Comes before the clearing, so that the folder emptied is the one in the temporary state
        // folder even if the last test left the variable pointing elsewhere.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_stateHome));
        clearRecoveryFolder();
        m_script.clear();
        m_installed.emplace(m_script);
    }

    void cleanup()
    {
        // Runs after a failed test too, so neither the override nor the switch that turns recovery
        // off reaches the next test.
        m_installed.reset();
        qunsetenv("KOLABRIX_NO_RECOVERY");
    }

    // A snapshot only while unsaved, gone when the window goes.
    void snapshotLivesWithTheUnsavedWork()
    {
        std::unique_ptr<Editor> editor = startEditor();
        // The keeper hears of this change, but the window is not modified. Waiting half a second
        // beyond the pause shows that a change alone writes nothing.
        editor->field->setText(QStringLiteral("not typed"));
        QTest::qWait(WorkKeeper::pauseMs + 500);
        QVERIFY(recoveryFiles().filter(QStringLiteral(".snapshot")).isEmpty());
        QTest::keyClicks(editor->field, QStringLiteral("abc"));
        QVERIFY(waitUntil([&] { return editor->keeper->isUpToDate(); }));
        // Taken while the keeper still exists; the path is needed after the window is gone.
        const QString path = editor->keeper->snapshotPath();
        // The typed letters follow the text set by code, so the snapshot holds the whole field and
        // not just the typed part.
        QVERIFY(readBytes(path).contains("not typedabc"));
        editor.reset();
        QVERIFY(!QFile::exists(path));
        // Stricter than the check before it: no lock or other file may stay behind either.
        QVERIFY(recoveryFiles().isEmpty());
    }

    // Types a key about four times per pause, so that the pause does not run out, until a snapshot
    // appears. The 20 seconds beyond the longest wait are a margin for slow machines and end the
    // loop if no snapshot comes.
    void continuousTypingIsKeptAtIntervals()
    {
        std::unique_ptr<Editor> editor = startEditor();
        QElapsedTimer typing;
        typing.start();
        // Starts at zero, so the first gap runs from the start of the timer to the first key.
        qint64 lastKey = 0;
        qint64 longestGap = 0;
        while (editor->keeper->snapshotPath().isEmpty()
               && typing.elapsed() < WorkKeeper::longestWaitMs + 20000) {
            QTest::keyClick(editor->field, Qt::Key_A);
            longestGap = std::max(longestGap, typing.elapsed() - lastKey);
            lastKey = typing.elapsed();
            QTest::qWait(WorkKeeper::pauseMs / 4);
        }
        // The loop also ends when its time is up, so this tells a written snapshot from a timeout.
        QVERIFY(!editor->keeper->snapshotPath().isEmpty());
        // A machine that stalled for a whole pause between two keys (memcheck on a busy one)
        // made a pause, and the snapshot after it is right; otherwise only the longest wait
        // may have written it.
        if (longestGap < WorkKeeper::pauseMs)
            QVERIFY2(typing.elapsed() >= WorkKeeper::longestWaitMs,
                     qPrintable(QStringLiteral("kept after %1 ms").arg(typing.elapsed())));
    }

    void failureWarnsOnce_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("state folder cannot be made") << false;
    }

    // Breaks the disk in one of two ways, checks that repeated failures give a single warning,
    // then mends it and checks that the work is written after all.
    void failureWarnsOnce()
    {
        QFETCH(bool, fullDisk);
        // Declared before the editor, so it is destroyed after it. If a check fails and returns
        // early, the limit is lifted with this object.
        std::optional<FileSizeLimit> full;
        QTemporaryDir blocked;
        // Started before anything is broken, so the fault is met by the first write and not by the
        // start.
        std::unique_ptr<Editor> editor = startEditor();
        if (fullDisk) {
            // Above what the test's own output reaches (memcheck writes it to a file), below
            // the snapshot.
            full.emplace(1024 * 1024);
            editor->padding = QString(2 * 1024 * 1024, QLatin1Char('p'));
        } else {
            // Under a regular file: no folder can be made there, also not by root.
            const QString file = blocked.filePath(QStringLiteral("file"));
            QVERIFY(writeBytes(file, "x"));
            qputenv("XDG_STATE_HOME", QFile::encodeName(file));
        }
        QTest::keyClicks(editor->field, QStringLiteral("work"));
        QVERIFY(waitUntil([&] { return warnings() == 1; }));
        const ScriptedPrompter::Shown warning = m_script.messages().constLast();
        QVERIFY2(warning.text.startsWith(QStringLiteral("Unsaved work cannot be kept safe in ")),
                 qPrintable(warning.text));
        QVERIFY(warning.text.contains(recoveryFolder()));
        // Two more edits, each followed by a second more than the pause, give the keeper time to
        // fail again. The count must stay at one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::keyClicks(editor->field, QStringLiteral("more"));
            QTest::qWait(WorkKeeper::pauseMs + 1000);
        }
        QCOMPARE(warnings(), 1);
        // Failed writes must not disturb the typing: the field still takes both additions.
        QVERIFY(editor->field->text().endsWith(QStringLiteral("moremore")));
        // Undoes both faults whichever row runs; resetting an empty limit or setting the same
        // folder again does nothing.
        full.reset();
        editor->padding.clear();
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_stateHome));
        // Clearing the padding told the keeper nothing, so one more key is typed to bring about a
        // write.
        QTest::keyClicks(editor->field, QStringLiteral("!"));
        QVERIFY(waitUntil([&] { return editor->keeper->isUpToDate(); }));
        QCOMPARE(warnings(), 1);
    }

    void unreadableSnapshotIsMovedAside()
    {
        QString error;
        QVERIFY(makeRecoveryFolder(recoveryFolder(), &error));
        const QString path = QDir(recoveryFolder()).filePath(kind + QStringLiteral("-torn.snapshot"));
        // The first two lines are whole and the third stops after its keyword, as if the writing
        // had been cut short.
        QVERIFY(writeBytes(path, "KOLABRIX RECOVERY 1\nkind test-editor\ntaken"));
        std::unique_ptr<Editor> editor = startEditor();
        QCOMPARE(m_script.messages().size(), 1);
        const ScriptedPrompter::Shown warning = m_script.messages().constFirst();
        QCOMPARE(warning.icon, Prompter::Icon::Warning);
        QVERIFY2(warning.text.contains(path + QStringLiteral(".bad")), qPrintable(warning.text));
        // Compares the whole folder, so the old name must be gone and no lock may be left.
        QCOMPARE(recoveryFiles(), QStringList{kind + QStringLiteral("-torn.snapshot.bad")});
    }

    void newerSnapshotIsLeftForItsVersion()
    {
        QString error;
        QVERIFY(makeRecoveryFolder(recoveryFolder(), &error));
        const QString path = QDir(recoveryFolder()).filePath(kind + QStringLiteral("-next.snapshot"));
        // Differs from the torn snapshot in the number on its first line, which is 2 instead of 1.
        // Such a file is reported but keeps its name and its bytes.
        const QByteArray bytes = "KOLABRIX RECOVERY 2\nsomething new\n";
        QVERIFY(writeBytes(path, bytes));
        std::unique_ptr<Editor> editor = startEditor();
        QCOMPARE(m_script.messages().size(), 1);
        QVERIFY(m_script.messages().constFirst().text.contains(path));
        QVERIFY(editor->field->text().isEmpty());
        QCOMPARE(readBytes(path), bytes);
    }

    // Newest first; only one is taken, the others stay for the next start.
    void severalAreOfferedNewestFirst()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Written as old, new, mid, while the names sort as mid, new, old. Neither order is newest
        // first, so only the time taken can give the expected result.
        leaveDeadSnapshot(QStringLiteral("old"), QStringLiteral("oldest"), now.addSecs(-7200));
        leaveDeadSnapshot(QStringLiteral("new"), QStringLiteral("newest"), now.addSecs(-60));
        leaveDeadSnapshot(QStringLiteral("mid"), QStringLiteral("middle"), now.addSecs(-3600));
        // Refuses the newest and accepts the middle one. The oldest is then not asked about, which
        // makes two boxes.
        m_script.answers << Prompter::Answer::No << Prompter::Answer::Yes;
        std::unique_ptr<Editor> editor = startEditor();
        QCOMPARE(m_script.messages().size(), 2);
        QVERIFY(m_script.messages().at(0).text.endsWith(
            QStringLiteral("\r\nOnly one can be recovered; 2 more are kept.")));
        QVERIFY(m_script.messages().at(1).text.endsWith(
            QStringLiteral("\r\nOnly one can be recovered; 1 more is kept.")));
        QCOMPARE(editor->field->text(), QStringLiteral("middle"));
        QVERIFY(editor->isWindowModified());
        // The refused snapshot is gone. The accepted one is still on disk because its work is
        // unsaved in the open editor, and the oldest waits for the next start.
        QCOMPARE(recoveryFiles().filter(QStringLiteral(".snapshot")),
                 (QStringList{kind + QStringLiteral("-mid.snapshot"),
                              kind + QStringLiteral("-old.snapshot")}));
        // Closing the window removes the recovered snapshot too, so the second start finds just
        // the oldest and its question has no line about others being kept.
        editor.reset();
        m_script.clear();
        m_script.answers << Prompter::Answer::Yes;
        editor = startEditor();
        QCOMPARE(m_script.messages().size(), 1);
        QVERIFY(m_script.messages().at(0).text.endsWith(QStringLiteral("Recover the unsaved work?")));
        QCOMPARE(editor->field->text(), QStringLiteral("oldest"));
    }

    // Not offered, not written to: a folder others can change, or one that is a link.
    void distrustedFolderIsLeftAlone_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("open to all") << QStringLiteral("0777") << QStringLiteral("it can be changed by other users");
        QTest::newRow("another user's") << QStringLiteral("owner") << QStringLiteral("it belongs to another user");
        QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("it is a symbolic link");
    }

    void distrustedFolderIsLeftAlone()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        // This row can be set up by root alone, so it is skipped for other users rather than
        // failed.
        if (change == QLatin1String("owner") && ::geteuid() != 0)
            QSKIP("giving the folder to another user needs root");
        leaveDeadSnapshot(QStringLiteral("planted"), QStringLiteral("planted work"),
                          QDateTime::currentDateTimeUtc());
        const QByteArray folder = QFile::encodeName(recoveryFolder());
        QTemporaryDir elsewhere;
        if (change == QLatin1String("0777")) {
            QVERIFY(::chmod(folder.constData(), 0777) == 0);
        } else if (change == QLatin1String("owner")) {
            QVERIFY(::chown(folder.constData(), 65534, 65534) == 0);
        } else {
            // Qt makes a temporary folder for its owner alone. Opening it to readers gives the
            // link row a mark: if the keeper set permissions through the link, the check for
            // ReadOther at the end would fail.
            QVERIFY(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755) == 0);
            // The snapshot is copied before the folder is replaced by the link, so there is work
            // behind the link that could be offered by mistake.
            QVERIFY(copyFolder(recoveryFolder(), elsewhere.path()));
            QVERIFY(QDir(recoveryFolder()).removeRecursively());
            QVERIFY(QFile::link(elsewhere.path(), recoveryFolder()));
        }
        std::unique_ptr<Editor> editor = startEditor();
        QCOMPARE(m_script.messages().size(), 1);
        const ScriptedPrompter::Shown warning = m_script.messages().constFirst();
        QCOMPARE(warning.icon, Prompter::Icon::Warning);
        QVERIFY2(warning.text.startsWith(QStringLiteral("The folder %1 is not used: %2.")
                                             .arg(recoveryFolder(), reason)),
                 qPrintable(warning.text));
        QVERIFY(editor->field->text().isEmpty());
        QTest::keyClicks(editor->field, QStringLiteral("mine"));
        // The first warning came at the start, the second comes when the keeper wants to write the
        // typed work. Both must give the same reason.
        QVERIFY(waitUntil([&] { return warnings() == 2; }));
        QVERIFY(m_script.messages().constLast().text.contains(reason));
        editor.reset();
        // The planted snapshot lies behind the link in that row, and in the recovery folder itself
        // in the others. It must be the one file there, so nothing was added or removed.
        const QString kept = change == QLatin1String("link") ? elsewhere.path() : recoveryFolder();
        QCOMPARE(QDir(kept).entryList(QDir::Files), QStringList{kind + QStringLiteral("-planted.snapshot")});
        if (change == QLatin1String("link")) {
            QCOMPARE(QFileInfo(elsewhere.path()).permissions() & QFile::ReadOther, QFile::ReadOther);
            QVERIFY(QFile::remove(recoveryFolder()));
        } else {
            // Gives the folder back to this user with its usual mode, so that the next test can
            // clear it. In the row for mode 0777 the owner does not change.
            QVERIFY(::chown(folder.constData(), ::geteuid(), ::getegid()) == 0);
            QVERIFY(::chmod(folder.constData(), 0700) == 0);
        }
    }

    // A snapshot beyond Load's limits is set aside with the reason; a pipe in place of its lock
    // neither blocks the start nor keeps the work from being offered.
    void overLimitSnapshotIsSetAside()
    {
        // One character over the limit for a line: 1,048,577 where the message allows 1,048,576.
        const QString giant(readLimit::line + 1, QLatin1Char('x'));
        leaveDeadSnapshot(QStringLiteral("giant"), giant, QDateTime::currentDateTimeUtc());
        leaveDeadSnapshot(QStringLiteral("fine"), QStringLiteral("fine work"), QDateTime::currentDateTimeUtc());
        QVERIFY(makePipe(QDir(recoveryFolder()).filePath(kind + QStringLiteral("-fine.lock"))));
        // Ok closes the warning about the giant snapshot and Yes accepts the fine one, so the
        // order of the answers relies on the refusal being shown first.
        m_script.answers << Prompter::Answer::Ok << Prompter::Answer::Yes;
        std::unique_ptr<Editor> editor = startEditor();
        QCOMPARE(m_script.messages().size(), 2);
        const ScriptedPrompter::Shown refusal = m_script.messages().constFirst();
        QCOMPARE(refusal.icon, Prompter::Icon::Warning);
        const QString path = QDir(recoveryFolder()).filePath(kind + QStringLiteral("-giant.snapshot"));
        // The marker %1 stands twice in the text, and one arg() call fills both places with the
        // path.
        QCOMPARE(refusal.text, QStringLiteral("The unsaved work kept in %1 is not recovered: line 1 of the "
                                              "text Text is longer than 1,048,576 characters.\r\n"
                                              "It was moved to %1.bad.")
                                   .arg(path));
        QCOMPARE(editor->field->text(), QStringLiteral("fine work"));
        QVERIFY(QFile::exists(path + QStringLiteral(".bad")));
    }

    // At a logout the work is written at once and stays when the program ends.
    void sessionEndKeepsTheWork()
    {
        std::unique_ptr<Editor> editor = startEditor();
        QTest::keyClicks(editor->field, QStringLiteral("logout"));
        // Called straight after the typing, with no wait for the pause, so the snapshot read below
        // must have been written by this call.
        editor->keeper->keepForNextStart();
        const QString path = editor->keeper->snapshotPath();
        // Unlike in snapshotLivesWithTheUnsavedWork, closing the window now leaves the file, which
        // is read back only after the editor is gone.
        editor.reset();
        const WorkSnapshotRead kept = readWorkSnapshot(readBytes(path));
        QCOMPARE(kept.status, WorkSnapshotRead::Status::Read);
        QCOMPARE(kept.snapshot.fields.value(textKey), QStringLiteral("logout"));
    }

    void turnedOffKeepsAndOffersNothing()
    {
        leaveDeadSnapshot(QStringLiteral("dead"), QStringLiteral("dead work"),
                          QDateTime::currentDateTimeUtc());
        // Set before the editor starts. The dead snapshot shows that nothing is offered, and the
        // typing with its wait shows that nothing is written.
        qputenv("KOLABRIX_NO_RECOVERY", "1");
        std::unique_ptr<Editor> editor = startEditor();
        QVERIFY(!editor->keeper->isStarted());
        QTest::keyClicks(editor->field, QStringLiteral("abc"));
        QTest::qWait(WorkKeeper::pauseMs + 500);
        QVERIFY(m_script.messages().isEmpty());
        QCOMPARE(recoveryFiles(), QStringList{kind + QStringLiteral("-dead.snapshot")});
    }
};

// The tests show real widgets, so this main makes a QApplication.
QTEST_MAIN(TestWorkKeeper)
#include "test_work_keeper.moc"
