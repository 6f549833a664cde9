/*
 * Runs the config editor's build, save and load commands under disk faults and with unusual input,
 * then compares the boxes, the bytes on disk, the folder listing and the window texts. The helpers
 * at the top turn a command name into its file, its name field and its failure boxes, so that one
 * test body serves four commands. A test sets up its case in a Session, takes its snapshots, calls
 * click and then compares. startedInADeletedFolder does without Session, because its window must
 * be made after the current folder is gone.
 */
#include "faults.h"

#include "fault_checks.h"
#include "fault_injection.h"
#include "field_text.h"
#include "kolabrix_window.h"
#include "memcheck.h"
#include "test_files.h"
#include "thread_cpu_timer.h"
#include "weapon_settings_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kolabrix;
using namespace kolabrix::config;
using namespace kolabrix::faults;
using Icon = Prompter::Icon;

namespace {

const QByteArray earlierFile = "earlier file\r\n";

// The file each command writes, with the default names.
QString targetName(const QString &command)
{
    if (command == QLatin1String("CmdBuild"))
        return QStringLiteral("Kolabrix.html");
    if (command == QLatin1String("CmdBuildBack"))
        return QStringLiteral("backgrounds.kxbf");
    if (command == QLatin1String("CmdBuildSound"))
        return QStringLiteral("sounds.kxsf");
    // What remains is CmdSave, the one other command these tests pass in.
    return QStringLiteral("default.kxcf");
}

// The field that holds the name of the file a command writes.
QString nameField(const QString &command)
{
    if (command == QLatin1String("CmdBuild"))
        return QStringLiteral("TxtFilename");
    if (command == QLatin1String("CmdBuildBack"))
        return QStringLiteral("TxtBackgroundFile");
    if (command == QLatin1String("CmdBuildSound"))
        return QStringLiteral("TxtSoundFilename");
    return QStringLiteral("TxtSettingsFile");
}

// The text is compared character by character with the box shown, so it has to follow the
// program's wording exactly, line break and double space included.
Box saveQuestion()
{
    return {QStringLiteral("Do you want to save the settings to the file?\r\nNote:  This will "
                           "overrite the current settings file (if it exists)"),
            QStringLiteral("Save Settings?"), Icon::Question, Prompter::Buttons::YesNo};
}

Box loadQuestion()
{
    return {QStringLiteral("Do you want to load the settings file?\r\nNote:  This will override "
                           "the current settings"),
            QStringLiteral("Load Settings?"), Icon::Question, Prompter::Buttons::YesNo};
}

// What a failed write of `command` to `path` shows, question included.
QList<Box> failureBoxes(const QString &command, const QString &path)
{
    // The page's box does not name the path, while the other writers' boxes do. CmdSave asks
    // before it writes, so a failure there gives two boxes, the question first.
    if (command == QLatin1String("CmdBuild"))
        return {{QStringLiteral("File Error!"), QStringLiteral("Critical Error!"), Icon::Critical}};
    if (command == QLatin1String("CmdSave"))
        return {saveQuestion(),
                {QStringLiteral("The settings could not be saved to: ") + path,
                 QStringLiteral("IO Error!"), Icon::Warning}};
    return {{path + QStringLiteral(" could not be written"), QStringLiteral("IO Error!"),
             Icon::Warning}};
}

// One config editor in a temporary working directory, with texts in every kind of field and
// the advanced settings window made, so a command that fails can be seen to change none of them.
struct Session
{
    Session()
        : override(script)
    {
        // Set before anything else, since the commands build their paths from the working
        // directory and must stay inside the temporary folder.
        window.setWorkingDirectory(dir.path());
        edit(QStringLiteral("TxtWidth"))->setText(QStringLiteral("800"));
        edit(QStringLiteral("TxtIntro"))->setText(QStringLiteral("art/intro.gif"));
        // The second option is chosen so that a load which selects the first one, as in
        // garbageSettingsRoundTrip, makes a visible change.
        window.OptBack[1]->setChecked(true);
        window.TxtCurrentSound->setText(QStringLiteral("pop.wav"));
        setFieldText(window.TxtBackgrounds, QStringLiteral("a.gif\r\nb.gif\r\n"));
        setFieldText(window.TxtSoundFile, QStringLiteral("BP pop.wav\r\n"));
        window.weaponSettings()->field(Setting::TxtBallType)->setText(QStringLiteral("b.kxbt"));
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QLineEdit *edit(const QString &name) const
    {
        auto *found = window.findChild<QLineEdit *>(name);
        // A misspelt field name in a test stops the whole run here with the name printed, instead
        // of a null pointer being used later.
        if (!found)
            qFatal("no field %s", qPrintable(name));
        return found;
    }
    void click(const QString &command)
    {
        // These two commands ask a question while the click is still running, so the answer must
        // be queued beforehand. The build commands ask nothing and would leave an answer over in
        // the queue.
        if (command == QLatin1String("CmdSave") || command == QLatin1String("CmdLoadSettings"))
            script.answers.enqueue(Prompter::Answer::Yes);
        window.findChild<QPushButton *>(command)->click();
    }
    QMap<QString, QString> texts() const
    {
        // The working directory is kept by the window and not in a text field, so it gets a key of
        // its own; otherwise a failed load that changed it would go unnoticed.
        QMap<QString, QString> all = windowTexts(&window);
        all.insert(QStringLiteral("working directory"), window.workingDirectory());
        return all;
    }
    // Points the working directory at a folder that is then deleted under the running program.
    QString deleteWorkingDirectory()
    {
        // The folder has to exist while it is being set and is removed only afterwards. The
        // returned path therefore names the window's current working directory, which is no longer
        // on disk.
        const QString gone = path(QStringLiteral("gone"));
        QDir().mkpath(gone);
        window.setWorkingDirectory(gone);
        QDir(gone).removeRecursively();
        return gone;
    }

    // The same with the "File Options" tab in front, whose directory list then shows the folder
    // as it goes.
    QString deleteListedWorkingDirectory()
    {
        window.TabMain->setCurrentIndex(0);
        const QString gone = deleteWorkingDirectory();
        // The wait runs the event loop, so that the notice of the deleted folder reaches the
        // directory list before the test takes its snapshots.
        QTest::qWait(300);
        return gone;
    }

    QTemporaryDir dir;
    // The order of these members matters: override is built from script, and window comes last so
    // that it is destroyed before the prompter it uses and before its folder is removed.
    ScriptedPrompter script;
    PrompterOverride override;
    Kolabrix window;
};

} // namespace

class FaultsConfigEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The page, both lists and the settings file under the faults their own tests leave out:
    // each shows its one failure box, never a success report, and leaves the earlier file, the
    // folder and every window text as they were.
    void writersKeepEverything_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        for (const char *command : {"CmdBuild", "CmdBuildBack", "CmdBuildSound", "CmdSave"})
            QTest::addRow("%s, read-only earlier file", command) << command << "read-only";
        for (const char *command : {"CmdBuild", "CmdBuildBack", "CmdBuildSound"}) {
            QTest::addRow("%s, full disk, big write", command) << command << "full disk, big";
            QTest::addRow("%s, device", command) << command << "device";
            QTest::addRow("%s, path through a file", command) << command << "through a file";
        }
        // This row shares the fault name, and so the 4096 byte limit, with the build commands.
        QTest::newRow("CmdSave, full disk, earlier short file") << "CmdSave" << "full disk, big";
        QTest::newRow("CmdSave, full disk at the last byte") << "CmdSave" << "full disk, last byte";
        QTest::newRow("CmdSave, device") << "CmdSave" << "device";
        QTest::newRow("CmdSave, path through a file") << "CmdSave" << "through a file";
        QTest::newRow("CmdSave, pipe") << "CmdSave" << "pipe";
        // The directory list watches the folder it shows.
        for (const char *command : {"CmdBuild", "CmdBuildSound", "CmdSave"}) {
            QTest::addRow("%s, working directory deleted while listed", command)
                << command << "deleted while listed";
        }
    }

    void writersKeepEverything()
    {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        if (fault == QLatin1String("read-only") && runningAsRoot())
            QSKIP("running as root, which writes a file whatever its permissions");
        Session s;
        const QString earlier = s.path(targetName(command));
        QVERIFY(testing::writeBytes(earlier, earlierFile));
        QString target = earlier;
        // Holds a limit only in the two full disk rows. Being optional, it can be set in a branch
        // and lifted again straight after the click.
        std::optional<testing::FileSizeLimit> limit;
        if (fault == QLatin1String("read-only")) {
            QVERIFY(makeReadOnly(earlier));
        } else if (fault == QLatin1String("full disk, big")) {
            // Far beyond the write buffer, so the write itself fails, not only the last flush.
            const QString big(300000, QLatin1Char('x'));
            // Only the page gets its bulk from this field. CmdBuildBack takes its output name from
            // the same field, so there a huge text would fail as a bad file name and not as a full
            // disk.
            if (command == QLatin1String("CmdBuild"))
                s.edit(QStringLiteral("TxtBackgroundFile"))->setText(big);
            setFieldText(s.window.TxtBackgrounds, big);
            setFieldText(s.window.TxtSoundFile, big);
            limit.emplace(4096);
        } else if (fault == QLatin1String("full disk, last byte")) {
            // One byte less than the 26502 that make one record in garbageSettingsRoundTrip, so
            // everything fits except the last byte.
            limit.emplace(26501);
        } else if (fault == QLatin1String("device")) {
            target = QStringLiteral("/dev/null");
            if (command != QLatin1String("CmdBuild") && command != QLatin1String("CmdSave")) {
                // The list writers add their extension, so the device is reached through a link.
                const QString link = QStringLiteral("device.") + QFileInfo(earlier).suffix();
                target = s.path(link);
                QVERIFY(QFile::link(QStringLiteral("/dev/null"), target));
                s.edit(nameField(command))->setText(link);
            } else {
                // These two commands use the name as it stands, so the folder /dev and the name
                // "null" together give /dev/null.
                QVERIFY(s.window.setWorkingDirectory(QStringLiteral("/dev")));
                s.edit(nameField(command))->setText(QStringLiteral("null"));
            }
        } else if (fault == QLatin1String("through a file")) {
            // For CmdSave the name becomes default.kxcf/default.kxcf. Its first part is the
            // earlier file, an ordinary file, so nothing can be opened below it.
            s.edit(nameField(command))->setText(targetName(command) + '/' + targetName(command));
            target = earlier + '/' + targetName(command);
        } else if (fault == QLatin1String("deleted while listed")) {
            target = s.deleteListedWorkingDirectory() + '/' + targetName(command);
        } else {
            target = s.path(QStringLiteral("pipe.kxcf"));
            QVERIFY(kolabrix::testing::makePipe(target));
            s.edit(nameField(command))->setText(QStringLiteral("pipe.kxcf"));
        }
        // Taken after the fault is in place, because the branches above change fields, add links
        // or pipes and move the working directory. Only what the command itself does may show up
        // as a difference.
        const QMap<QString, QString> before = s.texts();
        const QStringList entries = folderEntries(s.dir.path());
        s.click(command);
        // Lifted before the comparisons, so that the limit covers the command alone.
        limit.reset();

        QCOMPARE(shownBoxes(s.script), describe(failureBoxes(command, target)));
        QCOMPARE(testing::readBytes(earlier), earlierFile);
        QCOMPARE(folderEntries(s.dir.path()), entries);
        QCOMPARE(s.texts(), before);
        // A writer that replaces its target by renaming a new file over it could turn the device
        // into an ordinary file when run as root.
        QVERIFY(isCharacterDevice(QStringLiteral("/dev/null")));
        if (fault == QLatin1String("pipe"))
            QVERIFY(isPipe(target));
    }

    // "Load Settings" from what is no settings file: the failure box names the path, and no
    // setting, not even the working directory, changes.
    void loadChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("empty file") << "0 bytes";
        QTest::newRow("one byte short of the record") << "13,250 bytes";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("a NUL byte in a setting") << "NUL";
        QTest::newRow("2 GiB sparse file") << "sparse";
        QTest::newRow("link to /dev/zero") << "link to zero";
        QTest::newRow("path through a file") << "through a file";
        QTest::newRow("no read permission") << "unreadable";
        QTest::newRow("working directory deleted") << "deleted";
        QTest::newRow("working directory deleted while listed") << "deleted while listed";
    }

    void loadChangesNothing()
    {
        QFETCH(QString, fault);
        if (fault == QLatin1String("unreadable") && runningAsRoot())
            QSKIP("running as root, which reads a file whatever its permissions");
        Session s;
        QString path = s.path(QStringLiteral("default.kxcf"));
        // The bytes put in the settings file and expected back after the load. They stay empty for
        // the "0 bytes" row and go unused in the rows that write no ordinary file.
        QByteArray earlier;
        if (fault == QLatin1String("13,250 bytes"))
            earlier = testing::fixture(QStringLiteral("config_editor/settings_defaults.kxcf"))
                          .left(13250);
        else if (fault == QLatin1String("NUL"))
            earlier = testing::fixture(QStringLiteral("config_editor/settings_defaults.kxcf"))
                          .replace(5, 1, QByteArray(1, '\0'));
        else if (fault != QLatin1String("0 bytes"))
            earlier = earlierFile;
        // Opening a pipe for reading normally waits until something opens it for writing, and
        // nothing here does, so the load has to refuse it without waiting.
        if (fault == QLatin1String("pipe")) {
            QVERIFY(kolabrix::testing::makePipe(path));
        } else if (fault == QLatin1String("deleted")) {
            path = s.deleteWorkingDirectory() + QStringLiteral("/default.kxcf");
        } else if (fault == QLatin1String("deleted while listed")) {
            path = s.deleteListedWorkingDirectory() + QStringLiteral("/default.kxcf");
        } else if (fault == QLatin1String("link to zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else {
            QVERIFY(testing::writeBytes(path, earlier));
        }
        if (fault == QLatin1String("sparse")) {
            QFile sparse(path);
            // ReadWrite keeps the bytes already written, and resize adds zeros behind them. The
            // size is 2147483648, one more than a 32-bit signed integer holds, hence the cast
            // before the shift.
            QVERIFY(sparse.open(QIODevice::ReadWrite) && sparse.resize(qint64(2) << 30));
        }
        if (fault == QLatin1String("through a file")) {
            s.edit(QStringLiteral("TxtSettingsFile"))
                ->setText(QStringLiteral("default.kxcf/default.kxcf"));
            // Extended only after the real file was written, because path is now just the name
            // that the failure box must show.
            path += QStringLiteral("/default.kxcf");
        }
        // Permissions go last, since the file could not be written without them; they come back
        // below before the file is read for the comparison.
        if (fault == QLatin1String("unreadable"))
            QVERIFY(revokeAllPermissions(path));
        const QMap<QString, QString> before = s.texts();
        const QStringList entries = folderEntries(s.dir.path());
        // Reading /dev/zero never reaches an end and the sparse file holds 2 GiB, so a load that
        // read its whole input would show up in this time.
        const testing::ThreadCpuTimer timer;
        s.click(QStringLiteral("CmdLoadSettings"));
        QVERIFY(timer.elapsed() < 1000);

        QCOMPARE(shownBoxes(s.script),
                 describe({loadQuestion(),
                           {QStringLiteral("The settings could not be loaded from: ") + path,
                            QStringLiteral("IO Error!"), Icon::Warning}}));
        QCOMPARE(s.texts(), before);
        QCOMPARE(folderEntries(s.dir.path()), entries);
        if (fault == QLatin1String("unreadable"))
            QVERIFY(restoreOwnerPermissions(path));
        // The check depends on the row, since a pipe or a link to /dev/zero cannot be read to an
        // end and a deleted folder has no file left. The last branch builds the path again because
        // path has a second name appended in the "through a file" row.
        if (fault == QLatin1String("pipe"))
            QVERIFY(isPipe(path));
        else if (fault == QLatin1String("sparse"))
            QCOMPARE(QFileInfo(path).size(), qint64(2) << 30);
        else if (fault == QLatin1String("link to zero"))
            QVERIFY(QFileInfo(path).isSymLink());
        else if (!fault.startsWith(QLatin1String("deleted")))
            QCOMPARE(testing::readBytes(s.path(QStringLiteral("default.kxcf"))), earlier);
    }

    // A settings file of random Latin-1 text (but for the control characters, which no saved
    // text holds) is a record all the same, however long: every byte of its first 13,251 reaches
    // its setting, and saving it again gives back the same bytes. Only the stored working
    // directory, which names no folder, is not taken, and the report says so.
    void garbageSettingsRoundTrip_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("random text, one record long") << qsizetype(26502);
        QTest::newRow("30 MB in one line") << qsizetype(30 * 1024 * 1024);
    }

    void garbageSettingsRoundTrip()
    {
        QFETCH(qsizetype, size);
        if (size > testing::memcheckSizeLimit && testing::runningUnderMemcheck())
            QSKIP("tens of megabytes take minutes under memcheck");
        Session s;
        QByteArray record = kolabrix::testing::randomLine(size, 1234);
        for (char &byte : record) {
            // Setting these bits moves a control character into the printable upper half: 0x0a
            // becomes 0xaa, 0x85 becomes 0xa5 and 0x7f becomes 0xff. The uchar casts matter where
            // char is signed, as 0x85 would then be negative and count as below 0x20.
            if (uchar(byte) < 0x20 || (uchar(byte) >= 0x7f && uchar(byte) < 0xa0))
                byte = char(uchar(byte) | 0xa0);
        }
        // This byte decides the background option. A '1' selects OptBack[0], which is checked
        // after the load; Session had chosen OptBack[1].
        record[30] = '1';
        const QString path = s.path(QStringLiteral("default.kxcf"));
        QVERIFY(testing::writeBytes(path, record));
        s.click(QStringLiteral("CmdLoadSettings"));
        // The stored working directory takes 500 bytes from offset 11751, up to 12250, padded with
        // spaces. The report shows it without the padding, so trailing spaces are cut here too,
        // including any that the random text happens to end with.
        QByteArray storedFolder = record.mid(11751, 500);
        while (storedFolder.endsWith(' '))
            storedFolder.chop(1);
        QCOMPARE(shownBoxes(s.script),
                 describe({loadQuestion(),
                           {QStringLiteral("Settings Loaded\r\nNote:  The folder ")
                                + QString::fromLatin1(storedFolder)
                                + QStringLiteral(" was not found; the working directory is still ")
                                + s.dir.path(),
                            QStringLiteral("Loaded"), Icon::Information}}));
        QCOMPARE(testing::readBytes(path), record);
        QVERIFY(s.window.OptBack[0]->isChecked());

        // Drops the boxes of the load. The new name below keeps the save away from the file just
        // loaded.
        s.script.clear();
        s.edit(QStringLiteral("TxtSettingsFile"))->setText(QStringLiteral("again.kxcf"));
        s.click(QStringLiteral("CmdSave"));
        QCOMPARE(s.script.messages().last().title, QStringLiteral("Saved"));
        QByteArray expected = record.left(13251);
        // The folder in the record was not taken, so the save stores the current one instead,
        // padded to the same 500 bytes so that the settings after it keep their offsets.
        expected.replace(11751, 500, s.dir.path().toLatin1().leftJustified(500, ' '));
        QCOMPARE(testing::readBytes(s.path(QStringLiteral("again.kxcf"))).left(13251), expected);
    }

    // A character outside Latin-1 in any kind of field reaches the file as one '?', also one
    // beyond the basic plane (two UTF-16 units), which counts as one character of a setting's
    // width; the field itself keeps what was typed.
    void outsideLatin1_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray typed = outsideLatin1Bytes();
        QTest::newRow("page, main window field") << "TxtHeight" << "CmdBuild" << "Kolabrix.html"
                                                 << " height=" + typed + ">\r\n";
        QTest::newRow("page, advanced window field")
            << "TxtAltImages" << "CmdBuild" << "Kolabrix.html"
            << "<param name=AlternateImages value=\"" + typed + "\">\r\n";
        QTest::newRow("background list text") << "TxtBackgrounds" << "CmdBuildBack"
                                               << "backgrounds.kxbf" << typed + "\r\n";
        QTest::newRow("sound list text") << "TxtSoundFile" << "CmdBuildSound" << "sounds.kxsf"
                                         << typed + "\r\n";
        // The event button puts "HT " before the name and ends the line itself, so the file has
        // two line breaks here where the row above has one.
        QTest::newRow("sound list through an event button")
            << "TxtCurrentSound" << "CmdBuildSound" << "sounds.kxsf"
            << "HT " + typed + "\r\n\r\n";
        // The padding belongs to the expected bytes: it fills the field up to 500 with the
        // surrogate pair counted as one character, as it is one '?' in the file.
        QTest::newRow("settings file, main window field")
            << "TxtLevelFile" << "CmdSave" << "default.kxcf" << typed.leftJustified(500, ' ');
        QTest::newRow("settings file, advanced window field")
            << "TxtHarpoonFrozenTime" << "CmdSave" << "default.kxcf"
            << typed.leftJustified(100, ' ');
        QTest::newRow("settings file, list text") << "TxtBackgrounds" << "CmdSave" << "default.kxcf"
                                                  << typed.leftJustified(5000, ' ');
        // The temporary folder's path is not known when the rows are made, so only the last part
        // of the path is compared, with the first 100 spaces of the padding behind it.
        QTest::newRow("settings file, working directory")
            << "DirList" << "CmdSave" << "default.kxcf" << "/" + typed + QByteArray(100, ' ');
    }

    void outsideLatin1()
    {
        QFETCH(QString, field);
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        Session s;
        const QString text = outsideLatin1Text();
        if (field == QLatin1String("DirList")) {
            // The folder must really exist under this name, or setWorkingDirectory would have
            // nothing to enter.
            QVERIFY(QDir(s.dir.path()).mkdir(text));
            QVERIFY(s.window.setWorkingDirectory(s.path(text)));
        } else if (auto *list = s.window.findChild<QPlainTextEdit *>(field)) {
            setFieldText(list, QString());
            list->insertPlainText(text);
        } else {
            QLineEdit *edit = s.window.findChild<QLineEdit *>(field);
            // Fields such as TxtAltImages are not found from the main window, so the advanced
            // settings window is searched next.
            if (!edit)
                edit = s.window.weaponSettings()->findChild<QLineEdit *>(field);
            edit->clear();
            edit->insert(text);
        }
        if (field == QLatin1String("TxtCurrentSound")) {
            // Session left a line in the sound list. It is emptied so that the line added by the
            // event button is the only one, and this happens before the snapshot because the
            // button changes the list.
            setFieldText(s.window.TxtSoundFile, QString());
            s.click(QStringLiteral("CmdSoundType(3)"));
        }
        const QMap<QString, QString> before = s.texts();
        s.click(command);

        // The folder is taken from the window and not from Session, since the "DirList" row has
        // moved it into the new subfolder.
        const QByteArray bytes = testing::readBytes(s.window.workingDirectory() + '/' + file);
        QVERIFY2(bytes.contains(expected), bytes.left(2000).constData());
        QCOMPARE(bytes.count('?'), 3);
        QCOMPARE(s.texts(), before);
        // CmdSave shows its question first, so the report is the last box and not the first.
        const ScriptedPrompter::Shown report = s.script.messages().last();
        QVERIFY(report.title == QLatin1String("Saved")
                || report.text.endsWith(QLatin1String(" created")));
        // Nothing was cut: the report adds no note.
        QVERIFY2(!report.text.contains(QLatin1String("Note:  Too long")), qPrintable(report.text));

        // Latin-1 cannot hold that folder's name: loading the file back names the folder it
        // could not find and keeps the working directory.
        if (field == QLatin1String("DirList")) {
            // The file just written lies in the current working directory, so the load finds it,
            // but the folder name stored inside has '?' for three characters and matches no
            // folder.
            s.script.clear();
            s.click(QStringLiteral("CmdLoadSettings"));
            QCOMPARE(s.script.messages().last().text,
                     QStringLiteral("Settings Loaded\r\nNote:  The folder ") + s.dir.path() + '/'
                         + QString::fromLatin1(outsideLatin1Bytes())
                         + QStringLiteral(" was not found; the working directory is still ")
                         + s.path(text));
            QCOMPARE(s.window.workingDirectory(), s.path(text));
        }
    }

    // Started from a folder that no longer exists, the editor works in the home folder: an
    // empty working directory would put every file at the root of the file system.
    void startedInADeletedFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("gone")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home")));
        const QString home = dir.filePath(QStringLiteral("home"));
        // Must be made before setCurrent below, as it remembers the folder that is current now.
        // Declared after dir, it also goes back there before the temporary folder is removed.
        const CurrentFolderGuard currentFolder;
        const QByteArray previousHome = qgetenv("HOME");
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
        qputenv("HOME", QFile::encodeName(home));
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("gone"))));
        // The folder is entered first and deleted afterwards, leaving the process in a current
        // folder that has no path any more.
        QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
        ScriptedPrompter script;
        PrompterOverride use(script);
        // Made only now, because the window picks its working directory when it is constructed;
        // HOME and the current folder must be in place by then.
        Kolabrix window;
        QCOMPARE(window.workingDirectory(), home);

        window.CmdBuild->click();
        const QString page = home + QStringLiteral("/Kolabrix.html");
        QCOMPARE(shownBoxes(script),
                 describe({{page + QStringLiteral(" created\r\nNote:  You must save the background "
                                                  "and sound files seperatally"),
                            QStringLiteral("Saved"), Icon::Information}}));
        // The exact list shows that the page is the only new file and that the deleted folder was
        // not made again.
        QCOMPARE(folderEntries(dir.path()), (QStringList{home, page}));
    }

    // Ten characters beyond the basic plane fill a field of width ten exactly: ten '?', no cut.
    void widthCountsCharactersNotUnits()
    {
        Session s;
        QString tenFaces;
        // Each of these characters takes two UTF-16 units, so the text is 20 units long but 10
        // characters wide.
        for (int i = 0; i < 10; ++i)
            tenFaces += QStringLiteral("\U0001F600");
        s.edit(QStringLiteral("TxtWidth"))->setText(tenFaces);
        s.click(QStringLiteral("CmdSave"));
        const QString path = s.path(QStringLiteral("default.kxcf"));
        QCOMPARE(shownBoxes(s.script),
                 describe({saveQuestion(),
                           {QStringLiteral("Settings Saved to: ") + path, QStringLiteral("Saved"),
                            Icon::Information}}));
        // The next setting, 480, starts at byte 10, directly after the ten '?'. Counting units
        // would have cut the text or moved what follows.
        QCOMPARE(testing::readBytes(path).left(13), QByteArray("??????????480"));
    }
};

namespace kolabrix::faults {

int runConfigEditorFaults(int argc, char **argv)
{
    FaultsConfigEditor tests;
    return QTest::qExec(&tests, argc, argv);
}

} // namespace kolabrix::faults

#include "faults_config_editor.moc"
