/*
 * Tests the real dialogs: which file name they start with, how they are labelled, what Enter
 * answers and which extension Save adds. Choosing a file or showing a message blocks until the
 * dialog closes, so each test first starts a timer that fires inside the dialog's own event loop.
 * Its handler finds the active modal widget, reads or operates it and closes it, after which the
 * blocked call returns and the results are compared. The handlers refer to local variables of the
 * test, which stay alive because the call returns in the same function.
 */
#include "dialog_prompter.h"
#include "test_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kolabrix;

class TestDialogPrompter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The dialog's name filters are regular expressions, which Qt compiles to machine code that
    // memcheck cannot follow; the interpreter reads the same.
    void initTestCase() { qputenv("QT_ENABLE_REGEXP_JIT", "0"); }

    // The file dialog starts with the last name chosen only where that name is a regular file or
    // nothing yet: Qt would open anything else at that name to learn its type, and wait forever
    // on a named pipe.
    void preselectsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("preselected");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("nothing there yet") << "missing" << true;
        QTest::newRow("named pipe") << "pipe" << false;
        // The link's target decides, not the link itself, so a check that does not follow links
        // would fail this row and the next.
        QTest::newRow("link to a named pipe") << "link to pipe" << false;
        // A device that can be opened but never comes to an end, so reading it to learn its type
        // would not finish.
        QTest::newRow("link to /dev/zero") << "link to zero" << false;
        QTest::newRow("folder") << "folder" << false;
    }

    void preselectsOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, preselected);
        QTemporaryDir dir;
        const QString name = QStringLiteral("last.kxl");
        const QString path = dir.filePath(name);
        // Used only as the target in the row "link to pipe"; the link itself gets the name that is
        // offered to the dialog.
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        // The kind "missing" matches no branch, so nothing is created and the name stays free.
        if (kind == QLatin1String("file"))
            QVERIFY(testing::writeBytes(path, "L 1"));
        else if (kind == QLatin1String("pipe"))
            QVERIFY(testing::makePipe(path));
        else if (kind == QLatin1String("link to pipe"))
            QVERIFY(testing::makePipe(pipe) && QFile::link(pipe, path));
        else if (kind == QLatin1String("link to zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(name));

        QString shownName;
        // Set once the dialog was really there. Without it the rows that expect an empty name
        // would pass even if no dialog had opened.
        bool seen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // Null until the dialog is up; the handler then returns and the next tick looks again.
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // "fileNameEdit" is the object name Qt's own file dialog gives its name field, so the
            // test needs that dialog and not one drawn by the desktop.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                shownName = edit->text();
            seen = true;
            // Cancels the dialog, which ends the blocked call and makes it return no name.
            dialog->reject();
        });
        // Started before chooseFile, because nothing after that call runs while the dialog is
        // open.
        poll.start(10);
        DialogPrompter prompter;
        const std::optional<QString> chosen = prompter.chooseFile(
            Prompter::FileDialogStyle::Open, QStringLiteral("All Files (*.*)|*.*"), dir.path(), name);
        QVERIFY(seen);
        QVERIFY(!chosen);
        // Where the name is not preselected the field must be empty, not filled with a path or
        // another name.
        QCOMPARE(shownName, preselected ? name : QString());
    }

    // A dialog that picks a name, existing or new, says what it chooses: its title, and "Choose"
    // on the button that takes the name. The others keep Qt's own words.
    void dialogSaysWhatItChooses_data()
    {
        QTest::addColumn<Prompter::FileDialogStyle>("style");
        QTest::addColumn<QString>("accept");
        QTest::newRow("pick") << Prompter::FileDialogStyle::Pick << "Choose";
        // The ampersand marks the button's mnemonic letter and is part of the label that is
        // compared.
        QTest::newRow("open") << Prompter::FileDialogStyle::Open << "&Open";
        QTest::newRow("save") << Prompter::FileDialogStyle::Save << "&Save";
    }

    void dialogSaysWhatItChooses()
    {
        QFETCH(Prompter::FileDialogStyle, style);
        QFETCH(QString, accept);
        QTemporaryDir dir;
        QString title, button;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Title and label are copied out before reject, since the dialog is out of reach once
            // chooseFile has returned.
            title = dialog->windowTitle();
            button = dialog->labelText(QFileDialog::Accept);
            dialog->reject();
        });
        poll.start(10);
        DialogPrompter prompter;
        QVERIFY(!prompter.chooseFile(style, QStringLiteral("All Files (*.*)|*.*"), dir.path(),
                                     QString(), QStringLiteral("Choose Scenario File")));
        QCOMPARE(title, QStringLiteral("Choose Scenario File"));
        QCOMPARE(button, accept);
    }

    // Enter presses the box's default button: No, unless the question says Yes loses nothing.
    void enterAnswersTheDefault_data()
    {
        // Tells a call that leaves the last argument out from one that passes No; both must end in
        // the same answer.
        QTest::addColumn<bool>("given");
        QTest::addColumn<Prompter::Answer>("byDefault");
        QTest::newRow("not given") << false << Prompter::Answer::No;
        QTest::newRow("No") << true << Prompter::Answer::No;
        QTest::newRow("Yes") << true << Prompter::Answer::Yes;
    }

    void enterAnswersTheDefault()
    {
        QFETCH(bool, given);
        QFETCH(Prompter::Answer, byDefault);
        bool seen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Presses Enter once only: a later tick that still finds the box on its way out must
            // not send a second key.
            if (!box || seen)
                return;
            seen = true;
            // The key goes to the box and not to a button, so the box itself has to pick its
            // default one.
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start(10);
        DialogPrompter dialogs;
        // Default arguments are taken from the type the call is made through, not from the object.
        // Calling through the base class therefore tests the default that users of the interface
        // get.
        Prompter &prompter = dialogs;
        const QString text = QStringLiteral("Do you want to lose it?");
        // Two separate calls are needed, because an argument left out cannot be expressed as a
        // value from the table.
        const Prompter::Answer answer =
            given ? prompter.message(text, QString(), Prompter::Icon::Question,
                                     Prompter::Buttons::YesNo, byDefault)
                  : prompter.message(text, QString(), Prompter::Icon::Question,
                                     Prompter::Buttons::YesNo);
        QVERIFY(seen);
        QCOMPARE(answer, byDefault);
    }

    // A Save dialog adds the filter's extension to a name typed without one; a filter of every
    // file adds none.
    void saveAddsTheFiltersExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        // Descriptions and patterns alternate between bars, and the first pair, "*.kxbt", is the
        // one that supplies the extension here.
        const QString types = QStringLiteral("Ball Types (*.kxbt)|*.kxbt|All Files (*.*)|*.*");
        QTest::newRow("no extension") << types << "type" << "type.kxbt";
        QTest::newRow("its extension") << types << "type.kxbt" << "type.kxbt";
        // Any extension typed by the user counts, so "type.txt" does not become "type.txt.kxbt".
        QTest::newRow("another extension") << types << "type.txt" << "type.txt";
        QTest::newRow("every file") << "All Files (*.*)|*.*" << "type" << "type";
        // Patterns in one filter are separated by semicolons, and the first one gives the
        // extension: "a" becomes "a.kxl", not "a.kxlf".
        QTest::newRow("first of two patterns") << "Levels (*.kxl)|*.kxl;*.kxlf" << "a" << "a.kxl";
    }

    void saveAddsTheFiltersExtension()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        // A new, empty folder for each row, so no file of the chosen name exists and Save has no
        // reason to ask about overwriting.
        QTemporaryDir dir;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                                : nullptr;
            if (!name)
                return;
            // Sets the whole text instead of typing it, so a repeated tick starts from the same
            // name and does not append to it.
            name->setText(typed);
            // Enter in the name field accepts the dialog, as a user would. Here the dialog must
            // not be rejected, because the returned path is what is tested.
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start(10);
        DialogPrompter prompter;
        const std::optional<QString> path =
            prompter.chooseFile(Prompter::FileDialogStyle::Save, filter, dir.path(), QString());
        // Checked before the value is read, since reading an empty optional is undefined.
        QVERIFY(path);
        // The result is the full path in the folder the dialog was opened on, with the extension
        // already added.
        QCOMPARE(*path, dir.filePath(chosen));
    }
};

QTEST_MAIN(TestDialogPrompter)
#include "test_dialog_prompter.moc"
