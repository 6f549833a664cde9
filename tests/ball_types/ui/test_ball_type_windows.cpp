/*
 * Drives the ball type editor's windows through button clicks and key presses, then checks widget
 * texts, the bytes written to disk and the dialogs that came up. Before each test a scripted
 * prompter takes the place of the real one: it answers the file chooser from a queue and records
 * what was shown. Tests that save queue a path first and click Save second, then compare the file
 * with a fixture. One test removes the scripted prompter to work Qt's own save dialog, and the
 * last two run the application's event loop to see it end.
 */
#include "about_window.h"
#include "add_type_window.h"
#include "fault_injection.h"
#include "field_text.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "type_window.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kolabrix;
using namespace kolabrix::balltypes;

namespace {

// Written to disk before each failing save and compared afterwards, so a save that truncates or
// replaces the old file before it fails is caught.
const QByteArray oldContents = "old ball types\r\n";

// Returns true only when all extended fields are enabled. A mixture counts as false, with a
// warning in the log as the only sign of it.
bool extendedFieldsEnabled(const FrmAddType *window)
{
    bool all = true;
    bool any = false;
    for (const QLineEdit *field : window->TxtExtended) {
        all = all && field->isEnabled();
        any = any || field->isEnabled();
    }
    // All enabled gives true and true, all disabled gives false and false. One disabled field
    // among enabled ones gives all = false and any = true, so only a mixture gets here.
    if (all != any)
        qWarning("extended fields disagree about being enabled");
    return all;
}

} // namespace

class TestBallTypeWindows : public QObject
{
    Q_OBJECT

private:
    // Declared before m_installed, which is built from it: members are destroyed in reverse order,
    // so the override goes first.
    ScriptedPrompter m_script;
    // Optional so that a test can end the override early, as the save dialog test does. The reset
    // in cleanup() then has nothing left to do.
    std::optional<PrompterOverride> m_installed;

    // Goes through the button as a user would, then asks the main window for the result. Repeated
    // calls give the same window while it is only hidden, but another one may come back after it
    // was closed.
    FrmAddType *openAddType(FrmType &main)
    {
        main.CmdAdd->click();
        return main.addTypeWindow();
    }

