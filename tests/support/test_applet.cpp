/*
 * Builds the test applet's jar by running the JDK's tools, and reads back what the applet
 * recorded. Errors travel as text: runTool() returns an empty string for success and a message
 * otherwise, and buildJar() passes on the first message it gets.
 */
#include "test_applet.h"

#include "test_files.h"

#include <QProcess>
#include <QStandardPaths>

namespace kolabrix::testing {

namespace {

constexpr int toolMilliseconds = 120'000;

QString runTool(const QString &name, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return name + QStringLiteral(" is needed: install openjdk-17-jdk");
    QProcess tool;
    // Merged so that the failure message below carries what the tool wrote to either channel.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(toolMilliseconds) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0)
        return name + QStringLiteral(" failed: ") + QString::fromLocal8Bit(tool.readAll());
    return {};
}

} // namespace

QString buildJar(const QStringList &sources, const QString &classFolder, const QString &jar,
                 const QString &appletSources)
{
    QStringList options{QStringLiteral("--release"), QStringLiteral("11"), QStringLiteral("-nowarn"),
                        QStringLiteral("-d"), classFolder};
    // javac takes module and folder as one argument, such as "java.desktop=/src/applet".
    if (!appletSources.isEmpty())
        options << QStringLiteral("--patch-module") << QStringLiteral("java.desktop=") + appletSources;
    const QString compiled = runTool(QStringLiteral("javac"), options + sources);
    if (!compiled.isEmpty())
        return compiled;
    // Packs everything in the class folder, including classes left there earlier. -C makes entry
    // paths start inside that folder, so packages sit at the jar's root.
    return runTool(QStringLiteral("jar"),
                   {QStringLiteral("cf"), jar, QStringLiteral("-C"), classFolder, QStringLiteral(".")});
}

QString testAppletSource()
{
    return fixturePath(QStringLiteral("play/Kolabrix.java"));
}

QStringList appletRecord(const QString &folder)
{
    return QString::fromUtf8(readBytes(folder + QStringLiteral("/host-record.txt")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace kolabrix::testing
