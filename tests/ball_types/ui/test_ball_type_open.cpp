/*
 * Drives the real ball type window through its buttons and keys, with a scripted prompter in place
 * of the dialogs. A test queues the files and answers it wants, clicks, and then looks at the log
 * of what was shown, the body text, the modified marker and the bytes on disk. Answers must be
 * queued before the click, because the dialogs are answered while it is handled. The script is
 * emptied and installed before each test and removed after it, so nothing carries over.
 */
#include "add_type_window.h"
#include "ball_type_block.h"
#include "field_text.h"
#include "guarded_read.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "type_window.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace kolabrix;
using namespace kolabrix::balltypes;

namespace {

const QString openQuestion = QStringLiteral(
    "Do you want to open another file without saving?\r\nNote:  All unsaved data will be lost");
const QString exitQuestion = QStringLiteral(
    "Do you want to exit this program without saving?\r\nNote:  All unsaved data will be lost");

QString fixturePath(const QString &name)
{
    // Gives a path rather than bytes, for the tests in which the window itself must open the file.
    // It depends on the environment variable being set for the test run.
    return qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/ball_types/") + name;
}

// The title as the window system shows it: "[*]" becomes "*" or nothing.
QString shownTitle(const FrmType &main)
{
    // The native window exists only once the widget has been shown or otherwise created, so a test
    // that compares titles must show the window first; until then this is empty.
    return main.windowHandle() ? main.windowHandle()->title() : QString();
}

} // namespace

class TestBallTypeOpen : public QObject
{
    Q_OBJECT

private:
    // Declared before the override that is built from it, so that it is destroyed after it.
    ScriptedPrompter m_script;
    std::optional<PrompterOverride> m_installed;

    // Queues the file first, since click() returns only when the dialogs have been dealt with. If
    // the question about unsaved text is answered No, the path stays in the queue unused.
    void open(FrmType &main, const QString &path)
    {
        m_script.files.enqueue(path);
        main.CmdOpen->click();
    }

    void saveAs(FrmType &main, const QString &path)
    {
        m_script.files.enqueue(path);
        main.CmdSave->click();
    }

    // Types at the end of the body, as the user would.
    static void typeAtEnd(FrmType &main, const QString &text)
    {
        // The cursor can be elsewhere after an open or an undo, and keys go in where it stands.
        main.TxtBody->moveCursor(QTextCursor::End);
        QTest::keyClicks(main.TxtBody, text);
    }

private Q_SLOTS:
    void init()
    {
        m_script.clear();
        // The override lasts exactly as long as this object, so it is made anew for each test and
        // dropped in cleanup, even after a failed check.
        m_installed.emplace(m_script);
    }

    void cleanup()
    {
        m_installed.reset();
    }