    // The path has to be queued before the click, because the whole save, file choice included,
    // runs inside click(). With nothing queued the choice counts as cancelled.
    void saveAs(FrmType &main, const QString &path)
    {
        m_script.files.enqueue(path);
        main.CmdSave->click();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so queued paths
    // and recorded dialogs don't carry over.
    void init()
    {
        m_script.clear();
        m_installed.emplace(m_script);
    }

    void cleanup()
    {
        m_installed.reset();
    }

    void startsEmptyWithNoSecondaryWindow()
    {
        FrmType main;
        // No file yet: the program's name alone.
        QCOMPARE(main.windowTitle(), QStringLiteral("Kolabrix Ball Types[*]"));
        QVERIFY(!main.isWindowModified());
        QVERIFY(main.TxtBody->toPlainText().isEmpty());
        QVERIFY(!main.addTypeWindow());
        QVERIFY(!main.about()->window());
        // The ampersand that marks a keyboard shortcut is removed first, so the check holds with
        // or without one.
        QCOMPARE(main.findChild<QPushButton *>(QStringLiteral("CmdSave"))->text().remove(u'&'),
                 QStringLiteral("Save"));
        QCOMPARE(main.TxtBody->accessibleName(), QStringLiteral("Body Text"));
    }

    void enablingRuleFollowsSimple()
    {
        FrmType main;
        FrmAddType *add = openAddType(main);
        QVERIFY(add && add->isVisible());
        QCOMPARE(add->windowTitle(), QStringLiteral("Add Ball Type"));
        QVERIFY(add->OptComplexity[0]->isChecked());
        QVERIFY(!extendedFieldsEnabled(add));
        QCOMPARE(add->TxtExtended[6]->text(), QStringLiteral("true"));

        QTest::mouseClick(add->OptComplexity[1], Qt::LeftButton);
        QVERIFY(extendedFieldsEnabled(add));
        add->TxtExtended[2]->setText(QStringLiteral("-9,+9"));
        QTest::mouseClick(add->OptComplexity[0], Qt::LeftButton);
        QVERIFY(!extendedFieldsEnabled(add));
        QCOMPARE(add->TxtExtended[2]->text(), QStringLiteral("-9,+9"));
        // Clicking the option that is already chosen must not toggle anything: the extended fields
        // stay disabled.
        QTest::mouseClick(add->OptComplexity[0], Qt::LeftButton);
        QVERIFY(!extendedFieldsEnabled(add));
        for (const QLineEdit *field : add->TxtSimple)
            QVERIFY(field->isEnabled());
    }

    void hideAndAddTypeKeepTextsAndOption()
    {
        FrmType main;
        FrmAddType *add = openAddType(main);
        add->OptComplexity[1]->click();
        add->TxtSimple[0]->setText(QStringLiteral("9,9"));
        // Keys are inserted at the cursor, so the "true!" expected below also relies on the cursor
        // standing at the end of the text.
        QTest::keyClicks(add->TxtExtended[6], QStringLiteral("!"));
        add->CmdHide->click();
        QVERIFY(!add->isVisible());
        QCOMPARE(openAddType(main), add);
        QVERIFY(add->isVisible());
        QVERIFY(add->OptComplexity[1]->isChecked());
        QVERIFY(extendedFieldsEnabled(add));
        QCOMPARE(add->TxtSimple[0]->text(), QStringLiteral("9,9"));
        QCOMPARE(add->TxtExtended[6]->text(), QStringLiteral("true!"));

        add->TxtSimple[3]->setText(QStringLiteral("7"));
        // Add Type is clicked here while the window is still visible, which must not reset its
        // fields either.
        QCOMPARE(openAddType(main), add);
        QCOMPARE(add->TxtSimple[3]->text(), QStringLiteral("7"));
        QCOMPARE(main.findChildren<FrmAddType *>().size(), 1);
    }

    void closingFromTheFrameGivesTheDefaultsBack()
    {
        FrmType main;
        FrmAddType *add = openAddType(main);
        add->OptComplexity[1]->click();
        add->TxtSimple[2]->setText(QStringLiteral("3"));
        add->close();
        // The window may go away only once events are processed, so this waits for it. The old
        // pointer must not be used after this, hence the new assignment below.
        QTRY_VERIFY(!main.addTypeWindow());
        add = openAddType(main);
        QVERIFY(add->OptComplexity[0]->isChecked());
        QVERIFY(!extendedFieldsEnabled(add));
        QCOMPARE(add->TxtSimple[2]->text(), QStringLiteral("1"));
    }

    // The same bytes as the golden files, reached through the windows and a real save.
    void addAndSaveWriteTheGoldenFile()
    {
        QTemporaryDir dir;
        FrmType main;
        FrmAddType *add = openAddType(main);
        // The first click adds a simple block and leaves the window open; the second, after the
        // option changes, adds an extended one. The fixture expects them in this order.
        add->CmdAdd->click();
        QVERIFY(add->isVisible());
        add->OptComplexity[1]->click();
        add->CmdAdd->click();
        const QString path = dir.filePath(QStringLiteral("type.kxbt"));
        saveAs(main, path);
        QCOMPARE(testing::readBytes(path), testing::fixture(QStringLiteral("ball_types/simple-then-extended.kxbt")));
        QVERIFY(m_script.messages().isEmpty());

        const ScriptedPrompter::Shown dialog = m_script.shown.constFirst();
        QCOMPARE(dialog.kind, ScriptedPrompter::Kind::ChooseFile);
        QCOMPARE(dialog.style, Prompter::FileDialogStyle::Save);
        QCOMPARE(dialog.text, QStringLiteral("Kolabrix Ball Type Files (*.kxbt)|*.kxbt|All Files (*.*)|*.*"));
        QCOMPARE(dialog.fileName, QStringLiteral("type.kxbt"));
        QCOMPARE(dialog.folder, QString());
    }

    // Qt's own save dialog, as the program shows it: it offers the name the other tools look
    // for, and a name typed without an extension gets ".kxbt".
    void saveDialogOffersANameAndAddsTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // An empty typed value leaves the dialog's name field untouched, so this row accepts the
        // suggested name.
        QTest::newRow("the name offered") << QString() << "type.kxbt";
        QTest::newRow("a name without extension") << "levels" << "levels.kxbt";
        QTest::newRow("a name with the extension") << "mine.kxbt" << "mine.kxbt";
        QTest::newRow("a name with another extension") << "mine.txt" << "mine.txt";
    }

    void saveDialogOffersANameAndAddsTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        m_installed.reset(); // the programs' own dialogs
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
        QTemporaryDir dir;
        FrmType main;
        QString offered;
        bool seen = false;
        // The click on Save blocks until the modal dialog closes. The timer has to be running
        // before it, and its ticks are handled in the dialog's own event loop.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                                : nullptr;
            // Ticks that come before the dialog is up, or after it was answered, do nothing.
            if (!name || seen)
                return;
            seen = true;
            offered = name->text();
            // Changing the folder before accepting makes the file land in the temporary folder,
            // where the listing below expects exactly one entry.
            dialog->setDirectory(dir.path());
            if (!typed.isEmpty())
                name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start(10);
        main.CmdSave->click();
        poll.stop();
        QVERIFY(seen);
        QCOMPARE(offered, QStringLiteral("type.kxbt"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(QFileInfo(main.documentPath()).fileName(), written);
    }

    void addAfterTheUserEndedTheBodyWithEnter()
    {
        QTemporaryDir dir;
        FrmType main;
        FrmAddType *add = openAddType(main);
        add->CmdAdd->click();
        // Moves to the end of the whole body first, so that Enter leaves an empty last line for
        // the second Add to deal with.
        QTest::keyClick(main.TxtBody, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(main.TxtBody, Qt::Key_Return);
        add->CmdAdd->click();
        const QString path = dir.filePath(QStringLiteral("type.kxbt"));
        saveAs(main, path);
        QCOMPARE(testing::readBytes(path), testing::fixture(QStringLiteral("ball_types/body-ending-in-crlf.kxbt")));
    }

    void saveReplacesAnExistingFileAndCanRepeat()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("type.kxbt"));
        // The old file is 5000 bytes long, so leftovers of it would show up in the comparison if
        // the save only overwrote its beginning.
        QVERIFY(testing::writeBytes(path, QByteArray(5000, 'x')));
        FrmType main;
        saveAs(main, path);
        saveAs(main, path);
        QCOMPARE(testing::readBytes(path), testing::fixture(QStringLiteral("ball_types/empty-body.kxbt")));
        QVERIFY(m_script.messages().isEmpty());
    }

