#include "work_keeper.h"

#include "guarded_read.h"
#include "private_folder.h"
#include "prompter.h"
#include "recovery_folder.h"
#include "recovery_question.h"
#include "recovery_slot.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace kolabrix {

namespace {

bool recoveryTurnedOff()
{
    return qEnvironmentVariable("KOLABRIX_NO_RECOVERY") == QLatin1String("1");
}

struct DeadWork
{
    std::unique_ptr<RecoverySlot> slot;
    WorkSnapshot snapshot;
};

} // namespace

WorkKeeper::WorkKeeper(QWidget *window, Program program, Capture capture, Restore restore)
    : QObject(window)
    , m_window(window)
    , m_program(std::move(program))
    , m_capture(std::move(capture))
    , m_restore(std::move(restore))
{
    m_pause.setSingleShot(true);
    m_longestWait.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &WorkKeeper::pauseElapsed);
    connect(&m_longestWait, &QTimer::timeout, this, &WorkKeeper::snapshotNow);
}

WorkKeeper::~WorkKeeper()
{
    // A write under way ends first; what was still queued is dropped with the thread's loop.
    m_thread.quit();
    m_thread.wait();
    delete m_writer;
    if (m_slot && !m_keepAtExit)
        m_slot->removeSnapshot();
}

void WorkKeeper::start()
{
    if (m_started || recoveryTurnedOff())
        return;
    m_started = true;
    m_writer = new QObject;
    m_writer->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("WorkKeeper"));
    m_thread.start(QThread::LowPriority);
    m_window->installEventFilter(this);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                &WorkKeeper::keepForNextStart);
    QTimer::singleShot(0, this, &WorkKeeper::offerRecovery);
    if (m_window->isWindowModified())
        workChanged();
}

QString WorkKeeper::snapshotPath() const
{
    return m_slot && m_kept ? m_slot->snapshotPath() : QString();
}

bool WorkKeeper::isUpToDate() const
{
    return m_kept && !m_writing && !m_due && !m_pause.isActive() && !m_longestWait.isActive();
}

void WorkKeeper::workChanged()
{
    if (!m_started)
        return;
    m_keepAtExit = false; // a logout that was cancelled: the work goes on as before
    m_sinceChange.start();
    if (!m_pause.isActive())
        m_pause.start(pauseMs);
    if (!m_longestWait.isActive())
        m_longestWait.start(longestWaitMs);
}

bool WorkKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::ModifiedChange) {
        if (m_window->isWindowModified())
            workChanged();
        else
            discard();
    }
    return QObject::eventFilter(watched, event);
}

// The pause timer runs from the first change on; rather than restarting it on each key, it
// waits out what is left of the pause since the latest one.
void WorkKeeper::pauseElapsed()
{
    const qint64 left = pauseMs - m_sinceChange.elapsed();
    if (left > 0)
        m_pause.start(int(left));
    else
        snapshotNow();
}

bool WorkKeeper::ensureSlot()
{
    if (m_slot)
        return true;
    const QString folder = recoveryFolder();
    QString error;
    if (!makeRecoveryFolder(folder, &error)) {
        warnOnce(error);
        return false;
    }
    m_slot = RecoverySlot::claimNew(folder, m_program.kind);
    if (!m_slot)
        warnOnce(QStringLiteral("its lock file cannot be made"));
    return m_slot != nullptr;
}

