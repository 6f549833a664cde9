/*
 * Saves from the ball type editor under file system faults and with characters outside Latin-1,
 * then compares the boxes, the files and the texts of both windows. Session makes a temporary
 * folder, an earlier file and the windows anew for a run, so no state passes from one data row to
 * the next. A test sets up its row, takes a snapshot of the texts, calls saveAs and compares. The
 * order matters: a snapshot taken before the set-up would count the test's own changes as the
 * editor's.
 */
#include "faults.h"

#include "add_type_window.h"
#include "fault_checks.h"
#include "field_text.h"
#include "test_files.h"
#include "type_window.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::balltypes;
using namespace kolabrix::faults;

namespace {

const QByteArray earlierFile = "<Kolabrix BallType File v1.2>\r\n<simple>\r\n<eof>\r\n";

// One ball type editor with a body text and its Add Ball Type window made, in Extended.
struct Session
{
    Session()
        : override(script)
    {
        QDir(dir.path()).mkpath(QStringLiteral("types"));
        testing::writeBytes(earlier, earlierFile);
        setFieldText(window.TxtBody, QStringLiteral("<simple>\r\n1\r\n2\r\n3,4,5,6,7"));
        // This click has to come before any use of addTypeWindow(), whose result is used below
        // without a null check.
        window.CmdAdd->click();
        window.addTypeWindow()->OptComplexity[1]->click();
        window.addTypeWindow()->TxtSimple[0]->setText(QStringLiteral("900,800"));
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    void saveAs(const QString &file)
    {
        // The click runs the whole save before it returns, so the file name must already be queued
        // when the editor asks for it.
        script.files.enqueue(file);
        window.CmdSave->click();
    }

    QTemporaryDir dir;
    const QString earlier = dir.filePath(QStringLiteral("types/old.kxbt"));
    ScriptedPrompter script;
    // Declared after script, which it is built from, and before window, so the window is destroyed
    // first and is never without the scripted prompter.
    PrompterOverride override;
    FrmType window;
};

} // namespace

class FaultsBallTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "Save" under the faults its own tests leave out: the one error box, the earlier file, the
    // folder and both windows' texts as they were.
    void saveKeepsEverything_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("folder deleted while the program runs") << "deleted";
        QTest::newRow("read-only earlier file") << "read-only";
    }

    void saveKeepsEverything()
    {
        QFETCH(QString, fault);
        if (fault == QLatin1String("read-only") && runningAsRoot())
            QSKIP("running as root, which writes a file whatever its permissions");
        Session s;
        QString target = s.path(QStringLiteral("types/pipe.kxbt"));
        if (fault == QLatin1String("read-only")) {
            target = s.earlier;
            QVERIFY(makeReadOnly(target));
        } else if (fault == QLatin1String("pipe")) {
            QVERIFY(kolabrix::testing::makePipe(target));
        } else {
            target = s.earlier;
            // This save succeeds without a box, so the editor has already written to the path once
            // when the folder goes, and the only box compared below comes from the second save.
            s.saveAs(target);
            QVERIFY(s.script.messages().isEmpty());
            QVERIFY(QDir(s.path(QStringLiteral("types"))).removeRecursively());
        }
        const QMap<QString, QString> before = windowTexts(&s.window);
        const QStringList entries = folderEntries(s.dir.path());
        s.saveAs(target);

        QCOMPARE(shownBoxes(s.script), describe({{QStringLiteral("Error writing to the file"),
                                                  QStringLiteral("IO Error"),
                                                  Prompter::Icon::Warning}}));
        QCOMPARE(windowTexts(&s.window), before);
        QCOMPARE(folderEntries(s.dir.path()), entries);
        // The folder listing holds names only, so a pipe replaced by an ordinary file of the same
        // name would pass it; the type of the entry is checked separately.
        if (fault == QLatin1String("pipe"))
            QVERIFY(isPipe(target));
        if (fault != QLatin1String("deleted"))
            QCOMPARE(testing::readBytes(s.earlier), earlierFile);
    }

    // A character outside Latin-1 in any kind of field reaches the ball type file as one '?' a
    // character, also one beyond the basic plane; the field keeps what was typed.
    void outsideLatin1_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray typed = outsideLatin1Bytes();
        QTest::newRow("fixed-pitch list field")
            << "TxtSimple(0)" << "<extended>\r\n" + typed + "\r\n";
        QTest::newRow("narrow size field") << "TxtSimple(2)" << "\r\n" + typed + ",";
        QTest::newRow("extended field") << "TxtExtended(6)" << " " + typed + "\r\n<eof>\r\n";
        QTest::newRow("body text") << "TxtBody" << "3,4,5,6,7" + typed + "\r\n<eof>\r\n";
    }

    void outsideLatin1()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, expected);
        Session s;
        if (field == QLatin1String("TxtBody")) {
            // The insertion goes to the cursor, and the expected bytes have the typed text
            // straight after "3,4,5,6,7", the last line that Session put in the body.
            s.window.TxtBody->moveCursor(QTextCursor::End);
            s.window.TxtBody->insertPlainText(outsideLatin1Text());
        } else {
            auto *edit = s.window.addTypeWindow()->findChild<QLineEdit *>(field);
            edit->clear();
            edit->insert(outsideLatin1Text());
            s.window.addTypeWindow()->CmdAdd->click();
        }
        const QMap<QString, QString> before = windowTexts(&s.window);
        const QString file = s.path(QStringLiteral("out.kxbt"));
        s.saveAs(file);

        const QByteArray bytes = testing::readBytes(file);
        QVERIFY2(bytes.contains(expected), bytes.constData());
        // Three characters were typed and each gives one '?'. A surrogate pair written as two
        // would make the count four.
        QCOMPARE(bytes.count('?'), 3);
        QCOMPARE(windowTexts(&s.window), before);
        QVERIFY(s.script.messages().isEmpty());
    }
};

namespace kolabrix::faults {

int runBallTypesFaults(int argc, char **argv)
{
    FaultsBallTypes tests;
    return QTest::qExec(&tests, argc, argv);
}

} // namespace kolabrix::faults

#include "faults_ball_types.moc"
