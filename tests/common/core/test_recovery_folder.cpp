/*
 * Runs the private folder and recovery slot functions on real files in a temporary folder and
 * judges them by modes, reasons told and what is left on disk. Small helpers set up the odd state:
 * a mode, an owner, a pipe, a lock held by hand. The tables name that state in words, and the test
 * under each table turns the words into files before it makes the call. The order matters there:
 * the state is complete before the call, and whatever the checks compare against is noted before
 * it too.
 */
#include "private_folder.h"
#include "recovery_folder.h"
#include "recovery_slot.h"
#include "test_files.h"
#include "user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kolabrix;
using namespace kolabrix::testing;

namespace {

const QString kind = QStringLiteral("level-maker");
// An account that owns nothing of the test's: what another user's files look like.
constexpr uid_t otherUser = 65534;

// Uses lstat, so for a link it tells of the link itself and not of what it points to. When the
// call fails the zeroed struct gives 0, which matches none of the modes expected here.
mode_t modeOf(const QString &path)
{
    struct stat status{};
    ::lstat(QFile::encodeName(path).constData(), &status);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100600 becomes 0600.
    return status.st_mode & 07777;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Changes owner and group of the path itself, without following a link. It fails without the right
// to give files away, so the rows that use it are marked as needing root.
bool giveAway(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), otherUser, otherUser) == 0;
}

// Builds a slot's file name by hand: id "dead" and suffix ".lock" give "level-maker-dead.lock".
// The form has to match what claimDead looks for, or the planted files would go unseen.
QString slotFile(const QString &folder, const QString &id, const QString &suffix)
{
    return QDir(folder).filePath(kind + QLatin1Char('-') + id + suffix);
}

// Sets the umask for as long as it lives.
class Umask
{
public:
    // umask() sets the new mask and returns the old one, so one call does both the change and the
    // saving.
    explicit Umask(mode_t mask) : m_saved(::umask(mask)) {}
    ~Umask() { ::umask(m_saved); }
    // A copy would put the saved mask back a second time, perhaps after someone else had changed
    // it.
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_saved;
};

} // namespace

