/*
 * Drives the editor's main window through its buttons and fields and checks the files it writes,
 * the boxes it shows and the state it keeps. Except for startsWithDefaults(), the tests build a
 * Session, whose scripted prompter takes the place of message boxes and file dialogs. A test
 * queues files or answers, clicks, and then reads what was shown. Replies are used up in the order
 * of the boxes, so they must be queued in that order. Size limits are set after the old files are
 * written and lifted before the results are read. The last two tests run a real event loop until
 * the program ends.
 */
#include "about_window.h"
#include "fault_injection.h"
#include "field_text.h"
#include "kolabrix_window.h"
#include "scripted_prompter.h"
#include "settings_record.h"
#include "test_files.h"
#include "weapon_settings_window.h"
#include "working_directory.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kolabrix;
using namespace kolabrix::config;

using Shown = ScriptedPrompter::Shown;
using Icon = Prompter::Icon;

namespace {

// Searches all levels below root by object name. A missing control ends the whole test program
// through qFatal(), so callers use the result without a null check.
template <typename T>
T *find(const QWidget *root, const QString &name)
{
    T *child = root->findChild<T *>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return child;
}

// The report is compared character by character, so this text has to match the program's box
// exactly, line break and spelling included.
QString pageReport(const QString &path)
{
    return path + QStringLiteral(" created\r\nNote:  You must save the background and sound files "
                                 "seperatally");
}

// Each entry serves one file dialog; std::nullopt stands for a dialog that was cancelled.
void queueFiles(ScriptedPrompter &prompter, std::initializer_list<std::optional<QString>> files)
{
    for (const std::optional<QString> &file : files)
        prompter.files.enqueue(file);
}

// Each answer serves one message box, reports included, so a question that comes after a report
// needs an answer queued for the report first.
void queueAnswers(ScriptedPrompter &prompter, std::initializer_list<Prompter::Answer> answers)
{
    for (Prompter::Answer answer : answers)
        prompter.answers.enqueue(answer);
}

// The golden default record with the working directory a test runs in.
QByteArray defaultRecordIn(const QString &directory)
{
    QByteArray record = testing::fixture(QStringLiteral("config_editor/settings_defaults.kxcf"));
    QByteArray field = directory.toLatin1();
    // The field is padded with blanks to its full width: a path of 20 characters gets 480. The
    // path must fit into 500 bytes and into Latin-1, or the record would no longer match.
    field.append(QByteArray(500 - field.size(), ' '));
    // The field starts at byte 11751. Replacing 500 bytes by 500 leaves the rest of the golden
    // record where it was.
    record.replace(11751, 500, field);
    return record;
}

// One window in a temporary working directory, with the scripted prompter in place.
struct Session
{
    Session()
        : override(prompter)
    {
        // The window starts in the process's own directory, so it is moved here before a test can
        // write anything there.
        window.setWorkingDirectory(dir.path());
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QLineEdit *edit(const QString &name) const { return find<QLineEdit>(&window, name); }
    QPushButton *button(const QString &name) const { return find<QPushButton>(&window, name); }
    QByteArray bytes(const QString &name) const { return testing::readBytes(path(name)); }

    // The order of these members matters. They are built from top to bottom, so the override is
    // active before the window exists, and destroyed from bottom to top, so the window goes first
    // while its prompter and folder are still there.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    PrompterOverride override;
    Kolabrix window;
};

// Asks through existingWeaponSettings(), which does not make the window, so it can be polled until
// a closed window has been deleted.
bool weaponWindowGone(Session &s)
{
    return s.window.existingWeaponSettings() == nullptr;
}

} // namespace

class TestConfigWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithDefaults()
    {
        Kolabrix window;
        // The working folder's name before the program's.
        QCOMPARE(window.windowTitle(), QDir(window.workingDirectory()).dirName()
                                           + QStringLiteral("[*] - Kolabrix - Config Editor"));
        QStringList tabs;
        // The ampersands mark keyboard shortcuts and are removed so that only the visible captions
        // are compared.
        for (int i = 0; i < window.TabMain->count(); ++i)
            tabs.append(window.TabMain->tabText(i).remove(u'&'));
        QCOMPARE(tabs, (QStringList{"File Options", "Game Options 1", "Game Options 2",
                                    "Background File", "Sound File"}));
        QCOMPARE(window.TabMain->currentIndex(), 1);
        QCOMPARE(window.workingDirectory(), QDir::currentPath());
        QCOMPARE(find<QLineEdit>(&window, "TxtSettingsFile")->text(), QStringLiteral("default.kxcf"));
        QVERIFY(find<QLineEdit>(&window, "TxtCurrentSound")->text().isEmpty());
        QVERIFY(window.CmdLaunch->isEnabled());
        QVERIFY(!window.dialogPrimed());
        // Must stand before the call to currentSettings() below, which makes the advanced window.
        QVERIFY(!window.existingWeaponSettings());

        // A fresh window holds the defaults of GameSettings with one exception, the directory,
        // which is the one the process runs in.
        GameSettings expected;
        expected[Setting::DirList] = QDir::currentPath();
        QCOMPARE(window.currentSettings(), expected);
        // Reading the advanced settings made their window, hidden.
        QVERIFY(window.existingWeaponSettings());
        QVERIFY(!window.existingWeaponSettings()->isVisible());

