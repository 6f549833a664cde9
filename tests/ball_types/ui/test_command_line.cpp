/*
 * Runs one data-driven test that hands a path to the window's openFile and then looks at the body
 * and at the messages the prompter caught. Each row names a file and a reason. An empty reason
 * expects a loaded, unmodified body and no message; any other expects exactly one error and an
 * empty body.
 */
#include "field_text.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "type_window.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::balltypes;

// A ball type file named on the command line opens as "Open" does, with its reason when not.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileArgument_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason"); // empty: opens
        QTest::newRow("a ball type file") << "types.kxbt" << "";
        QTest::newRow("missing") << "nowhere.kxbt" << "The file was not read: ";
        QTest::newRow("a folder") << "folder.kxbt" << "The file was not read: ";
        QTest::newRow("a pipe") << "pipe.kxbt" << "The file was not read: ";
    }

    void fileArgument()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(testing::writeBytes(dir.filePath("types.kxbt"),
                                    testing::fixture("ball_types/simple-default.kxbt")));
        // The folder and the pipe carry the same extension as the good file, so these rows fail by
        // the kind of file and not by its name.
        QVERIFY(QDir(dir.path()).mkdir("folder.kxbt"));
        QVERIFY(testing::makePipe(dir.filePath("pipe.kxbt")));
        ScriptedPrompter script;
        // Set up before the window and, as locals go in reverse order, taken down after it.
        PrompterOverride override(script);
        FrmType window;
        window.show();
        window.openFile(dir.filePath(file));
        if (reason.isEmpty()) {
            QVERIFY(script.shown.isEmpty());
            QVERIFY(fieldText(window.TxtBody).startsWith("<simple>"));
            QVERIFY(!window.isWindowModified());
            return;
        }
        // Compared first because first() needs a list that is not empty.
        QCOMPARE(script.shown.size(), 1);
        QCOMPARE(script.shown.first().title, QStringLiteral("IO Error"));
        QVERIFY2(script.shown.first().text.startsWith("Error reading the file " + dir.filePath(file) + "\r\n" + reason),
                 qPrintable(script.shown.first().text));
        QVERIFY(fieldText(window.TxtBody).isEmpty());
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
