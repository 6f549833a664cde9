#pragma once

#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

namespace kolabrix {

// One running instance's place in the recovery folder: its snapshot file, and beside it a lock
// file held for as long as the instance runs, so that a live instance's snapshot is never taken
// for the leftover of a dead one.
class RecoverySlot
{
public:
    // A new place for this instance of `kind`, its lock taken; null when the lock file cannot
    // be made.
    static std::unique_ptr<RecoverySlot> claimNew(const QString &folder, const QString &kind);
    // The snapshots of `kind` whose instance is gone, each now locked by this instance so that
    // no other starting instance offers it too. Lock files left without a snapshot are removed.
    static std::vector<std::unique_ptr<RecoverySlot>> claimDead(const QString &folder,
                                                                const QString &kind);

    // Lets the lock go; its file goes with it. The snapshot stays.
    ~RecoverySlot();
    RecoverySlot(const RecoverySlot &) = delete;
    RecoverySlot &operator=(const RecoverySlot &) = delete;

    QString snapshotPath() const { return m_base + QStringLiteral(".snapshot"); }
    // Deletes the snapshot and what an interrupted write left of it.
    void removeSnapshot() const;
    // Moves an unreadable snapshot out of the way, to its name with ".bad" added; the new name,
    // or nothing when it could not be moved.
    QString moveAside() const;

private:
    explicit RecoverySlot(QString base);
    bool tryLock();

    QString m_base;
    QLockFile m_lock;
};

} // namespace kolabrix