        // Controls are found by their system names, and inputs speak their captions.
        QCOMPARE(find<QPushButton>(&window, "CmdSoundType(7)")->text().remove(u'&'),
                 QStringLiteral("<-- Next Level"));
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        // Finds the label that names an input for keyboard and screen reader users. It returns an
        // empty string if no label has that control as its buddy, so a lost link fails the
        // comparison.
        const auto buddyOf = [&](const QString &name) {
            for (QLabel *label : labels) {
                if (label->buddy() && label->buddy()->objectName() == name)
                    return label->text();
            }
            return QString();
        };
        QCOMPARE(buddyOf("TxtCharacterFrameRate"), QStringLiteral("Character Frame Rate (milliseconds)"));
        QCOMPARE(buddyOf("TxtLevelFile"), QStringLiteral("Level:"));
        QCOMPARE(buddyOf("TxtSettingsFile"), QStringLiteral("Settings File"));
    }

    void buildHtml_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("golden");
        QTest::newRow("defaults") << true << "page_defaults.html";
        QTest::newRow("scale background No") << false << "page_scale_no.html";
    }

    void buildHtml()
    {
        QFETCH(bool, yes);
        QFETCH(QString, golden);
        Session s;
        // An old page is already there, and the new one must replace it completely. This differs
        // from the settings file, which keeps the tail of a longer file.
        QVERIFY(testing::writeBytes(s.path("Kolabrix.html"), QByteArray(5000, 'o')));
        // OptBack(0) is Yes and OptBack(1) is No. The defaults row clicks Yes as well and still
        // expects the default page, so Yes is what the window starts with.
        find<QRadioButton>(&s.window, yes ? "OptBack(0)" : "OptBack(1)")->click();
        s.button("CmdBuild")->click();
        QCOMPARE(s.bytes("Kolabrix.html"), testing::fixture("config_editor/" + golden));
        QCOMPARE(s.prompter.shown.size(), 1);
        const Shown report = s.prompter.shown.first();
        QCOMPARE(report.text, pageReport(s.path("Kolabrix.html")));
        QCOMPARE(report.title, QStringLiteral("Saved"));
        QCOMPARE(report.icon, Icon::Information);
    }

    // Every failure of the page shows the critical box, never "Saved", and leaves what is on
    // disk alone.
    void buildHtmlFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("working directory deleted") << "deleted";
        QTest::newRow("page name is a directory") << "directory";
        QTest::newRow("page name is a pipe") << "pipe";
        QTest::newRow("missing folder in the page name") << "missing folder";
        QTest::newRow("full disk") << "full";
    }

    void buildHtmlFailures()
    {
        QFETCH(QString, fault);
        Session s;
        const QByteArray oldPage(10000, 'p');
        QVERIFY(testing::writeBytes(s.path("Kolabrix.html"), oldPage));
        // Held in an optional because only the full disk row needs it, and because it may start
        // only after the old page of 10000 bytes has been written.
        std::optional<testing::FileSizeLimit> limit;
        if (fault == "deleted") {
            // The folder has to exist when it becomes the working directory, or
            // setWorkingDirectory() would refuse it; it is deleted afterwards. The old page lies
            // one level above and must not be touched instead.
            QVERIFY(QDir(s.path("gone")).mkpath("."));
            QVERIFY(s.window.setWorkingDirectory(s.path("gone")));
            QVERIFY(QDir(s.path("gone")).removeRecursively());
        } else if (fault == "directory") {
            QVERIFY(QDir(s.dir.path()).mkdir("page"));
            // A page name without an extension is used as it stands. If one were added, the build
            // would miss the folder called "page" and succeed.
            s.edit("TxtFilename")->setText("page");
        } else if (fault == "pipe") {
            QVERIFY(kolabrix::testing::makePipe(s.path("page")));
            s.edit("TxtFilename")->setText("page");
        } else if (fault == "missing folder") {
            s.edit("TxtFilename")->setText("web/Kolabrix.html");
        } else {
            s.edit("TxtFilename")->setText("Kolabrix.html");
            // With a limit of 100 bytes the page cannot be written in full, yet all 10000 bytes of
            // the old page must still be there afterwards.
            limit.emplace(100);
        }
        s.button("CmdBuild")->click();
        // Lifted before the checks so that nothing after the build runs under it.
        limit.reset();
        // Exactly one box: the failure must not be followed by a "Saved" report.
        QCOMPARE(s.prompter.shown.size(), 1);
        QCOMPARE(s.prompter.shown.first().text, QStringLiteral("File Error!"));
        QCOMPARE(s.prompter.shown.first().title, QStringLiteral("Critical Error!"));
        QCOMPARE(s.prompter.shown.first().icon, Icon::Critical);
        QCOMPARE(s.bytes("Kolabrix.html"), oldPage);
        if (fault == "directory")
            QVERIFY(QFileInfo(s.path("page")).isDir());
        // The pipe must survive as a pipe: still present under its name, but not replaced by a
        // regular file.
        if (fault == "pipe")
            QVERIFY(!QFileInfo(s.path("page")).isFile() && QFileInfo::exists(s.path("page")));
    }

    void advancedSettingsFeedThePage_data()
    {
        QTest::addColumn<QString>("life");
        QTest::addColumn<bool>("edited");
        QTest::newRow("never shown") << "never" << false;
        QTest::newRow("hidden after edits") << "hide" << true;
        QTest::newRow("closed from the frame") << "close" << false;
    }

    void advancedSettingsFeedThePage()
    {
        QFETCH(QString, life);
        QFETCH(bool, edited);
        Session s;
        if (life != "never") {
            // The second click must show the same window again instead of making another, which
            // the count of child windows below confirms.
            s.button("CmdWeaponSettings")->click();
            s.button("CmdWeaponSettings")->click();
            QCOMPARE(s.window.findChildren<FrmWeaponSettings *>().size(), 1);
            FrmWeaponSettings *advanced = s.window.existingWeaponSettings();
            QVERIFY(advanced->isVisible());
            QCOMPARE(advanced->windowTitle(), QStringLiteral("Kolabrix - Advanced Settings"));
            // The key goes in behind the text already there: the field holds "9", so typing "2"
            // gives the 92 expected in the page.
            QTest::keyClicks(find<QLineEdit>(advanced, "TxtHarpHeadLength"), "2");
            find<QLineEdit>(advanced, "TxtAltImages")->setText("alt images.kxbf");
            find<QLineEdit>(advanced, "TxtBallType")->clear();
            if (life == "hide") {
                find<QPushButton>(advanced, "CmdHide")->click();
                QVERIFY(!advanced->isVisible());
            } else {
                // Closing from the frame throws the edits away, unlike Hide. The window is deleted
                // only once the event loop runs, so the test waits for it.
                advanced->close();
                QTRY_VERIFY(weaponWindowGone(s));
            }
        }
        s.button("CmdBuild")->click();
        const QByteArray page = s.bytes("Kolabrix.html");
        if (!edited) {
            // Both without an advanced window and after one was closed, the page is built from the
            // default values.
            QCOMPARE(page, testing::fixture("config_editor/page_defaults.html"));
        } else {
            // A hidden window still supplies its values. An emptied text is written as an empty
            // pair of quotes and the parameter is not left out.
            QVERIFY(page.contains("<param name=HarpoonHeadLength value=92>\r\n"));
            QVERIFY(page.contains("<param name=AlternateImages value=\"alt images.kxbf\">\r\n"));
            QVERIFY(page.contains("<param name=BallTypes value=\"\">\r\n"));
            // Reading the values for the page must not bring the hidden window back.
            QVERIFY(!s.window.existingWeaponSettings()->isVisible());
        }
    }

    void buildAll_data()
    {
        QTest::addColumn<bool>("pageFails");
        QTest::newRow("all written") << false;
        QTest::newRow("page fails, lists still built") << true;
    }

    void buildAll()
    {
        QFETCH(bool, pageFails);
        Session s;
        // A folder under the page's name makes the page fail while both list files can still be
        // written.
        if (pageFails)
            QVERIFY(QDir(s.dir.path()).mkdir("Kolabrix.html"));
        s.button("CmdBuildAll")->click();
        const QList<Shown> boxes = s.prompter.messages();
        // One box for each file, in the order page, backgrounds, sounds. The failed page also gets
        // a single box and does not stop the other two.
        QCOMPARE(boxes.size(), 3);
        if (pageFails) {
            QCOMPARE(boxes[0].text, QStringLiteral("File Error!"));
            QVERIFY(QFileInfo(s.path("Kolabrix.html")).isDir());
        } else {
            QCOMPARE(boxes[0].text, pageReport(s.path("Kolabrix.html")));
            QCOMPARE(s.bytes("Kolabrix.html"), testing::fixture("config_editor/page_defaults.html"));
        }
        QCOMPARE(boxes[1].text, s.path("backgrounds.kxbf") + " created");
        QCOMPARE(boxes[2].text, s.path("sounds.kxsf") + " created");
        for (const Shown &box : boxes.mid(1)) {
            QVERIFY(box.title.isEmpty());
            QCOMPARE(box.icon, Icon::None);
        }
        // An empty list still makes a file of two bytes, because the writer ends the text with one
        // more CR LF.
        QCOMPARE(s.bytes("backgrounds.kxbf"), QByteArray("\r\n"));
        QCOMPARE(s.bytes("sounds.kxsf"), QByteArray("\r\n"));
        // Folders are listed too, since in the failing row Kolabrix.html is one. Comparing the
        // whole listing also shows that no temporary file is left behind.
        QStringList written = QDir(s.dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // QDir sorts without regard to case, which would put backgrounds.kxbf first. This sort
        // goes by character code, where the capital K comes before the small letters.
        written.sort();
        QCOMPARE(written, (QStringList{"Kolabrix.html", "backgrounds.kxbf", "sounds.kxsf"}));
    }

    // An empty list text is most often a fresh start: before it empties a list file that lists
    // something, a build asks, with No the default. A file of line breaks only is written as
    // before, without a word.
    void emptyListOverAListingFileAsks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        // Three buttons with four rows each. Only CR and LF count as nothing: a single blank
        // already makes the file one that lists something, so the build asks.
        for (const char *button : {"CmdBuildBack", "CmdBuildSound", "CmdBuildAll"}) {
            QTest::addRow("%s, No", button)
                << button << QByteArray("old.gif\r\n") << Prompter::Answer::No << true << false;
            QTest::addRow("%s, Yes", button)
                << button << QByteArray("old.gif\r\n") << Prompter::Answer::Yes << true << true;
            QTest::addRow("%s, one blank", button)
                << button << QByteArray(" ") << Prompter::Answer::No << true << false;
            QTest::addRow("%s, line breaks only", button)
                << button << QByteArray("\r\n\n\r") << Prompter::Answer::No << false << true;
        }
    }

    void emptyListOverAListingFileAsks()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, onDisk);
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        Session s;
        // In the order in which Build All writes them; the answers queued below and the questions
        // checked later rely on that order.
        QStringList files{"backgrounds.kxbf", "sounds.kxsf"};
        if (button == "CmdBuildBack")
            files.removeLast();
        if (button == "CmdBuildSound")
            files.removeFirst();
        // Every box takes the next answer: the page's report and each list's report too.
        if (button == "CmdBuildAll")
            s.prompter.answers.enqueue(Prompter::Answer::Ok);
        // For each file come first the answer to the question, if one is asked, and then an Ok for
        // the report, if the file is written. Build All with Yes thus queues Ok, Yes, Ok, Yes, Ok;
        // with No it queues Ok, No, No.
        for (const QString &file : files) {
            QVERIFY(testing::writeBytes(s.path(file), onDisk));
            if (asked)
                s.prompter.answers.enqueue(answer);
            if (written)
                s.prompter.answers.enqueue(Prompter::Answer::Ok);
        }
        s.button(button)->click();
        QList<Shown> questions;
        // Only list reports are counted. The page's report ends with its note and not with
        // "created", so it does not match.
        int created = 0;
        for (const Shown &box : s.prompter.messages()) {
            if (box.buttons == Prompter::Buttons::YesNo)
                questions.append(box);
            else if (box.text.endsWith(".kxbf created") || box.text.endsWith(".kxsf created"))
                ++created;
        }
        QCOMPARE(questions.size(), asked ? files.size() : 0);
        for (qsizetype i = 0; i < questions.size(); ++i) {
            // The question names the file's full path, so that with Build All the two questions
            // can be told apart.
            QCOMPARE(questions[i].text, "Do you want to write an empty list over "
                                            + s.path(files[i])
                                            + "?\r\nNote:  The file is not empty; every line in "
                                              "it will be lost");
            QCOMPARE(questions[i].title, QStringLiteral("Empty List?"));
            QCOMPARE(questions[i].icon, Icon::Question);
            // No is the default button, so pressing Enter by accident keeps the file.
            QCOMPARE(questions[i].byDefault, Prompter::Answer::No);
        }
        // After No the file keeps its bytes exactly; otherwise just the closing CR LF of an empty
        // list is left.
        for (const QString &file : files)
            QCOMPARE(s.bytes(file), written ? QByteArray("\r\n") : onDisk);
        QCOMPARE(created, written ? files.size() : 0);
        // Answering No concerns one list at a time: the page is written all the same.
        if (button == "CmdBuildAll")
            QVERIFY(QFileInfo::exists(s.path("Kolabrix.html")));
    }

    void backgroundList()
    {
        Session s;
        // One file inside the working directory, one beside it and a cancel. The files need not
        // exist, because just their names are entered.
        queueFiles(s.prompter, {s.path("images/a.gif"), QDir(s.dir.path()).absoluteFilePath("../Art/x b.gif"),
                            std::nullopt});
        for (int i = 0; i < 3; ++i)
            s.button("CmdAddBackground")->click();
        // Each file becomes a line of its own, relative to the working directory and ended by CR
        // LF. The cancelled third dialog adds nothing, not even an empty line.
        QCOMPARE(fieldText(s.window.TxtBackgrounds), QStringLiteral("images/a.gif\r\n../Art/x b.gif\r\n"));
        // Each Add File opens in the working directory, also after a file in a folder of it.
        for (const Shown &shown : s.prompter.shown) {
            QCOMPARE(shown.text, fileFilter(FileKind::Image));
            QCOMPARE(shown.folder, s.window.workingDirectory());
        }
        // A name typed by hand with its own extension is the file written.
        s.edit("TxtBackgroundFile")->setText("levels/backs");
        QVERIFY(QDir(s.dir.path()).mkdir("levels"));
        // Drops the three file dialogs recorded so far, so that the first message below is the
        // report of the build.
        s.prompter.clear();
        s.button("CmdBuildBack")->click();
        // The text already ends in CR LF and the writer adds another, so the file closes with an
        // empty line.
        QCOMPARE(s.bytes("levels/backs.kxbf"), QByteArray("images/a.gif\r\n../Art/x b.gif\r\n\r\n"));
        QCOMPARE(s.prompter.messages().first().text, s.path("levels/backs.kxbf") + " created");
    }

    void soundList()
    {
        Session s;
        // Clicked before a sound is chosen, so its line has the code SL followed by an empty name.
        s.button("CmdSoundType(0)")->click();
        queueFiles(s.prompter, {s.path("snd/pop.wav")});
        s.button("CmdSelectSoundFile")->click();
        QCOMPARE(s.window.TxtCurrentSound->text(), QStringLiteral("snd/pop.wav"));
        // The buttons 1 to 7 add the lines BP to NL in that order, all with the sound just chosen,
        // which stays selected after each click.
        for (int i = 1; i < 8; ++i)
            s.button(QStringLiteral("CmdSoundType(%1)").arg(i))->click();
        const QString expected = "SL \r\nBP snd/pop.wav\r\nHF snd/pop.wav\r\nHT snd/pop.wav\r\n"
                                 "CD snd/pop.wav\r\nGO snd/pop.wav\r\nBF snd/pop.wav\r\n"
                                 "NL snd/pop.wav\r\n";
        QCOMPARE(fieldText(s.window.TxtSoundFile), expected);
        QCOMPARE(s.window.TxtCurrentSound->text(), QStringLiteral("snd/pop.wav"));
        s.button("CmdBuildSound")->click();
        QCOMPARE(s.bytes("sounds.kxsf"), expected.toLatin1() + "\r\n");
    }

    void listWriterFailures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("fault");
        for (const char *fault : {"deleted", "directory", "pipe", "full"}) {
            QTest::addRow("background list, %s", fault) << "CmdBuildBack" << "TxtBackgroundFile" << fault;
            QTest::addRow("sound list, %s", fault) << "CmdBuildSound" << "TxtSoundFilename" << fault;
        }
    }

    void listWriterFailures()
    {
        QFETCH(QString, button);
        QFETCH(QString, nameField);
        QFETCH(QString, fault);
        Session s;
        // The name carries both extensions to show that only the end counts: it is complete for
        // the sound list, while the background list, finding no .kxbf at the end, adds one.
        s.edit(nameField)->setText("list.kxbf.kxsf");
        // 5000 characters go beyond the limit of 1000 bytes set below. With text in both fields,
        // no question about an empty list can come up either.
        setFieldText(s.window.TxtBackgrounds, QString(5000, 'b'));
        setFieldText(s.window.TxtSoundFile, QString(5000, 's'));
        QString target = s.path("list.kxbf.kxsf");
        if (button == "CmdBuildBack")
            target += ".kxbf";
        const QByteArray old("old list\r\n");
        std::optional<testing::FileSizeLimit> limit;
        if (fault == "deleted") {
            QVERIFY(QDir(s.path("gone")).mkpath("."));
            QVERIFY(s.window.setWorkingDirectory(s.path("gone")));
            QVERIFY(QDir(s.path("gone")).removeRecursively());
            // Once the working directory has moved to "gone", the file name is looked up there,
            // and the box has to name that path.
            target = s.path("gone/") + QFileInfo(target).fileName();
        } else if (fault == "directory") {
            // mkpath(".") creates the folder named by the QDir itself, so the list's own name is
            // taken by a folder.
            QVERIFY(QDir(target).mkpath("."));
        } else if (fault == "pipe") {
            QVERIFY(kolabrix::testing::makePipe(target));
        } else {
            QVERIFY(testing::writeBytes(target, old));
            // Set only after the old list is written. The failed build must leave its 10 bytes as
            // they are.
            limit.emplace(1000);
        }
        s.button(button)->click();
        limit.reset();
        QCOMPARE(s.prompter.shown.size(), 1);
        const Shown box = s.prompter.shown.first();
        QCOMPARE(box.title, QStringLiteral("IO Error!"));
        QCOMPARE(box.icon, Icon::Warning);
        // The box has to tell which file failed; when it does not, the full text is printed to
        // help find out why.
        QVERIFY2(box.text.contains(target), qPrintable(box.text));
        QVERIFY(!box.text.contains("created"));
        if (fault == "directory")
            QVERIFY(QFileInfo(target).isDir());
        if (fault == "pipe")
            QVERIFY(QFileInfo::exists(target) && !QFileInfo(target).isFile());
        if (fault == "full")
            QCOMPARE(testing::readBytes(target), old);
    }

    void choosers_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target");
        // The file kind passes through the table as an int and is cast back where the filter is
        // compared.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("Select Intro") << false << "CmdIntro" << "TxtIntro" << int(FileKind::Image)
                                      << "Choose Image File";
        QTest::newRow("Select End") << false << "Command1" << "TxtEnd" << int(FileKind::Image)
                                    << "Choose Image File";
        QTest::newRow("Choose Level") << false << "CmdChooseLevel" << "TxtLevelFile"
                                      << int(FileKind::Level) << "Choose Scenario File";
        QTest::newRow("background list") << false << "CmdSelectBack" << "TxtBackgroundFile"
                                         << int(FileKind::BackgroundList)
                                         << "Choose Background File";
        QTest::newRow("sound") << false << "CmdSelectSoundFile" << "TxtCurrentSound"
                               << int(FileKind::Sound) << "Choose Sound";
        QTest::newRow("sound list") << false << "CmdSelectSound" << "TxtSoundFilename"
                                    << int(FileKind::SoundList) << "Choose Sound File";
        QTest::newRow("alternate images") << true << "CmdSelectAlternate" << "TxtAltImages"
                                          << int(FileKind::BackgroundList)
                                          << "Choose Background File";
        QTest::newRow("ball type") << true << "CmdSelType" << "TxtBallType"
                                   << int(FileKind::BallType) << "Choose Ball Type File";
    }

    // Inside and outside the working directory, then a cancel that keeps everything; every use
    // opens in the working directory, so that a name typed there is relative to it, and says
    // what it chooses.
    void choosers()
    {
        QFETCH(bool, advanced);
        QFETCH(QString, button);
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(QString, title);
        Session s;
        QVERIFY(QDir(s.dir.path()).mkpath("game/images"));
        QVERIFY(QDir(s.dir.path()).mkpath("art"));
        // The working directory is a subfolder, so that "art" lies beside it and a choice there
        // needs "..".
        QVERIFY(s.window.setWorkingDirectory(s.path("game")));
        QWidget *owner = &s.window;
        // The last two choosers sit in the advanced window, which exists only after its button was
        // clicked.
        if (advanced) {
            s.button("CmdWeaponSettings")->click();
            owner = s.window.existingWeaponSettings();
        }
        QPushButton *chooser = find<QPushButton>(owner, button);
        QLineEdit *field = find<QLineEdit>(owner, target);

        // The first name does not fit any particular filter: a chosen file is taken whatever its
        // extension. The blank in it must stay as well.
        queueFiles(s.prompter, {s.path("game/images/pick one.x"), s.path("art/x.gif"), std::nullopt});
        chooser->click();
        QCOMPARE(field->text(), QStringLiteral("images/pick one.x"));
        chooser->click();
        QCOMPARE(field->text(), QStringLiteral("../art/x.gif"));
        chooser->click();
        // The cancel leaves both the field and the last relative name at the second choice.
        QCOMPARE(field->text(), QStringLiteral("../art/x.gif"));
        QCOMPARE(s.window.lastRelative(), QStringLiteral("../art/x.gif"));
        QVERIFY(s.window.dialogPrimed());

        QCOMPARE(s.prompter.shown.size(), 3);
        for (const Shown &dialog : std::as_const(s.prompter.shown)) {
            QCOMPARE(dialog.kind, ScriptedPrompter::Kind::ChooseFile);
            QCOMPARE(dialog.style, Prompter::FileDialogStyle::Pick);
            QCOMPARE(dialog.text, fileFilter(FileKind(kind)));
            // All three dialogs open in "game", even the third, which follows a choice in "art".
            QCOMPARE(dialog.folder, s.path("game"));
            QCOMPARE(dialog.title, title);
        }
    }

    void chooserAtTheRootKeepsTheWholeName()
    {
        Session s;
        // The root is a special case because its path already ends in a slash. Cutting off the
        // directory and one separator more would take two characters from "/intro.gif" and leave
        // "ntro.gif".
        QVERIFY(s.window.setWorkingDirectory("/"));
        QCOMPARE(s.window.workingDirectory(), QStringLiteral("/"));
        queueFiles(s.prompter, {QStringLiteral("/intro.gif")});
        s.button("CmdIntro")->click();
        QCOMPARE(s.edit("TxtIntro")->text(), QStringLiteral("intro.gif"));
    }

    void questionsAnsweredNoChangeNothing()
    {
        Session s;
        const QByteArray old(100, 'k');
        // 100 bytes are too few for a settings file. If the load went ahead in spite of No, an
        // error box would follow and the count of three boxes below would fail.
        QVERIFY(testing::writeBytes(s.path("default.kxcf"), old));
        s.edit("TxtWidth")->setText("999");
        // No answer is queued, so the three questions come back as No.
        s.button("CmdSave")->click();
        s.button("CmdLoadSettings")->click();
        s.button("CmdExit")->click();
        QCOMPARE(s.bytes("default.kxcf"), old);
        QCOMPARE(s.edit("TxtWidth")->text(), QStringLiteral("999"));
        // Neither Save nor Load may make the advanced window before the question is answered with
        // Yes.
        QVERIFY(!s.window.existingWeaponSettings());
        const QList<Shown> boxes = s.prompter.messages();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0].title, QStringLiteral("Save Settings?"));
        QCOMPARE(boxes[0].text, QStringLiteral("Do you want to save the settings to the file?\r\n"
                                               "Note:  This will overrite the current settings file "
                                               "(if it exists)"));
        QCOMPARE(boxes[1].title, QStringLiteral("Load Settings?"));
        QCOMPARE(boxes[1].text, QStringLiteral("Do you want to load the settings file?\r\n"
                                               "Note:  This will override the current settings"));
        QCOMPARE(boxes[2].title, QStringLiteral("Exit?"));
        for (const Shown &box : boxes) {
            QCOMPARE(box.icon, Icon::Question);
            QCOMPARE(box.buttons, Prompter::Buttons::YesNo);
            QCOMPARE(box.byDefault, Prompter::Answer::No);
        }
    }

    // Inside this class the slot's name hides the function kolabrix::config::saveSettings(), so
    // the tests below call that one by its full name.
    void saveSettings()
    {
        Session s;
        QVERIFY(testing::writeBytes(s.path("default.kxcf"), QByteArray(30000, 'z')));
        // One Yes for the question; the report that follows needs no particular answer.
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        s.button("CmdSave")->click();
        const QByteArray bytes = s.bytes("default.kxcf");
        QCOMPARE(bytes.size(), 30000);
        // Untouched, the window writes the golden default record, apart from the working
        // directory, which differs on each run.
        QCOMPARE(bytes.left(26502), defaultRecordIn(s.dir.path()));
        QCOMPARE(bytes.mid(26502), QByteArray(30000 - 26502, 'z'));
        QCOMPARE(s.prompter.messages().size(), 2);
        const Shown report = s.prompter.messages().last();
        QCOMPARE(report.text, "Settings Saved to: " + s.path("default.kxcf"));
        QCOMPARE(report.title, QStringLiteral("Saved"));
        QCOMPARE(report.icon, Icon::Information);
    }

    void saveNamesTheSettingsThatWereCut()
    {
        Session s;
        // Width holds 10 characters, so of these 11 the last is lost and the file keeps
        // "1234567890".
        s.edit("TxtWidth")->setText("12345678901");
        // weaponSettings() makes the advanced window if needed. 101 characters are more than this
        // field holds, so the note must name settings of both windows, by their captions and not
        // by their control names.
        s.window.weaponSettings()->field(Setting::TxtHarpoonFrozenTime)->setText(QString(101, '7'));
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        s.button("CmdSave")->click();
        QCOMPARE(s.prompter.messages().last().text,
                 "Settings Saved to: " + s.path("default.kxcf")
                     + "\r\nNote:  Too long for the settings file, cut: Width, Harpoon Frozen Time");
        QCOMPARE(loadSettings(s.path("default.kxcf"))->operator[](Setting::TxtWidth),
                 QStringLiteral("1234567890"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("settings file is a directory") << "directory";
        QTest::newRow("full disk, new file") << "full";
        QTest::newRow("working directory deleted") << "deleted";
    }

    void saveFailures()
    {
        QFETCH(QString, fault);
        Session s;
        std::optional<testing::FileSizeLimit> limit;
        QString path = s.path("default.kxcf");
        if (fault == "directory") {
            QVERIFY(QDir(path).mkpath("."));
        } else if (fault == "full") {
            // The record needs 26502 bytes, so the new file cannot be completed and must not stay
            // behind in part.
            limit.emplace(4096);
        } else {
            QVERIFY(QDir(s.path("gone")).mkpath("."));
            QVERIFY(s.window.setWorkingDirectory(s.path("gone")));
            QVERIFY(QDir(s.path("gone")).removeRecursively());
            path = s.path("gone/default.kxcf");
        }
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        s.button("CmdSave")->click();
        limit.reset();
        const QList<Shown> boxes = s.prompter.messages();
        // The question and then the failure, with no report of success.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].title, QStringLiteral("IO Error!"));
        QCOMPARE(boxes[1].icon, Icon::Warning);
        QVERIFY(boxes[1].text.contains(path));
        // A folder under the settings file's name stays a folder; in the other rows nothing may
        // exist as a file there.
        QCOMPARE(QFileInfo(path).isDir(), fault == "directory");
        QVERIFY(!QFileInfo(path).isFile());
    }

    void saveThenLoadInAnotherWindow()
    {
        Session first;
        QTemporaryDir other;
        // Fields are padded with blanks in the file, so the blanks at the end cannot be told from
        // padding and are lost on loading. Those in front stay, which gives "  800".
        first.edit("TxtWidth")->setText("  800  ");
        first.edit("TxtIntro")->setText("art/in.gif");
        find<QRadioButton>(&first.window, "OptBack(1)")->click();
        setFieldText(first.window.TxtBackgrounds, "a.gif\r\nb.gif\r\n");
        // Set without showing the advanced window: its values belong to the saved settings all the
        // same.
        first.window.weaponSettings()->field(Setting::TxtBallType)->setText("balls.kxbt");
        first.window.weaponSettings()->field(Setting::TxtAltImages)->setText("alt.kxbf");
        queueAnswers(first.prompter, {Prompter::Answer::Yes});
        first.button("CmdSave")->click();
        // Taken from the first window as a whole, so that settings not touched here are compared
        // too. Only the width needs correcting.
        GameSettings expected = first.window.currentSettings();
        expected[Setting::TxtWidth] = "  800";

        // The file is found in the working directory and moves it to the one stored.
        ScriptedPrompter prompter;
        // From here on the boxes go to this second prompter, so the answers and messages of the
        // first session do not mix with those of the load.
        PrompterOverride override(prompter);
        Kolabrix second;
        // The second window starts in another directory and would not find default.kxcf without
        // this.
        QVERIFY(second.setWorkingDirectory(first.dir.path()));
        queueAnswers(prompter, {Prompter::Answer::Yes});
        find<QPushButton>(&second, "CmdLoadSettings")->click();
        QCOMPARE(prompter.messages().last().text, QStringLiteral("Settings Loaded"));
        QCOMPARE(prompter.messages().last().title, QStringLiteral("Loaded"));
        QCOMPARE(prompter.messages().last().icon, Icon::Information);
        // Loading makes the advanced window to hold its share of the settings, but does not show
        // it.
        QVERIFY(second.existingWeaponSettings());
        QVERIFY(!second.existingWeaponSettings()->isVisible());
        QVERIFY(second.OptBack[1]->isChecked());
        QCOMPARE(second.currentSettings(), expected);
        QCOMPARE(find<QLineEdit>(&second, "TxtSettingsFile")->text(), QStringLiteral("default.kxcf"));
    }

    void loadMovesTheWorkingDirectory()
    {
        Session s;
        QVERIFY(QDir(s.dir.path()).mkpath("stored"));
        GameSettings stored;
        stored[Setting::DirList] = s.path("stored");
        stored[Setting::TxtHeight] = "1000";
        // The record is written straight to disk, so that it can name a directory other than the
        // one it lies in.
        QVERIFY(kolabrix::config::saveSettings(s.path("default.kxcf"), stored));
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        s.button("CmdLoadSettings")->click();
        // Queued only now because loading shows two boxes, the question and its report. Queued
        // earlier, this Yes would have gone to the report and the save below would find no answer.
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        QCOMPARE(s.window.workingDirectory(), s.path("stored"));
        QCOMPARE(s.edit("TxtHeight")->text(), QStringLiteral("1000"));
        s.button("CmdSave")->click();
        // The relative name default.kxcf now leads into the stored directory, so the save makes a
        // new file there.
        QVERIFY(QFileInfo(s.path("stored/default.kxcf")).isFile());
    }

    void loadWithAMissingWorkingDirectory()
    {
        Session s;
        GameSettings stored;
        // This folder is never created. Loading must still take over the other settings and keep
        // the present directory.
        stored[Setting::DirList] = s.path("vanished");
        stored[Setting::TxtLevelFile] = "other.kxl";
        stored[Setting::OptBack] = "0";
        QVERIFY(kolabrix::config::saveSettings(s.path("default.kxcf"), stored));
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        s.button("CmdLoadSettings")->click();
        QCOMPARE(s.window.workingDirectory(), s.dir.path());
        QCOMPARE(s.edit("TxtLevelFile")->text(), QStringLiteral("other.kxl"));
        // A stored "0" means No, which is the second of the two buttons.
        QVERIFY(s.window.OptBack[1]->isChecked());
        const Shown report = s.prompter.messages().last();
        QCOMPARE(report.title, QStringLiteral("Loaded"));
        // The load counts as successful, so the report starts as usual and then names the folder
        // that was not found.
        QVERIFY(report.text.startsWith("Settings Loaded\r\n"));
        QVERIFY(report.text.contains(s.path("vanished")));
    }

    void loadFailuresChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("ten bytes") << "short";
        QTest::newRow("directory") << "directory";
    }

    void loadFailuresChangeNothing()
    {
        QFETCH(QString, fault);
        Session s;
        const QString path = s.path("default.kxcf");
        if (fault == "short")
            QVERIFY(testing::writeBytes(path, "0123456789"));
        if (fault == "directory")
            QVERIFY(QDir(path).mkpath("."));
        // A value that differs from the default, so that a failed load which reset or overwrote
        // the field would be seen.
        s.edit("TxtWidth")->setText("999");
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        s.button("CmdLoadSettings")->click();
        const QList<Shown> boxes = s.prompter.messages();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].title, QStringLiteral("IO Error!"));
        QCOMPARE(boxes[1].icon, Icon::Warning);
        QVERIFY(boxes[1].text.contains(path));
        QCOMPARE(s.edit("TxtWidth")->text(), QStringLiteral("999"));
        // A failed load stops before it makes the advanced window.
        QVERIFY(!s.window.existingWeaponSettings());
        // Trying to load a missing file must not create it.
        QCOMPARE(QFileInfo::exists(path), fault != "missing");
        if (fault == "short")
            QCOMPARE(s.bytes("default.kxcf"), QByteArray("0123456789"));
    }

    void directoryAndDriveLists()
    {
        Session s;
        QVERIFY(QDir(s.dir.path()).mkpath("sub/deeper"));
        // The drive list is filled only when the first tab is opened, so it is still empty here.
        QCOMPARE(s.window.DrvList->count(), 0);
        s.window.TabMain->setCurrentIndex(0);
        QCOMPARE(s.window.lastDrive(), volumeRootOf(s.dir.path()));
        QCOMPARE(s.window.DrvList->currentText(), s.window.lastDrive());

        // Opening a folder makes it the working directory; ".." goes up again. The list holds
        // one item per folder: its name.
        const QAbstractItemModel *model = s.window.DirList->model();
        // Looks a folder up by its name below the view's current root. The root is read anew on
        // each call because opening a folder changes it; an invalid index means the name is not
        // listed, or not yet.
        const auto folder = [&](const QString &name) {
            const QModelIndex root = s.window.DirList->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row) {
                if (model->index(row, 0, root).data().toString() == name)
                    return model->index(row, 0, root);
            }
            return QModelIndex();
        };
        // The two rows are "sub" and "..". The list may fill with a delay, so the test waits for
        // the count instead of reading it once.
        QTRY_COMPARE(model->rowCount(s.window.DirList->rootIndex()), 2);
        QCOMPARE(model->columnCount(s.window.DirList->rootIndex()), 1);
        const QModelIndex sub = folder(QStringLiteral("sub"));
        QVERIFY(sub.isValid());
        // Sends the signal the view sends on a double click or Enter, so the window need not be on
        // screen.
        Q_EMIT s.window.DirList->activated(sub);
        QCOMPARE(s.window.workingDirectory(), s.path("sub"));
        QCOMPARE(find<QLabel>(&s.window, "LblDirectory")->text(), s.path("sub"));
        QTRY_VERIFY(folder(QStringLiteral("..")).isValid());
        QCOMPARE(model->columnCount(s.window.DirList->rootIndex()), 1);
        Q_EMIT s.window.DirList->activated(folder(QStringLiteral("..")));
        QCOMPARE(s.window.workingDirectory(), s.dir.path());

        // A volume that cannot be read sends the list back; the working directory stays.
        QTemporaryDir unmounted;
        const QString gone = unmounted.path();
        unmounted.remove();
        s.window.DrvList->addItem(gone);
        // The item has to be added first, since setCurrentText() on a list that cannot be edited
        // selects only what is in it. The selection then triggers the change of drive.
        s.window.DrvList->setCurrentText(gone);
        QCOMPARE(s.prompter.shown.size(), 1);
        QCOMPARE(s.prompter.shown.first().text, QStringLiteral("Can't access drive"));
        QCOMPARE(s.prompter.shown.first().title, QStringLiteral("IO Error!"));
        QCOMPARE(s.prompter.shown.first().icon, Icon::Warning);
        QCOMPARE(s.window.DrvList->currentText(), s.window.lastDrive());
        QCOMPARE(s.window.workingDirectory(), s.dir.path());

        // A readable one becomes the working directory and the last drive.
        QTemporaryDir mounted;
        s.window.DrvList->addItem(mounted.path());
        s.window.DrvList->setCurrentText(mounted.path());
        QCOMPARE(s.window.workingDirectory(), mounted.path());
        QCOMPARE(s.window.lastDrive(), mounted.path());
        // Still the one box from the failed volume: changing to a readable one is silent.
        QCOMPARE(s.prompter.shown.size(), 1);
    }

    void aboutShowsTheProgramTexts()
    {
        Session s;
        s.button("CmdAbout")->click();
        // The button only shows the window, and the click returns while it is open, so its labels
        // can be read right away.
        AboutWindow *about = s.window.about()->window();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->objectName(), QStringLiteral("FrmAbout"));
        QCOMPARE(find<QLabel>(about, "LblProgramValue")->text(), QStringLiteral("Kolabrix Config Editor"));
        QCOMPARE(find<QLabel>(about, "LblVersionValue")->text(), QStringLiteral("1.6b - For Kolabrix 1.5.x"));
        QCOMPARE(about->ValueDate->text(), QStringLiteral("29 June 2001"));
    }

    void exitConfirmedEndsTheProgram()
    {
        Session s;
        s.window.show();
        // The advanced window is open too. Exit has to close both, or the event loop would go on.
        s.button("CmdWeaponSettings")->click();
        s.edit("TxtWidth")->setText("1");
        queueAnswers(s.prompter, {Prompter::Answer::Yes});
        // A timer of zero holds the click back until exec() is running; ending the loop before it
        // has started would have no effect.
        QTimer::singleShot(0, s.button("CmdExit"), &QPushButton::click);
        // Only ends a loop that hangs; under valgrind on a busy machine the close can take seconds.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        // 0 is a normal end, while the timer above ends a hanging loop with 1 and so fails the
        // test.
        QCOMPARE(QCoreApplication::exec(), 0);
        // Only the exit question is shown. The edited width does not bring up a second one about
        // unsaved settings.
        QCOMPARE(s.prompter.messages().size(), 1);
    }

    void closingTheMainWindowEndsTheProgram()
    {
        Session s;
        s.window.show();
        s.button("CmdWeaponSettings")->click();
        // Closes the window as its frame would, again from inside the loop. The open advanced
        // window must not keep the program alive.
        QTimer::singleShot(0, &s.window, &QWidget::close);
        // Only ends a loop that hangs; under valgrind on a busy machine the close can take seconds.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // Unlike the Exit button, closing the window asks nothing.
        QVERIFY(s.prompter.shown.isEmpty());
    }
};

// Real widgets are built here, so this main makes a QApplication, which needs a display or an
// offscreen platform.
QTEST_MAIN(TestConfigWindow)
#include "test_config_window.moc"
