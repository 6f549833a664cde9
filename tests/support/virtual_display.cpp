/*
 * Starts an Xvfb process in the constructor, reads the display number it prints on standard output
 * and turns it into the name that clients connect to. A failure throws nothing: it leaves the name
 * empty and puts the reason in the problem text, so a caller has to look at one of them before
 * use. The destructor ends the server through endProcess.
 */
#include "virtual_display.h"

#include <QDeadlineTimer>

namespace kolabrix::testing {

namespace {

// A busy machine under valgrind can take a while to start a server.
constexpr int startSeconds = 60;

} // namespace

VirtualDisplay::VirtualDisplay()
{
    // -displayfd: the server picks a free display and writes its number once it accepts clients.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x800x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(startSeconds * 1000)) {
        m_problem = QStringLiteral("Xvfb could not be started: ") + m_server.errorString();
        return;
    }
    const QDeadlineTimer deadline(startSeconds * 1000);
    QByteArray number;
    // Output can arrive in pieces, and only the newline shows that the number is whole: "9" may be
    // the start of "99\n", which becomes ":99" below. The short waits let the loop notice the
    // deadline or a server that has ended.
    while (!number.endsWith('\n') && !deadline.hasExpired()
           && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        m_problem = QStringLiteral("Xvfb named no display: ")
                    + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

VirtualDisplay::~VirtualDisplay()
{
    endProcess(m_server);
}

} // namespace kolabrix::testing