// The recovery folder is trusted only when this user alone can change it and what it holds, is
// made private whatever the umask, and nothing in it (a pipe, a lock of unknown form, what a
// kill left) blocks or strands the work.
class TestRecoveryFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldersAreMadePrivateWhateverTheUmask()
    {
        QTemporaryDir dir;
        // With a mask of 0 nothing is taken away from the mode asked for, so a folder made with a
        // plain 0777 would really end up open to all.
        const Umask open(0);
        const QString folder = dir.filePath(QStringLiteral("state/kolabrix/recovery"));
        QVERIFY(makePrivateFolder(folder));
        // The parents made on the way are checked as well: a parent that others can write to would
        // let them swap the folder below it.
        for (const QString &made : {dir.filePath(QStringLiteral("state")),
                                    dir.filePath(QStringLiteral("state/kolabrix")), folder})
            QCOMPARE(modeOf(made), mode_t(0700));
        const QString recovery = dir.filePath(QStringLiteral("other/recovery"));
        QString error;
        QVERIFY2(makeRecoveryFolder(recovery, &error), qPrintable(error));
        QCOMPARE(modeOf(recovery), mode_t(0700));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("other"))), mode_t(0700));
    }

    // A link in the folder's place is refused and the folder it points to keeps its mode.
    void linkedFolderIsRefusedNotChanged()
    {
        QTemporaryDir dir;
        const QString documents = dir.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkdir(documents));
        // The mode is set outright because the one mkdir gives depends on the umask. It differs
        // from 0700, so a change made through the link would show.
        QVERIFY(setMode(documents, 0755));
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        // The first argument is the target and the second the link, so "recovery" points to
        // "Documents".
        QVERIFY(QFile::link(documents, folder));
        QString error;
        QVERIFY(!makeRecoveryFolder(folder, &error));
        QCOMPARE(error, QStringLiteral("it is a symbolic link"));
        QVERIFY(!makePrivateFolder(folder));
        QCOMPARE(modeOf(documents), mode_t(0755));
        QCOMPARE(folderDistrust(folder), QStringLiteral("it is a symbolic link"));
    }

    // Each row makes one change to a folder that was private a moment before. An empty reason
    // means the folder is still trusted.
    void distrust_data()
    {
        QTest::addColumn<QString>("change"); // what is done to a folder that holds a.snapshot
        QTest::addColumn<bool>("needsRoot");
        QTest::addColumn<QString>("reason");
        QTest::newRow("private") << QString() << false << QString();
        // Being read by others is no ground for distrust, as it lets nobody change anything;
        // makeRecoveryFolder takes the folder back to 0700.
        QTest::newRow("readable by others") << QStringLiteral("folder 0755") << false << QString();
        QTest::newRow("open to all") << QStringLiteral("folder 0777") << false
                                     << QStringLiteral("it can be changed by other users");
        QTest::newRow("group writable") << QStringLiteral("folder 0770") << false
                                        << QStringLiteral("it can be changed by other users");
        QTest::newRow("file writable by others")
            << QStringLiteral("file 0666") << false
            << QStringLiteral("a.snapshot in it can be changed by other users");
        // The reason speaks of the link itself, whoever owns the file it points to.
        QTest::newRow("link inside") << QStringLiteral("link") << false
                                     << QStringLiteral("b.snapshot in it is a symbolic link");
        QTest::newRow("folder of another user") << QStringLiteral("folder owner") << true
                                                << QStringLiteral("it belongs to another user");
        QTest::newRow("file of another user")
            << QStringLiteral("file owner") << true
            << QStringLiteral("a.snapshot in it belongs to another user");
    }

    void distrust()
    {
        QFETCH(QString, change);
        QFETCH(bool, needsRoot);
        QFETCH(QString, reason);
        // Skips just the current row, so the rows that need no root still run for an ordinary
        // user.
        if (needsRoot && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        QString error;
        QVERIFY(makeRecoveryFolder(folder, &error));
        const QString file = QDir(folder).filePath(QStringLiteral("a.snapshot"));
        QVERIFY(writePrivateFile(file, "work", &error));
        if (change == QLatin1String("folder 0755"))
            QVERIFY(setMode(folder, 0755));
        else if (change == QLatin1String("folder 0777"))
            QVERIFY(setMode(folder, 0777));
        else if (change == QLatin1String("folder 0770"))
            QVERIFY(setMode(folder, 0770));
        else if (change == QLatin1String("file 0666"))
            QVERIFY(setMode(file, 0666));
        else if (change == QLatin1String("link"))
            QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), QDir(folder).filePath(QStringLiteral("b.snapshot"))));
        else if (change == QLatin1String("folder owner"))
            QVERIFY(giveAway(folder));
        else if (change == QLatin1String("file owner"))
            QVERIFY(giveAway(file));
        // Read after the change and before makeRecoveryFolder, so that the last check can tell
        // whether a refused folder was touched.
        const mode_t mode = modeOf(folder);
        QCOMPARE(folderDistrust(folder), reason);
        // The two functions have to agree: making the folder succeeds exactly when no reason for
        // distrust is found, and otherwise hands on the same reason.
        QCOMPARE(makeRecoveryFolder(folder, &error), reason.isEmpty());
        if (reason.isEmpty()) {
            QCOMPARE(modeOf(folder), mode_t(0700));
        } else {
            QCOMPARE(error, reason);
            QCOMPARE(modeOf(folder), mode); // a folder not trusted is not changed either
        }
    }

    // A pipe where the write goes first never blocks the write (nor the exit that waits on it).
    void pendingPipeDoesNotBlockTheWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.snapshot"));
        // Opening a pipe for writing normally waits for a reader, and none comes here, so a plain
        // open would hang the test.
        QVERIFY(makePipe(pendingWritePath(path)));
        QString error;
        QVERIFY2(writePrivateFile(path, "work", &error), qPrintable(error));
        QCOMPARE(readBytes(path), QByteArray("work"));
        // Neither the pipe nor a pending file may stay behind once the write is done.
        QVERIFY(!QFile::exists(pendingWritePath(path)));
    }

    // What lies beside a dead instance's snapshot: the snapshot is claimed (or passed over when it
    // is no regular file) without blocking, and what a kill left goes.
    void oddFilesNeitherBlockNorStrand_data()
    {
        // The first three columns say what lies on disk for the id "dead", with an empty text for
        // nothing. The last says whether claimDead should hand that slot out.
        QTest::addColumn<QString>("lock");      // "", "pipe", "garbage", "held garbage"
        QTest::addColumn<QString>("snapshot");  // "file" or "pipe"
        QTest::addColumn<QString>("pending");   // "", "file" or "pipe"
        QTest::addColumn<bool>("claimed");
        QTest::newRow("pipe as lock") << QStringLiteral("pipe") << QStringLiteral("file") << QString() << true;
        QTest::newRow("unreadable lock") << QStringLiteral("garbage") << QStringLiteral("file") << QString() << true;
        // What counts is whether someone holds the lock, not what its file contains: the same
        // garbage without a holder is claimed in the row above.
        QTest::newRow("unreadable lock still held")
            << QStringLiteral("held garbage") << QStringLiteral("file") << QString() << false;
        QTest::newRow("pipe as snapshot") << QString() << QStringLiteral("pipe") << QString() << false;
        QTest::newRow("write cut short") << QString() << QStringLiteral("file") << QStringLiteral("file") << true;
        QTest::newRow("pipe left as the write")
            << QString() << QStringLiteral("file") << QStringLiteral("pipe") << true;
    }

    void oddFilesNeitherBlockNorStrand()
    {
        QFETCH(QString, lock);
        QFETCH(QString, snapshot);
        QFETCH(QString, pending);
        QFETCH(bool, claimed);
        QTemporaryDir dir;
        const QString snapshotPath = slotFile(dir.path(), QStringLiteral("dead"), QStringLiteral(".snapshot"));
        const QString lockPath = slotFile(dir.path(), QStringLiteral("dead"), QStringLiteral(".lock"));
        if (snapshot == QLatin1String("pipe"))
            QVERIFY(makePipe(snapshotPath));
        else
            QVERIFY(writeBytes(snapshotPath, "work"));
        // Stays -1 in the rows where nobody holds the lock, and then there is nothing to close.
        int holder = -1;
        if (lock == QLatin1String("pipe"))
            QVERIFY(makePipe(lockPath));
        else if (lock.endsWith(QLatin1String("garbage")))
            QVERIFY(writeBytes(lockPath, QByteArray(10000, '\x01')));
        if (lock == QLatin1String("held garbage")) {
            // An flock belongs to the open file and not to the process, so this descriptor shuts
            // out a later open in the same process, just as another running instance would.
            holder = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0);
        }
        if (pending == QLatin1String("pipe"))
            QVERIFY(makePipe(pendingWritePath(snapshotPath)));
        else if (pending == QLatin1String("file"))
            QVERIFY(writeBytes(pendingWritePath(snapshotPath), "half"));
        // A live instance's write under way stays.
        std::unique_ptr<RecoverySlot> live = RecoverySlot::claimNew(dir.path(), kind);
        QVERIFY(live);
        // The live slot gets a pending write but no snapshot, so the cleaning has to tell by the
        // slot's lock whose half-written file may go.
        QVERIFY(writeBytes(pendingWritePath(live->snapshotPath()), "being written"));

        std::vector<std::unique_ptr<RecoverySlot>> dead = RecoverySlot::claimDead(dir.path(), kind);
        // Closed before the checks, since a failing one returns from the function at once and
        // would leave the descriptor open.
        if (holder >= 0)
            ::close(holder);
        // The live slot is of the same kind and in the same folder, so a size of 2 would mean it
        // had been taken as well.
        QCOMPARE(dead.size(), std::size_t(claimed ? 1 : 0));
        if (claimed)
            QCOMPARE(dead.front()->snapshotPath(), snapshotPath);
        QVERIFY(!QFile::exists(pendingWritePath(snapshotPath)));
        QVERIFY(QFile::exists(pendingWritePath(live->snapshotPath())));
        // A claimed slot keeps its lock file while it is held, and a lock held elsewhere is left
        // alone. In the "pipe as snapshot" row neither is so, and no lock file may remain from the
        // attempt.
        QCOMPARE(QFileInfo::exists(lockPath), claimed || lock == QLatin1String("held garbage"));
    }
};

QTEST_GUILESS_MAIN(TestRecoveryFolder)
#include "test_recovery_folder.moc"
