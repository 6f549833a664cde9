#include "recovery_slot.h"

#include "paths.h"
#include "recovery_folder.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace kolabrix {

namespace {

const QString snapshotSuffix = QStringLiteral(".snapshot");
const QString lockSuffix = QStringLiteral(".lock");

// Every file name of the slots of `kind` ending in `suffix`, without the suffix, as full paths.
// Compared by hand rather than through a name filter: that would build a regular expression.
QStringList slotBases(const QString &folder, const QString &kind, const QString &suffix)
{
    const QString prefix = kind + QLatin1Char('-');
    QStringList bases;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.startsWith(prefix) && name.endsWith(suffix))
            bases.append(joinPath(folder, name.chopped(suffix.size())));
    }
    return bases;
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
    const QStringList snapshots = slotBases(folder, kind, snapshotSuffix);
    for (const QString &base : snapshots) {
        std::unique_ptr<RecoverySlot> slot(new RecoverySlot(base));
        if (slot->tryLock())
            dead.push_back(std::move(slot));
    }
    for (const QString &base : slotBases(folder, kind, lockSuffix)) {
        if (!snapshots.contains(base))
            RecoverySlot(base).tryLock(); // taken from a dead instance and let go: the file goes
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