    void openStandsLeftOfSaveWithTheSameSize()
    {
        FrmType main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.CmdOpen->objectName(), QStringLiteral("CmdOpen"));
        // The ampersand only marks the access key, so it is taken out before the comparison.
        QCOMPARE(main.CmdOpen->text().remove(u'&'), QStringLiteral("Open"));
        QCOMPARE(main.CmdOpen->size(), main.CmdSave->size());
        QCOMPARE(main.CmdOpen->y(), main.CmdSave->y());
        // Strictly less, so the two buttons do not overlap even by a pixel.
        QVERIFY(main.CmdOpen->geometry().right() < main.CmdSave->x());
        QVERIFY(main.CmdSave->x() < main.CmdAbout->x());
    }

    // The marker follows the distance from the last saved state, not whether an edit ever
    // happened. The test walks through the undo history, first around the empty start and then
    // around the saved text, to show that saving moves that point.
    void markerFollowsEditsSavesAndUndo()
    {
        QTemporaryDir dir;
        FrmType main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(shownTitle(main), QStringLiteral("Kolabrix Ball Types"));

        // Letters typed in a row merge into one undo step, so the single undo below removes all
        // three.
        typeAtEnd(main, QStringLiteral("abc"));
        QVERIFY(main.isWindowModified());
        QCOMPARE(shownTitle(main), QStringLiteral("Kolabrix Ball Types*"));
        main.TxtBody->undo();
        QVERIFY(!main.isWindowModified());
        QCOMPARE(shownTitle(main), QStringLiteral("Kolabrix Ball Types"));
        main.TxtBody->redo();
        QVERIFY(main.isWindowModified());

        saveAs(main, dir.filePath(QStringLiteral("a.kxbt")));
        QVERIFY(!main.isWindowModified());
        // Saved, the title names the file.
        QCOMPARE(shownTitle(main), QStringLiteral("a.kxbt - Kolabrix Ball Types"));

        // Undo now leads away from the saved text, and back again clears the marker.
        main.TxtBody->undo();
        QVERIFY(main.isWindowModified());
        QCOMPARE(fieldText(main.TxtBody), QString());
        main.TxtBody->redo();
        QVERIFY(!main.isWindowModified());

        // The first click opens the window for adding a type, the second adds its block to the
        // body. The whole block must be one undo step, since a single undo has to bring back "abc"
        // and clear the marker.
        main.CmdAdd->click();
        main.addTypeWindow()->CmdAdd->click();
        QVERIFY(main.isWindowModified());
        main.TxtBody->undo();
        QVERIFY(!main.isWindowModified());
        QCOMPARE(fieldText(main.TxtBody), QStringLiteral("abc"));
    }

    void failedSaveKeepsTheMarker()
    {
        QTemporaryDir dir;
        FrmType main;
        typeAtEnd(main, QStringLiteral("x"));
        // The folder "missing" is not there, so the file cannot be created and one message says
        // so.
        saveAs(main, dir.filePath(QStringLiteral("missing/a.kxbt")));
        QCOMPARE(m_script.messages().size(), 1);
        QVERIFY(main.isWindowModified());
        // With no file queued, the scripted dialog acts as if the user had cancelled it.
        main.CmdSave->click(); // cancelled
        QVERIFY(main.isWindowModified());
    }

    // Open, then Save elsewhere: the bytes "Save" would have written for the file's body.
    void openThenSaveGivesTheSameBytes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("savedBack");
        for (const char *name : {"simple-default.kxbt", "extended-default.kxbt",
                                 "simple-then-extended.kxbt", "body-ending-in-crlf.kxbt",
                                 "empty-body.kxbt", "commas-and-breaks.kxbt"})
            QTest::newRow(name) << name << name;
        // The line ends of the opened file are not kept: both variants are saved with CR LF and so
        // equal the two-block file.
        QTest::newRow("LF only") << "lf-only.kxbt" << "simple-then-extended.kxbt";
        QTest::newRow("CR only") << "cr-only.kxbt" << "simple-then-extended.kxbt";
    }

    void openThenSaveGivesTheSameBytes()
    {
        QFETCH(QString, file);
        QFETCH(QString, savedBack);
        QTemporaryDir dir;
        FrmType main;
        open(main, fixturePath(file));
        // A fresh window has nothing unsaved, so neither a question nor an error may have
        // appeared.
        QVERIFY(m_script.messages().isEmpty());
        QVERIFY(!main.isWindowModified());
        const QString copy = dir.filePath(QStringLiteral("copy.kxbt"));
        saveAs(main, copy);
        QVERIFY(m_script.messages().isEmpty());
        QCOMPARE(testing::readBytes(copy), testing::fixture(QStringLiteral("ball_types/") + savedBack));

        // Exactly one dialog for each click, in the order open, save.
        const QList<ScriptedPrompter::Shown> dialogs = m_script.shown;
        QCOMPARE(dialogs.size(), 2);
        QCOMPARE(dialogs[0].kind, ScriptedPrompter::Kind::ChooseFile);
        QCOMPARE(dialogs[0].style, Prompter::FileDialogStyle::Open);
        QCOMPARE(dialogs[0].text, QStringLiteral("Kolabrix Ball Type Files (*.kxbt)|*.kxbt|All Files (*.*)|*.*"));
        // The save dialog starts at the opened file.
        QCOMPARE(dialogs[1].style, Prompter::FileDialogStyle::Save);
        QCOMPARE(dialogs[1].fileName, file);
        // Compared as QDir objects, so a different spelling of the same folder does not fail the
        // test.
        QCOMPARE(QDir(dialogs[1].folder), QFileInfo(fixturePath(file)).absoluteDir());
    }

    // Every character a file can hold survives the field: what was opened is saved back.
    void everyLatin1CharacterSurvivesTheField()
    {
        // All 254 byte values that do not end a line. The extra line with a blank between two
        // no-break spaces is there because the edit field's usual plain text call turns no-break
        // spaces into ordinary blanks, which would change the file without a word.
        QByteArray line;
        for (int value = 0; value < 256; ++value)
            if (value != '\r' && value != '\n')
                line.append(char(value));
        const QByteArray file = "<Kolabrix BallType File v1.2>\r\n<simple>\r\n" + line
                                + "\r\n\xa0 \xa0\r\n<eof>\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.kxbt"));
        QVERIFY(testing::writeBytes(path, file));
        FrmType main;
        open(main, path);
        QVERIFY(m_script.messages().isEmpty());
        // Saved over the file just opened, so the comparison covers the full way from disk to
        // field and back.
        saveAs(main, path);
        QCOMPARE(testing::readBytes(path), file);
    }

    void saveAfterSaveStartsWithTheSavedFile()
    {
        QTemporaryDir dir;
        FrmType main;
        saveAs(main, dir.filePath(QStringLiteral("first.kxbt")));
        saveAs(main, dir.filePath(QStringLiteral("second.kxbt")));
        // Before anything was opened or saved the dialog suggests a fixed name and no folder; the
        // second save then suggests the name and folder of the first.
        QCOMPARE(m_script.shown[0].fileName, QStringLiteral("type.kxbt"));
        QCOMPARE(m_script.shown[0].folder, QString());
        QCOMPARE(m_script.shown[1].fileName, QStringLiteral("first.kxbt"));
        QCOMPARE(QDir(m_script.shown[1].folder), QDir(dir.path()));
    }

    void openWithUnsavedChangesAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the text") << false;
        QTest::newRow("Yes opens") << true;
    }

    // The question must come before the file dialog, so that a No costs the user no choice of a
    // file. Both rows queue a file, but only the Yes row uses it.
    void openWithUnsavedChangesAsksFirst()
    {
        QFETCH(bool, yes);
        FrmType main;
        typeAtEnd(main, QStringLiteral("unsaved"));
        m_script.answers.enqueue(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        open(main, fixturePath(QStringLiteral("simple-default.kxbt")));

        const ScriptedPrompter::Shown question = m_script.shown.constFirst();
        QCOMPARE(question.kind, ScriptedPrompter::Kind::Message);
        QCOMPARE(question.text, openQuestion);
        QCOMPARE(question.title, QStringLiteral("Open?"));
        QCOMPARE(question.icon, Prompter::Icon::Question);
        QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(question.byDefault, Prompter::Answer::No);
        if (yes) {
            QCOMPARE(m_script.shown.size(), 2);
            // Eight characters are just the tag, enough to show that the new body replaced the
            // typed one.
            QCOMPARE(fieldText(main.TxtBody).left(8), QStringLiteral("<simple>"));
            QVERIFY(!main.isWindowModified());
        } else {
            QCOMPARE(m_script.shown.size(), 1); // no file dialog
            QCOMPARE(fieldText(main.TxtBody), QStringLiteral("unsaved"));
            QVERIFY(main.isWindowModified());
            main.TxtBody->undo();
            QVERIFY(!main.isWindowModified()); // the undo stack survived too
        }
    }

    void openWithNothingUnsavedAsksNothing()
    {
        FrmType main;
        // Typing and undoing leaves the window unmodified, so the open that follows shows only the
        // file dialog.
        typeAtEnd(main, QStringLiteral("x"));
        main.TxtBody->undo();
        open(main, fixturePath(QStringLiteral("extended-default.kxbt")));
        QCOMPARE(m_script.shown.size(), 1);
        QCOMPARE(m_script.shown[0].kind, ScriptedPrompter::Kind::ChooseFile);

        // An opened file is saved until edited, and undo cannot reach past the open.
        typeAtEnd(main, QStringLiteral("!"));
        QVERIFY(main.isWindowModified());
        main.TxtBody->undo();
        QVERIFY(!main.isWindowModified());
        QVERIFY(!main.TxtBody->document()->isUndoAvailable());
        // Builds the bytes that a save would write straight from the field, to show that the undo
        // really led back to the opened text.
        const FileFrame frame = ballTypeFileFrame();
        QCOMPARE(fieldBytes(main.TxtBody, frame.before, frame.after),
                 testing::fixture(QStringLiteral("ball_types/extended-default.kxbt")));
    }

    void cancelledOpenChangesNothing()
    {
        FrmType main;
        typeAtEnd(main, QStringLiteral("typed"));
        // The user agrees to lose the text but then picks no file, as none is queued. Agreement
        // alone must not clear the body or the marker: the text goes only when another file has
        // really been read.
        m_script.answers.enqueue(Prompter::Answer::Yes);
        main.CmdOpen->click();
        QCOMPARE(m_script.shown.size(), 2);
        QCOMPARE(fieldText(main.TxtBody), QStringLiteral("typed"));
        QVERIFY(main.isWindowModified());
    }

    void ctrlOOpens()
    {
        FrmType main;
        main.show();
        // A shortcut works only in the active window, so being exposed, which is enough for the
        // other tests, does not do here.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        m_script.files.enqueue(fixturePath(QStringLiteral("simple-default.kxbt")));
        QTest::keyClick(main.TxtBody, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_script.shown.size(), 1);
        QCOMPARE(fieldText(main.TxtBody).left(8), QStringLiteral("<simple>"));
    }

    // A refused file shows why and changes nothing: the body, the marker, nor the file the next
    // save starts with.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: the guarded read's own reason
        QTest::addColumn<bool>("unsaved");
        const QString header = QStringLiteral("\"<Kolabrix BallType File v1.2>\"");
        // The rows mix unsaved and saved text, because the two take different ways: with unsaved
        // text the question comes before the error, and the next save has no file name to start
        // from.
        QTest::newRow("no header") << "file" << QByteArray("<simple>\r\n<eof>\r\n")
                                   << "its first line is \"<simple>\", not " + header << true;
        QTest::newRow("wrong header")
            << "file" << QByteArray("<Kolabrix BallType File v1.0>\r\n<eof>\r\n")
            << "its first line is \"<Kolabrix BallType File v1.0>\", not " + header << false;
        QTest::newRow("no end line")
            << "file" << QByteArray("<Kolabrix BallType File v1.2>\r\n<simple>\r\n")
            << "no line after the first is \"<eof>\", the line that ends a ball type file" << true;
        QTest::newRow("empty file") << "file" << QByteArray()
                                    << "it is empty; a ball type file starts with the line " + header
                                    << false;
        QTest::newRow("directory") << "directory" << QByteArray() << QString() << true;
        QTest::newRow("named pipe") << "pipe" << QByteArray() << QString() << false;
        QTest::newRow("over the limit") << "big" << QByteArray() << QString() << true;
        // The line breaks come on top of the header and the end line. The file is well formed
        // apart from its length, so the line count is what gets it refused.
        QTest::newRow("more lines than the body may hold")
            << "file"
            << "<Kolabrix BallType File v1.2>\r\n" + QByteArray(readLimit::ballTypeLines, '\n')
                   + "<eof>\r\n"
            << "it has more than 500,000 lines" << true;
    }

    void refusedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QFETCH(bool, unsaved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("refused.kxbt"));
        if (kind == QLatin1String("file")) {
            QVERIFY(testing::writeBytes(path, bytes));
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("refused.kxbt")));
        } else if (kind == QLatin1String("pipe")) {
            QVERIFY(testing::makePipe(path));
        } else {
            // The start is a valid file, so the size alone is the cause for refusal.
            QFile big(path); // sparse: no disk space taken
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write(testing::fixture(QStringLiteral("ball_types/simple-default.kxbt"))) > 0);
            QVERIFY(big.resize(readLimit::ballTypeFile + 1));
        }
        if (reason.isEmpty())
            reason = readTextFile(path, textLimit::ballTypeFile).reason;
        QVERIFY(!reason.isEmpty());

        FrmType main;
        typeAtEnd(main, QStringLiteral("body"));
        // A real line break in the body, so that the later comparison also shows that the lines
        // were left as they were.
        QTest::keyClick(main.TxtBody, Qt::Key_Return);
        typeAtEnd(main, QStringLiteral("kept"));
        // This save clears the marker and makes saved.kxbt the current file, which the failed open
        // must not replace.
        if (!unsaved)
            saveAs(main, dir.filePath(QStringLiteral("saved.kxbt")));
        // Drops the log of the save above, so that the counts below cover only the open. The Yes
        // queued next is used only when the text is unsaved.
        m_script.clear();
        m_script.answers.enqueue(Prompter::Answer::Yes);
        open(main, path);

        const QList<ScriptedPrompter::Shown> boxes = m_script.messages();
        // Two boxes are the question and then the error; with saved text there is only the error.
        // The error is the last one in both cases.
        QCOMPARE(boxes.size(), unsaved ? 2 : 1);
        const ScriptedPrompter::Shown &box = boxes.constLast();
        QCOMPARE(box.title, QStringLiteral("IO Error"));
        QCOMPARE(box.icon, Prompter::Icon::Warning);
        QCOMPARE(box.buttons, Prompter::Buttons::Ok);
        QCOMPARE(box.text, "Error reading the file " + path + "\r\nThe file was not read: " + reason);
        QCOMPARE(fieldText(main.TxtBody), QStringLiteral("body\r\nkept"));
        // The window's marker and the document's own flag are checked separately, since a failed
        // open could change one without the other.
        QCOMPARE(main.isWindowModified(), unsaved);
        QCOMPARE(main.TxtBody->document()->isModified(), unsaved);

        m_script.clear();
        // No file is queued, so this save is cancelled, but the name it suggested is in the log.
        // That shows which file the window still holds as its current one.
        main.CmdSave->click();
        QCOMPARE(m_script.shown[0].fileName, unsaved ? QStringLiteral("type.kxbt") : QStringLiteral("saved.kxbt"));
    }

    // Exit and closing from the frame ask only while something is unsaved; No keeps everything.
    void leavingWithUnsavedChanges_data()
    {
        QTest::addColumn<bool>("viaExitButton");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Exit, Yes") << true << true;
        QTest::newRow("Exit, No") << true << false;
        QTest::newRow("close, Yes") << false << true;
        QTest::newRow("close, No") << false << false;
    }

    // Both ways out have to reach the same question, and the exit code of the event loop tells
    // whether the program ended: 0 when it was left, 42 when the timer had to stop it.
    void leavingWithUnsavedChanges()
    {
        QFETCH(bool, viaExitButton);
        QFETCH(bool, yes);
        FrmType main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        typeAtEnd(main, QStringLiteral("unsaved"));
        m_script.answers.enqueue(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        // Started from a timer, so that it happens inside the running event loop; a request to
        // quit made before exec() would be lost.
        if (viaExitButton)
            QTimer::singleShot(0, main.CmdExit, &QPushButton::click);
        else
            QTimer::singleShot(0, &main, &QWidget::close);
        // Still running after the answer No: this timer ends the loop instead.
        QTimer::singleShot(300, &main, [] { QCoreApplication::exit(42); });
        // With Yes the loop ends by itself well before the 300 milliseconds are up. With No the
        // window stays open and the timer supplies the 42.
        QCOMPARE(QCoreApplication::exec(), yes ? 0 : 42);

        const QList<ScriptedPrompter::Shown> boxes = m_script.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, exitQuestion);
        QCOMPARE(boxes[0].title, QStringLiteral("Exit?"));
        QCOMPARE(boxes[0].icon, Prompter::Icon::Question);
        QCOMPARE(boxes[0].buttons, Prompter::Buttons::YesNo);
        if (!yes) {
            // After a No the window, its marker and its text must all be as they were.
            QVERIFY(main.isVisible());
            QVERIFY(main.isWindowModified());
            QCOMPARE(fieldText(main.TxtBody), QStringLiteral("unsaved"));
        }
    }

    void leavingAfterOpenAsksNothing_data()
    {
        QTest::addColumn<bool>("viaExitButton");
        QTest::newRow("Exit") << true;
        QTest::newRow("close") << false;
    }

    void leavingAfterOpenAsksNothing()
    {
        QFETCH(bool, viaExitButton);
        FrmType main;
        main.show();
        // Text is typed first, so that the open has something to discard; the test then shows that
        // the old changes no longer count once the file is loaded.
        typeAtEnd(main, QStringLiteral("unsaved"));
        m_script.answers.enqueue(Prompter::Answer::Yes);
        open(main, fixturePath(QStringLiteral("simple-default.kxbt")));
        // Removes the question and the file dialog of the open from the log, so an empty log at
        // the end means that leaving asked nothing.
        m_script.clear();
        if (viaExitButton)
            QTimer::singleShot(0, main.CmdExit, &QPushButton::click);
        else
            QTimer::singleShot(0, &main, &QWidget::close);
        // Only a way out of a hang: if the program does not quit by itself, the loop ends after
        // five seconds with 1 and the comparison fails.
        QTimer::singleShot(5000, &main, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(m_script.shown.isEmpty());
    }
};

// Real widgets need a full QApplication, so this test cannot use the variant without a GUI that
// the core tests use.
QTEST_MAIN(TestBallTypeOpen)
#include "test_ball_type_open.moc"
