#pragma once

#include "guarded_read.h"
#include "work_snapshot.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

namespace kolabrix {

class RecoverySlot;

// Keeps a main window's unsaved work safe from a crash, a kill or a power cut, and offers it
// back at the next start. The window says what its work is (capture and restore); this decides
// when and where it is kept: while the window shows its unsaved marker, a snapshot follows a
// pause in typing (and continuous typing at intervals). The window thread only copies the
// texts; a worker thread writes them to this instance's file in the recovery folder. The file
// goes once the marker clears and when the keeper goes at a normal exit.
class WorkKeeper : public QObject
{
    Q_OBJECT

public:
    struct Program
    {
        QString kind; // part of the file names: "level-maker"
        QString name; // as the user knows it: "Kolabrix Level Maker"
        // What Load takes into the window: a snapshot with a text beyond it is not offered.
        TextLimits limits = textLimit::ballTypeFile;
    };
    using Capture = std::function<WorkFields()>;
    // Puts the work back and leaves the window marked unsaved.
    using Restore = std::function<void(const WorkFields &)>;

    // A snapshot follows this long after the last change, and at most this long after the first
    // change that is not yet kept, however fast the typing goes on.
    static constexpr int pauseMs = 2000;
    static constexpr int longestWaitMs = 10000;

    // Becomes a child of `window`; does nothing until start().
    WorkKeeper(QWidget *window, Program program, Capture capture, Restore restore);
    ~WorkKeeper() override;

    // Keeps the work from now on and, once the event loop runs (the window showing), offers
    // back the work of instances that did not close properly. With KOLABRIX_NO_RECOVERY=1 it
    // does neither.
    void start();
    bool isStarted() const { return m_started; }

    // This instance's snapshot file, or the empty text while it has none.
    QString snapshotPath() const;
    // The snapshot file holds the work as it is now: nothing is waiting to be written.
    bool isUpToDate() const;

public Q_SLOTS:
    // Connected to every change of the work; costs a time stamp.
    void workChanged();
    // What the timers do: copies the work and hands it to the writer, while the window is
    // marked unsaved (after the write under way, if there is one).
    void snapshotNow();
    // The session ends (a logout) with the work unsaved: it is written now, before the
    // windows close, and stays for the next start instead of going with the program.
    void keepForNextStart();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerRecovery();
    WorkSnapshotRead readDeadWork(const RecoverySlot &slot);
    void pauseElapsed();
    void discard();
    void written(const QString &error);
    void warnOnce(const QString &reason);
    bool ensureSlot();

    QPointer<QWidget> m_window;
    Program m_program;
    Capture m_capture;
    Restore m_restore;
    bool m_started = false;
    std::unique_ptr<RecoverySlot> m_slot;
    QThread m_thread;
    QObject *m_writer = nullptr; // lives in m_thread; the context of every write
    QTimer m_pause;
    QTimer m_longestWait;
    QElapsedTimer m_sinceChange;
    bool m_writing = false;
    bool m_due = false;    // a snapshot is wanted once the current write is done
    bool m_kept = false;   // the file holds the last snapshot written
    bool m_warned = false; // a failure was reported; the next is not, until a write succeeds
    bool m_keepAtExit = false;
};

} // namespace kolabrix
