#pragma once

#include <QProcess>
#include <QString>

namespace kolabrix::testing {

// An X server of its own (Xvfb, 1280 x 800) for programs a test starts that need a display,
// such as a Java window. Ends with the object.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", or empty when the server could not be started (then `problem` says why).
    QString name() const { return m_name; }
    QString problem() const { return m_problem; }

private:
    QProcess m_server;
    QString m_name;
    QString m_problem;
};

// Ends a helper process (the display server, its window manager): asked first, then killed.
void endProcess(QProcess &process);

} // namespace kolabrix::testing
