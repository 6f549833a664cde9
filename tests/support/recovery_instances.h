#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kolabrix::testing {

// Recovery tests run the test program a second time as "another instance" of the window under
// test, type into it and kill it. The test program's main() calls childMode() first: when it
// names a mode, the program is such an instance and does what that mode says.

// The mode this process was started in by a ChildInstance, or the empty text.
QString childMode();
// Tells the test that started this instance that the instance is where the test wants it.
void reportReady();

// Waits, the event loop running, until `done` holds; false when `timeoutMs` passed first. The
// bound is generous: the waits must hold under valgrind and the sanitizers.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 120000);

// Types `text` into `widget` one key at a time, as a keyboard would, any character included;
// a line break (CR LF, CR or LF) is the Return key.
void typeText(QWidget *widget, const QString &text);

// Another instance of this test program, in `mode`, sharing this process's environment (its
// recovery folder included). It is killed with SIGKILL at the latest when this object goes.
class ChildInstance
{
public:
    explicit ChildInstance(const QString &mode);
    ~ChildInstance();
    ChildInstance(const ChildInstance &) = delete;
    ChildInstance &operator=(const ChildInstance &) = delete;

    // True once the instance reported ready; false when it ended or took too long first.
    bool waitReady();
    // Kills the instance as a crash or power cut would, and waits until it is gone.
    void kill();
    QString output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
};

// The recovery folder of this test run: a temporary folder set as XDG_STATE_HOME.
QString useTemporaryStateFolder();
// The names of the files in the recovery folder, sorted.
QStringList recoveryFiles();
// Empties the recovery folder.
void clearRecoveryFolder();

} // namespace kolabrix::testing
