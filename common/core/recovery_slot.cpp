#include "recovery_slot.h"

#include "paths.h"
#include "recovery_folder.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolabrix {

namespace {

const QString snapshotSuffix = QStringLiteral(".snapshot");
const QString lockSuffix = QStringLiteral(".lock");

// Every file name of the slots of `kind` ending in `suffix`, without the suffix, as full paths;
// with `regularOnly`, only those that are regular files (a pipe or device is passed over, never
// opened). Compared by hand rather than through a name filter: that would build a regular
// expression.
QStringList slotBases(const QString &folder, const QString &kind, const QString &suffix,
                      bool regularOnly)
{
    const QString prefix = kind + QLatin1Char('-');
    QStringList bases;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        const QString path = joinPath(folder, name);
        struct stat status{};
        if (regularOnly
            && (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)))
            continue;
        bases.append(path.chopped(suffix.size()));
    }
    return bases;
}

// The lock a running instance writes is a few short lines.
constexpr qint64 lockInfoLimit = 4096;

// A lock file that cannot be read as one (not a regular file, or not what a lock holds) would
// never count as stale, and its snapshot would never be offered: it goes, once no process holds
// it. Every lock is held with flock by the instance that made it; a pipe or device never is.
void clearUnreadableLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    if (::lstat(name.constData(), &status) != 0)
        return;
    if (!S_ISREG(status.st_mode)) {
        ::unlink(name.constData());
        return;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (status.st_size <= lockInfoLimit && QLockFile(path).getLockInfo(&pid, &host, &application))
        return; // QLockFile tells for itself whether its holder is alive
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.constData());
    ::close(fd);
}

} // namespace

RecoverySlot::RecoverySlot(QString base)
    : m_base(std::move(base))
    , m_lock(m_base + lockSuffix)
{
    // Only a dead process gives its lock up: never age, however long an instance runs.
    m_lock.setStaleLockTime(0);
}

RecoverySlot::~RecoverySlot() = default;

bool RecoverySlot::tryLock()
{
    clearUnreadableLock(m_base + lockSuffix);
    if (!m_lock.tryLock(0))
        return false;
    // It names this process and machine: for the owner's eyes only, like the snapshot.
    QFile::setPermissions(m_base + lockSuffix, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

std::unique_ptr<RecoverySlot> RecoverySlot::claimNew(const QString &folder, const QString &kind)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<RecoverySlot> slot(new RecoverySlot(joinPath(folder, kind + QLatin1Char('-') + id)));
    if (!slot->tryLock())
        return nullptr;
    return slot;
}

std::vector<std::unique_ptr<RecoverySlot>> RecoverySlot::claimDead(const QString &folder,
                                                                   const QString &kind)
{
    std::vector<std::unique_ptr<RecoverySlot>> dead;
    const QStringList snapshots = slotBases(folder, kind, snapshotSuffix, true);
    for (const QString &base : snapshots) {
        std::unique_ptr<RecoverySlot> slot(new RecoverySlot(base));
        if (slot->tryLock())
            dead.push_back(std::move(slot));
    }
    for (const QString &base : slotBases(folder, kind, lockSuffix, false)) {
        if (!snapshots.contains(base))
            RecoverySlot(base).tryLock(); // taken from a dead instance and let go: the file goes
    }
    // What a write cut short by a kill left: of a dead instance only, whatever kind of file.
    const QString pendingSuffix = pendingWritePath(snapshotSuffix);
    for (const QString &base : slotBases(folder, kind, pendingSuffix, false)) {
        const bool ours = std::any_of(dead.cbegin(), dead.cend(),
                                      [&](const auto &slot) { return slot->m_base == base; });
        if (ours || (!snapshots.contains(base) && RecoverySlot(base).tryLock()))
            QFile::remove(base + pendingSuffix);
    }
    return dead;
}

void RecoverySlot::removeSnapshot() const
{
    QFile::remove(snapshotPath());
    QFile::remove(pendingWritePath(snapshotPath()));
}

QString RecoverySlot::moveAside() const
{
    const QString aside = snapshotPath() + QStringLiteral(".bad");
    QFile::remove(aside);
    return QFile::rename(snapshotPath(), aside) ? aside : QString();
}

} // namespace kolabrix
