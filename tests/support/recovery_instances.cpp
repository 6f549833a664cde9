/*
 * Lets a recovery test start its own program again, wait until that instance has reached a chosen
 * state, and kill it. The mode travels to the child in an environment variable, and the child
 * answers with a fixed line on standard output, which waitReady() looks for. The remaining
 * functions send key events to a widget and manage the recovery folder that parent and child share
 * through the environment.
 */
#include "recovery_instances.h"

#include "recovery_folder.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <cstdio>

namespace kolabrix::testing {

namespace {

const char *const modeVariable = "KOLABRIX_TEST_INSTANCE";
const QByteArray readyLine = "instance ready\n";
constexpr int startMs = 120000;

void sendKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

QString childMode()
{
    return qEnvironmentVariable(modeVariable);
}

void reportReady()
{
    std::fputs(readyLine.constData(), stdout);
    // Output to a pipe is buffered, so without the flush the line could stay in the instance while
    // the test waits for it.
    std::fflush(stdout);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit == u'\r' || unit == u'\n') {
            // Skips the LF of a CR LF pair, so "a\r\nb" gives three keys: a, Return, b.
            if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            sendKey(widget, Qt::Key_Return, QStringLiteral("\r"));
        } else if (unit.isHighSurrogate() && i + 1 < text.size()) {
            // Both halves of a surrogate pair go into one event, as half a pair is not a
            // character.
            sendKey(widget, Qt::Key_unknown, text.sliced(i, 2));
            ++i;
        } else {
            sendKey(widget, Qt::Key_unknown, QString(unit));
        }
    }
}

ChildInstance::ChildInstance(const QString &mode)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(modeVariable), mode);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {});
}

ChildInstance::~ChildInstance()
{
    kill();
}

bool ChildInstance::waitReady()
{
    if (!m_process.waitForStarted(startMs))
        return false;
    // The line may arrive in pieces, so the output is collected and searched as a whole. The time
    // limit applies to each wait for more output, not to the sum.
    while (!m_output.contains(QString::fromLatin1(readyLine))) {
        if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(startMs))
            return false;
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
    }
    return true;
}

void ChildInstance::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    // Reaped, so that its process id is free and its lock shows as left by a dead process.
    m_process.waitForFinished(startMs);
}

QString useTemporaryStateFolder()
{
    // Static, so the folder lasts until the process ends and repeated calls share it. Call this
    // before creating a ChildInstance, which copies the environment when constructed.
    static QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    return recoveryFolder();
}

QStringList recoveryFiles()
{
    return QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void clearRecoveryFolder()
{
    QDir folder(recoveryFolder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

} // namespace kolabrix::testing