    void cancelledSaveWritesAndShowsNothing()
    {
        QTemporaryDir dir;
        FrmType main;
        openAddType(main)->CmdAdd->click();
        const QString before = fieldText(main.TxtBody);
        main.CmdSave->click();
        // The one entry is the file chooser itself, which messages() leaves out.
        QCOMPARE(m_script.shown.size(), 1);
        QVERIFY(m_script.messages().isEmpty());
        QCOMPARE(fieldText(main.TxtBody), before);
    }

    // Each failure shows the one error box, and whatever was on disk stays as it was.
    void failedSaves_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("bodyLength");
        QTest::newRow("folder that does not exist") << "missing/type.kxbt" << false << 20000;
        QTest::newRow("a directory") << "folder" << false << 20000;
        QTest::newRow("path through a file") << "old.kxbt/type.kxbt" << false << 20000;
        QTest::newRow("a device") << "/dev/null" << false << 20000;
        // Both bodies exceed the 1024-byte limit set in the test. The one of 20000 characters can
        // fail while it is being written, the one of 2000 only when buffered data is flushed at
        // the end.
        QTest::newRow("full disk, big body") << "old.kxbt" << true << 20000;
        QTest::newRow("full disk, body held until the commit") << "old.kxbt" << true << 2000;
    }

    void failedSaves()
    {
        QFETCH(QString, target);
        QFETCH(bool, fullDisk);
        QFETCH(int, bodyLength);
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.kxbt"));
        QVERIFY(testing::writeBytes(old, oldContents));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        FrmType main;
        setFieldText(main.TxtBody, QString(bodyLength, QLatin1Char('b')));
        {
            // The limit applies only to the full disk rows, and the inner scope lifts it before
            // the checks start.
            std::optional<testing::FileSizeLimit> limit;
            if (fullDisk)
                limit.emplace(1024);
            // A target that starts with a slash is used as it stands; the others are placed in the
            // temporary folder.
            saveAs(main, target.startsWith(QLatin1Char('/')) ? target : dir.filePath(target));
        }
        const QList<ScriptedPrompter::Shown> boxes = m_script.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Error writing to the file"));
        QCOMPARE(boxes[0].title, QStringLiteral("IO Error"));
        QCOMPARE(boxes[0].icon, Prompter::Icon::Warning);
        QCOMPARE(boxes[0].buttons, Prompter::Buttons::Ok);
        QCOMPARE(testing::readBytes(old), oldContents);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        // The exact listing also shows that no temporary file stayed behind and that the "missing"
        // folder was not created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"folder", "old.kxbt"}));
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists());
        QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
        // The document counts its final paragraph separator too, so a body of 2000 characters
        // gives 2001.
        QCOMPARE(main.TxtBody->document()->characterCount(), bodyLength + 1);
    }

    void aboutShowsTheBallTypesTexts()
    {
        FrmType main;
        main.CmdAbout->click();
        AboutWindow *about = main.about()->window();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->objectName(), QStringLiteral("FrmAboutTypes"));
        QCOMPARE(about->ValueDate->text(), QString());
    }

    // The Add Ball Type and About windows belong to the main window: closing it from its frame
    // ends the program with them.
    void closingTheMainWindowEndsTheProgram()
    {
        FrmType main;
        main.show();
        main.CmdAdd->click();
        main.CmdAbout->click();
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // A zero timer fires only once the event loop started by exec() is running, so the close
        // happens inside it.
        QTimer::singleShot(0, &main, &QWidget::close);
        // Only ends a loop that hangs; under valgrind on a busy machine the close can take seconds.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        // Code 0 means the program quit by itself, since the timeout above would make it 1.
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(lastClosed.count(), 1);
        QVERIFY(m_script.shown.isEmpty());
    }

    // A saved body leaves nothing to ask about.
    void exitAfterSaveEndsAtOnceWithoutAQuestion()
    {
        QTemporaryDir dir;
        FrmType main;
        main.show();
        openAddType(main)->CmdAdd->click();
        saveAs(main, dir.filePath(QStringLiteral("type.kxbt")));
        // Drops the record of the file chooser used by the save, so that whatever is in the list
        // at the end came from the exit.
        m_script.clear();
        QTimer::singleShot(0, main.CmdExit, &QPushButton::click);
        // Only ends a loop that hangs; under valgrind on a busy machine the close can take seconds.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(m_script.shown.isEmpty());
    }
};

// Creates the QApplication the widgets need and runs the test slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestBallTypeWindows)
#include "test_ball_type_windows.moc"