void WorkKeeper::snapshotNow()
{
    m_pause.stop();
    m_longestWait.stop();
    if (!m_window || !m_window->isWindowModified())
        return;
    if (m_writing) {
        m_due = true;
        return;
    }
    m_due = false;
    if (!ensureSlot())
        return;
    // Only the copies are made here: the texts are shared with the window until it changes
    // them, and the worker turns them into bytes.
    WorkSnapshot snapshot{m_program.kind, QDateTime::currentDateTimeUtc(), m_capture()};
    const QString path = m_slot->snapshotPath();
    const QString folder = recoveryFolder();
    m_writing = true;
    QMetaObject::invokeMethod(
        m_writer,
        [this, path, folder, snapshot = std::move(snapshot)]() mutable {
            QString error;
            const QByteArray bytes = workSnapshotBytes(snapshot);
            snapshot = WorkSnapshot(); // the window's texts are let go as soon as possible
            if (makeRecoveryFolder(folder, &error))
                writePrivateFile(path, bytes, &error);
            QMetaObject::invokeMethod(this, [this, error] { written(error); },
                                      Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// Written by the worker after whatever it still has to do, while the window waits: the session
// manager closes the windows right after this returns.
void WorkKeeper::keepForNextStart()
{
    if (!m_started || !m_window || !m_window->isWindowModified() || !ensureSlot())
        return;
    m_keepAtExit = true;
    const WorkSnapshot snapshot{m_program.kind, QDateTime::currentDateTimeUtc(), m_capture()};
    const QString path = m_slot->snapshotPath();
    QString error;
    QMetaObject::invokeMethod(
        m_writer, [&] { writePrivateFile(path, workSnapshotBytes(snapshot), &error); },
        Qt::BlockingQueuedConnection);
    m_kept = error.isEmpty();
}

void WorkKeeper::written(const QString &error)
{
    m_writing = false;
    if (error.isEmpty()) {
        m_kept = true;
        m_warned = false;
    } else {
        m_kept = false;
        warnOnce(error);
    }
    // Saved meanwhile: the file just written goes too.
    if (m_window && !m_window->isWindowModified())
        discard();
    else if (m_due)
        snapshotNow();
}

void WorkKeeper::discard()
{
    m_pause.stop();
    m_longestWait.stop();
    m_due = false;
    m_kept = false;
    if (!m_slot || m_writing)
        return; // written() comes back here once the write is done
    const QString path = m_slot->snapshotPath();
    const QString pending = pendingWritePath(path);
    QMetaObject::invokeMethod(
        m_writer,
        [path, pending] {
            QFile::remove(path);
            QFile::remove(pending);
        },
        Qt::QueuedConnection);
}

void WorkKeeper::warnOnce(const QString &reason)
{
    if (m_warned)
        return;
    m_warned = true;
    prompter().message(snapshotFailedMessage(m_program.name, recoveryFolder(), reason), QString(),
                       Prompter::Icon::Warning);
}

// Reads a dead instance's snapshot and says what is wrong with it when it cannot be offered:
// one that is unreadable or breaks Load's limits is moved aside, one of a newer format stays.
WorkSnapshotRead WorkKeeper::readDeadWork(const RecoverySlot &slot)
{
    const FileRead file = readFile(slot.snapshotPath(), readLimit::workSnapshot);
    WorkSnapshotRead read = file ? readWorkSnapshot(*file.bytes, m_program.limits) : WorkSnapshotRead();
    if (read.status == WorkSnapshotRead::Status::Read && read.snapshot.kind != m_program.kind)
        read.status = WorkSnapshotRead::Status::Unreadable;
    switch (read.status) {
    case WorkSnapshotRead::Status::Read:
        break;
    case WorkSnapshotRead::Status::NewerFormat:
        prompter().message(newerSnapshotMessage(m_program.name, slot.snapshotPath()), QString(),
                           Prompter::Icon::Information);
        break;
    case WorkSnapshotRead::Status::OverLimit:
        prompter().message(overLimitSnapshotMessage(slot.snapshotPath(), read.reason, slot.moveAside()),
                           QString(), Prompter::Icon::Warning);
        break;
    case WorkSnapshotRead::Status::Unreadable:
        prompter().message(unreadableSnapshotMessage(slot.snapshotPath(), slot.moveAside()), QString(),
                           Prompter::Icon::Warning);
        break;
    }
    return read;
}

void WorkKeeper::offerRecovery()
{
    if (!m_window)
        return;
    const QString folder = recoveryFolder();
    if (const QString distrust = folderDistrust(folder); !distrust.isEmpty()) {
        prompter().message(distrustedFolderMessage(folder, distrust), QString(), Prompter::Icon::Warning);
        return;
    }
    // Only the time of each is kept at first, so that one snapshot at most is in memory at a
    // time: the chosen one is read again just before it is offered.
    std::vector<DeadWork> offers;
    for (std::unique_ptr<RecoverySlot> &slot : RecoverySlot::claimDead(folder, m_program.kind)) {
        WorkSnapshotRead read = readDeadWork(*slot);
        if (read.status == WorkSnapshotRead::Status::Read)
            offers.push_back({std::move(slot), {read.snapshot.kind, read.snapshot.taken, {}}});
    }
    std::stable_sort(offers.begin(), offers.end(), [](const DeadWork &a, const DeadWork &b) {
        return a.snapshot.taken > b.snapshot.taken;
    });
    for (std::size_t i = 0; i < offers.size() && m_window; ++i) {
        WorkSnapshotRead read = readDeadWork(*offers[i].slot);
        if (read.status != WorkSnapshotRead::Status::Read)
            continue;
        offers[i].snapshot = std::move(read.snapshot);
        const int more = int(offers.size() - i - 1);
        // No deletes the snapshot, so here Yes is the answer that keeps the work.
        const Prompter::Answer answer =
            prompter().message(recoveryQuestion(m_program.name, offers[i].snapshot.taken, more),
                               recoveryQuestionTitle(), Prompter::Icon::Question,
                               Prompter::Buttons::YesNo, Prompter::Answer::Yes);
        if (answer == Prompter::Answer::Yes) {
            m_restore(offers[i].snapshot.fields);
            // The snapshot becomes this instance's own: it stays until this work is saved or
            // the program ends, so a second crash loses nothing either.
            discard();
            m_slot = std::move(offers[i].slot);
            m_kept = true;
            return;
        }
        offers[i].slot->removeSnapshot();
        offers[i].snapshot = WorkSnapshot();
    }
}

} // namespace kolabrix
