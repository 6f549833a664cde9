/*
 * Runs each built program as a child process with one option and no display to connect to, then
 * looks for an expected line in its standard output. The rows supply the program, the option and
 * the line, which may hold one "*" as a wildcard. A run passes only if the program also exits
 * normally with code 0.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// --help and --version are answered before a program needs a display: over ssh or on a console,
// with the window system's platform chosen and no display to reach.
class TestHelpWithoutDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected"); // a line of the output
        const QString version = QStringLiteral(KOLABRIX_VERSION);
        QTest::newRow("config editor --version")
            << CONFIG_EDITOR << "--version" << "Kolabrix Config Editor 1.6b - For Kolabrix 1.5.x";
        QTest::newRow("level maker --version")
            << LEVEL_MAKER << "--version" << "Kolabrix Level Maker 1.3 - For Kolabrix 1.5.x";
        QTest::newRow("ball types --version")
            << BALL_TYPES << "--version" << "Kolabrix Ball Types 1.1 - For Kolabrix 1.5.x";
        QTest::newRow("level maker -v") << LEVEL_MAKER << "-v" << "kolabrix-level-maker " + version;
        QTest::newRow("config editor --help") << CONFIG_EDITOR << "--help" << "Usage: *[FOLDER]";
        QTest::newRow("level maker --help") << LEVEL_MAKER << "--help" << "Usage: *[SCENARIO]";
        QTest::newRow("ball types -h") << BALL_TYPES << "-h" << "Usage: *[FILE]";
    }

    void answersWithoutADisplay()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Set outright, since an inherited value such as "offscreen" would let a program start its
        // GUI without a display and hide the failure looked for.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {option});
        // False both when the program cannot be started and when it is still running after 60
        // seconds.
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(process.readAllStandardError()));
        // "*" stands for any text in the middle of the expected line.
        const QString start = expected.section(QLatin1Char('*'), 0, 0);
        // "Usage: *[FILE]" splits into the start "Usage: " and the end "[FILE]", so the program's
        // name between them is free. Without a "*" the whole line must match.
        const QString end = expected.contains(QLatin1Char('*'))
                                ? expected.section(QLatin1Char('*'), 1)
                                : QString();
        bool found = false;
        // Other lines may surround the expected one; a single match is enough.
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            found = found
                    || (expected.contains(QLatin1Char('*'))
                            ? line.startsWith(start) && line.endsWith(end)
                            : line == expected);
        }
        QVERIFY2(found, qPrintable(output));
    }
};

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestHelpWithoutDisplay)
#include "test_help_without_display.moc"
