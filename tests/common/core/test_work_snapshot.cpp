/*
 * Checks recovery snapshots from the format up to the slots that own them. The first tests turn a
 * sample into bytes and back in memory, damage those bytes, or put texts beyond given limits into
 * them, and compare the status and reason. The later ones work on disk: where the recovery folder
 * lies, the modes of folder and files, a write that fails, and the claiming of slots. A slot goes
 * through a fixed course there: claimed new, let go with its snapshot left behind, claimed as
 * dead, then emptied and released.
 */
#include "fault_injection.h"
#include "recovery_folder.h"
#include "recovery_slot.h"
#include "test_files.h"
#include "work_snapshot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kolabrix;
using namespace kolabrix::testing;

namespace {

// Puts the given text among a plain field and an empty one, so a text read to the wrong length
// would also upset what follows it. The time has 250 milliseconds, so a format that kept whole
// seconds would fail the comparison.
WorkSnapshot sample(const QString &text)
{
    return {QStringLiteral("level-maker"),
            QDateTime(QDate(2026, 12, 13), QTime(14, 5, 7, 250), Qt::UTC),
            {{QStringLiteral("TxtTitle"), QStringLiteral("A title")},
             {QStringLiteral("TxtLevels"), text},
             {QStringLiteral("Empty"), QString()}}};
}

// Follows links, and gives 0 when the path cannot be read, which none of the checks here expects.
mode_t modeOf(const QString &path)
{
    struct stat status{};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

} // namespace

// The snapshot file: any text comes back as it was, and a damaged file is told from a newer one.
class TestWorkSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textComesBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin-1") << QStringLiteral("Ch\u00E2teau \u00FF\u00A0end");
        QTest::newRow("beyond latin-1") << QStringLiteral("\u03A9 \u6F22 \U0001F600 \u20AC");
        // The breaks have to come back as they were; turning CR LF into LF anywhere on the way
        // would fail here.
        QTest::newRow("cr lf inside") << QStringLiteral("one\r\ntwo\r\n\r\nthree\r\n");
        QTest::newRow("lone cr and lf") << QStringLiteral("a\rb\nc\n");
        QTest::newRow("paragraph separators") << QStringLiteral("a\u2029b\u2029\u2028c");
        // The text holds lines the format itself uses. It survives because a text is read by the
        // size stated before it, not up to the next line that looks familiar.
        QTest::newRow("looks like the format")
            << QStringLiteral("end\ntext TxtTitle 3\nKOLABRIX RECOVERY 9\n");
        QTest::newRow("empty") << QString();
    }

    void textComesBackUnchanged()
    {
        QFETCH(QString, text);
        const WorkSnapshot written = sample(text);
        const WorkSnapshotRead read = readWorkSnapshot(workSnapshotBytes(written));
        QCOMPARE(read.status, WorkSnapshotRead::Status::Read);
        QCOMPARE(read.snapshot.kind, written.kind);
        QCOMPARE(read.snapshot.taken, written.taken);
        QCOMPARE(read.snapshot.fields, written.fields);
    }

    void damageIsTold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<WorkSnapshotRead::Status>("status");
        // The text "x\r\ny" is 4 bytes long, so its heading ends in " 4\n". The rows that change
        // the size look for exactly that, and another sample text would leave them without effect.
        const QByteArray good = workSnapshotBytes(sample(QStringLiteral("x\r\ny")));
        using Status = WorkSnapshotRead::Status;
        QTest::newRow("empty") << QByteArray() << Status::Unreadable;
        QTest::newRow("cut short") << good.chopped(5) << Status::Unreadable;
        // The last four bytes are the closing "end" line. Without it a file that was cut between
        // two texts would pass for a whole one.
        QTest::newRow("no end") << good.chopped(4) << Status::Unreadable;
        QTest::newRow("more after the end") << good + "x" << Status::Unreadable;
        QTest::newRow("other file") << QByteArray("<html>\n") << Status::Unreadable;
        // The copy is needed because replace() changes the array it is called on, and the later
        // rows start from the undamaged bytes. 99 is more than what is left in the file.
        QTest::newRow("size too large") << QByteArray(good).replace(" 4\n", " 99\n")
                                        << Status::Unreadable;
        QTest::newRow("negative size") << QByteArray(good).replace(" 4\n", " -1\n")
                                       << Status::Unreadable;
        QTest::newRow("broken utf-8") << QByteArray(good).replace("A title", "A \xC3(itle")
                                      << Status::Unreadable;
        // Both entries are well formed by themselves, so the repeated name is the fault; taking
        // either would silently drop the other.
        QTest::newRow("a text named twice")
            << QByteArray(good).replace("text TxtTitle 7\nA title\n",
                                        "text TxtTitle 7\nA title\ntext TxtTitle 7\nB title\n")
            << Status::Unreadable;
        QTest::newRow("bad time") << QByteArray(good).replace("2026-12-13", "2026-13-13")
                                  << Status::Unreadable;
        // The number in the first line decides by itself: the rest is no valid format 1, yet the
        // answer is a newer format and not damage.
        QTest::newRow("newer format")
            << QByteArray("KOLABRIX RECOVERY 2\nwhatever comes next\n") << Status::NewerFormat;
        // Zero is not above 1, so it counts as damage and not as a newer format.
        QTest::newRow("format zero") << QByteArray(good).replace("RECOVERY 1", "RECOVERY 0")
                                     << Status::Unreadable;
    }

    void damageIsTold()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(WorkSnapshotRead::Status, status);
        QCOMPARE(readWorkSnapshot(bytes).status, status);
    }

    // A text beyond what Load takes in makes the snapshot over the limit, with the text named;
    // one at the limits is read.
    void textsBeyondLimitsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // Three lines, the longest of 10 characters, reach both line limits exactly. The breaks do
        // not count towards a line's length, and the 27 bytes in all stay below 40.
        QTest::newRow("at the limits") << QStringLiteral("0123456789\r\n0123456789\r\nabc") << QString();
        // The second line has 11 characters, one too many, and the reason counts lines from 1.
        QTest::newRow("line too long")
            << QStringLiteral("short\r\n01234567890") << QStringLiteral("line 2 of the text TxtLevels is longer than 10 characters");
        QTest::newRow("too many lines")
            << QStringLiteral("\n\n\n\n") << QStringLiteral("the text TxtLevels has more than 3 lines");
        // The single line of 41 characters breaks the line limit of 10 too, so the reason shows
        // that the size is checked first.
        QTest::newRow("too large")
            << QString(41, QLatin1Char('x')) << QStringLiteral("the text TxtLevels is larger than 40 bytes");
        // Each of the 21 characters takes two bytes in UTF-8, which makes 42: the size limit
        // counts bytes, not characters.
        QTest::newRow("too large in utf-8")
            << QString(21, QChar(0x00E9)) << QStringLiteral("the text TxtLevels is larger than 40 bytes");
    }

    void textsBeyondLimitsAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        // The limits are, in order, 40 bytes for a text, 3 lines, and 10 characters in a line.
        const WorkSnapshotRead read = readWorkSnapshot(workSnapshotBytes(sample(text)), TextLimits{40, 3, 10});
        QCOMPARE(read.status, reason.isEmpty() ? WorkSnapshotRead::Status::Read
                                               : WorkSnapshotRead::Status::OverLimit);
        QCOMPARE(read.reason, reason);
        if (reason.isEmpty())
            QCOMPARE(read.snapshot.fields.value(QStringLiteral("TxtLevels")), text);
    }

    // A giant line and a flood of empty lines under the level maker's own limits: refused at
    // once, without decoding the text.
    void hugeTextsAreRefusedQuickly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        // 16 MiB in one line is 256 times the 65,536 characters allowed.
        QTest::newRow("giant line") << QByteArray(16 * 1024 * 1024, 'x')
                                    << QStringLiteral("line 1 of the text TxtLevels is longer than 65,536 characters");
        QTest::newRow("empty lines") << QByteArray(20'000'000, '\n')
                                     << QStringLiteral("the text TxtLevels has more than 500,000 lines");
    }

    void hugeTextsAreRefusedQuickly()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const QByteArray bytes = workSnapshotBytes(sample(QString::fromLatin1(text)));
        // Started after the bytes are built, so that making the huge sample does not count towards
        // the time.
        QElapsedTimer timer;
        timer.start();
        const WorkSnapshotRead read = readWorkSnapshot(bytes, textLimit::scenarioFile);
        QCOMPARE(read.status, WorkSnapshotRead::Status::OverLimit);
        QCOMPARE(read.reason, reason);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    void folderFollowsXdgStateHome()
    {
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", "/some/state");
        QCOMPARE(recoveryFolder(), QStringLiteral("/some/state/kolabrix/recovery"));
        // A relative value is passed over and the default under the home folder is used, just as
        // when the variable is not set; otherwise the place would depend on the current folder.
        qputenv("XDG_STATE_HOME", "relative/state");
        QCOMPARE(recoveryFolder(), QDir::homePath() + QStringLiteral("/.local/state/kolabrix/recovery"));
        qunsetenv("XDG_STATE_HOME");
        QCOMPARE(recoveryFolder(), QDir::homePath() + QStringLiteral("/.local/state/kolabrix/recovery"));
        qputenv("XDG_STATE_HOME", saved);
    }

    void filesAreTheOwnersOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("state/kolabrix/recovery"));
        QString error;
        QVERIFY(makeRecoveryFolder(folder, &error));
        QCOMPARE(modeOf(folder), mode_t(0700));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // Called on a folder that is already there, it has to tighten the mode again and not
        // merely find that the folder exists.
        QVERIFY(makeRecoveryFolder(folder, &error));
        QCOMPARE(modeOf(folder), mode_t(0700));
        const QString path = QDir(folder).filePath(QStringLiteral("a.snapshot"));
        QVERIFY(writePrivateFile(path, "first", &error));
        ::chmod(QFile::encodeName(path).constData(), 0644);
        QVERIFY(writePrivateFile(path, "second", &error));
        // The second write does not take over the 0644 the old file had been given: the result is
        // private whatever stood there before.
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(readBytes(path), QByteArray("second"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("a.snapshot")});
    }

    // A full disk: the old snapshot stays whole, nothing half written is left, the reason is told.
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.snapshot"));
        QString error;
        QVERIFY(writePrivateFile(path, "old", &error));
        {
            // 4096 bytes cannot fit under the limit of 1024, while the old file was written before
            // the limit began.
            FileSizeLimit full(1024);
            QVERIFY(!writePrivateFile(path, QByteArray(4096, 'x'), &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.snapshot")});
        // Uses the regular file as if it were a folder, so neither a file nor a folder can be made
        // below it, and both calls must report that.
        const QString throughFile = path + QStringLiteral("/b.snapshot");
        QVERIFY(!writePrivateFile(throughFile, "x", &error));
        QVERIFY(!makeRecoveryFolder(path + QStringLiteral("/folder"), &error));
    }

    // A live instance's snapshot is never claimed; once its lock is let go, it is.
    void onlyDeadSlotsAreClaimed()
    {
        QTemporaryDir dir;
        const QString kind = QStringLiteral("ball-types");
        std::unique_ptr<RecoverySlot> live = RecoverySlot::claimNew(dir.path(), kind);
        QVERIFY(live);
        QString error;
        QVERIFY(writePrivateFile(live->snapshotPath(), "work", &error));
        // The slot held by this very process counts as live too, so an instance cannot claim its
        // own work as somebody's leftovers.
        QVERIFY(RecoverySlot::claimDead(dir.path(), kind).empty());
        // Copied while the slot is still there, since the next line destroys it.
        const QString path = live->snapshotPath();
        // Destroying the slot lets the lock go but leaves the snapshot, just what a later start
        // needs to find.
        live.reset();
        QVERIFY(QFile::exists(path));
        // A dead slot of another kind is not handed out, so one program does not pick up the work
        // of another.
        QVERIFY(RecoverySlot::claimDead(dir.path(), QStringLiteral("level-maker")).empty());
        std::vector<std::unique_ptr<RecoverySlot>> dead = RecoverySlot::claimDead(dir.path(), kind);
        QCOMPARE(dead.size(), std::size_t(1));
        QCOMPARE(dead.front()->snapshotPath(), path);
        // The lock lies beside the snapshot under the same name with another suffix. The path is
        // copied first because replace() works in place.
        QString lock = path;
        lock.replace(QStringLiteral(".snapshot"), QStringLiteral(".lock"));
        QCOMPARE(modeOf(lock), mode_t(0600));
        // Held by this claim, it is nobody else's to claim.
        QVERIFY(RecoverySlot::claimDead(dir.path(), kind).empty());
        // The snapshot goes while the claim is still held, so nobody else can claim it in between;
        // clearing the list then releases the slot.
        dead.front()->removeSnapshot();
        dead.clear();
        // Hidden files are listed as well, so the lock file too must be gone once the emptied slot
        // is released.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWorkSnapshot)
#include "test_work_snapshot.moc"
