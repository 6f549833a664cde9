/*
 * Checks when the config editor counts its settings as unsaved, by driving real windows and
 * reading their modified flag and title. Most tests start from a fixture that has just saved its
 * settings into a temporary folder, so the flag starts clear and a later change is the test's own.
 * Each test then changes something, expects the flag to be set, and undoes, saves or loads to see
 * it clear again. Questions go to a scripted prompter, so an answer has to be queued before the
 * click that asks for it.
 */
#include "field_text.h"
#include "kolabrix_window.h"
#include "scripted_prompter.h"
#include "weapon_settings_window.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>

using namespace kolabrix;
using namespace kolabrix::config;

namespace {

// One window whose settings were just saved into a temporary working directory.
struct Session
{
    Session()
        : override(prompter)
    {
        // Serves twice: as a second folder to move to, and as a name that exists but cannot be
        // written as a settings file.
        QDir(dir.path()).mkdir(QStringLiteral("other"));
        // The working directory is itself a setting, so the move comes before the save; the other
        // way round the session would start modified.
        window.setWorkingDirectory(dir.path());
        save();
        // Drops what the save above has shown, so that tests read only messages they caused.
        prompter.clear();
    }

    // The answer is queued first because the question is asked and answered inside click(); the
    // result can be checked as soon as this returns.
    void save()
    {
        prompter.answers.enqueue(Prompter::Answer::Yes);
        window.CmdSave->click();
    }

    void load()
    {
        prompter.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoadSettings->click();
    }

    // Searches by object name under the main window and gives null when nothing matches, which
    // callers have to check.
    QLineEdit *edit(const QString &name) const { return window.findChild<QLineEdit *>(name); }

    // The order of these members matters. The window is built last, with the prompter already
    // overridden, and destroyed first, while the prompter and the folder still exist.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    PrompterOverride override;
    Kolabrix window;
};

// Types by key events instead of setting the text, because setting a plain text edit's whole text
// clears its undo history, and the tests rely on undo to get back to the earlier text.
void typeAtEnd(QPlainTextEdit *list, const QString &text)
{
    list->moveCursor(QTextCursor::End);
    QTest::keyClicks(list, text);
}

} // namespace

// The title's "[*]" shows while the settings differ from those last saved to or loaded from the
// settings file.
class TestModifiedMarker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleShowsTheMarkerOnlyWhileUnsaved()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        PrompterOverride use(prompter);
        // Built without Session, so nothing is saved or loaded yet: the values the window starts
        // with count as unmodified.
        Kolabrix window;
        const QString folder = QDir(window.workingDirectory()).dirName();
        QCOMPARE(window.windowTitle(), folder + QStringLiteral("[*] - Kolabrix - Config Editor"));
        QVERIFY(!window.isWindowModified());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // windowTitle() returns the raw text with its placeholder, while the window handle holds
        // the title as resolved for the window system. The handle exists only once the window has
        // been shown.
        QCOMPARE(window.windowHandle()->title(), folder + QStringLiteral(" - Kolabrix - Config Editor"));
        const QString width = window.field(Setting::TxtWidth)->text();
        window.field(Setting::TxtWidth)->setText(QStringLiteral("1"));
        QCOMPARE(window.windowHandle()->title(), folder + QStringLiteral("* - Kolabrix - Config Editor"));
        window.field(Setting::TxtWidth)->setText(width);
        // Moving to another working directory changes setting 21, and the title names it.
        QVERIFY(!window.isWindowModified());
        QVERIFY(window.setWorkingDirectory(dir.path()));
        QVERIFY(window.isWindowModified());
        QCOMPARE(window.windowHandle()->title(),
                 QDir(dir.path()).dirName() + QStringLiteral("* - Kolabrix - Config Editor"));
        // The root has no last path component to take as a name, so the title shows the path
        // itself.
        QVERIFY(window.setWorkingDirectory(QStringLiteral("/")));
        QCOMPARE(window.windowTitle(), QStringLiteral("/[*] - Kolabrix - Config Editor"));
    }

    // Each kind of single-line setting: changed, it shows the marker; changed back, it clears.
    void singleLineSettings_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Game Options 1 field") << "TxtWidth";
        QTest::newRow("Game Options 2 field") << "TxtLevelFile";
        QTest::newRow("background list file name") << "TxtBackgroundFile";
        QTest::newRow("sound list file name") << "TxtSoundFilename";
        QTest::newRow("page file name") << "TxtFilename";
        QTest::newRow("advanced settings field") << "TxtHarpHeadLength";
        QTest::newRow("Scale Background") << "OptBack";
        QTest::newRow("working directory") << "DirList";
    }

    void singleLineSettings()
    {
        QFETCH(QString, control);
        Session s;
        QVERIFY(!s.window.isWindowModified());
        // Calling it with true moves the setting away from its saved value, with false puts it
        // back. The steps at the end are thus the same for every kind of control.
        std::function<void(bool)> change;
        if (control == QLatin1String("OptBack")) {
            change = [&](bool away) { s.window.OptBack[away ? 1 : 0]->click(); };
        } else if (control == QLatin1String("DirList")) {
            const QString saved = s.window.workingDirectory();
            // The saved path is captured by value because that local is gone by the time the
            // function runs; the session, captured by reference, lasts for the whole test.
            change = [&, saved](bool away) {
                QVERIFY(s.window.setWorkingDirectory(away ? s.dir.filePath(QStringLiteral("other")) : saved));
            };
        } else {
            // The advanced settings window is created on demand, so its field is reached through
            // weaponSettings() and not by a search under the main window.
            QLineEdit *edit = control == QLatin1String("TxtHarpHeadLength")
                                  ? s.window.weaponSettings()->field(Setting::TxtHarpHeadLength)
                                  : s.edit(control);
            QVERIFY(edit);
            const QString saved = edit->text();
            change = [edit, saved](bool away) {
                if (away) {
                    // Puts the cursor at the end with nothing selected, so the 7 is added to the
                    // text instead of replacing it: 20 would become 207, which always differs from
                    // the saved value.
                    edit->end(false);
                    QTest::keyClicks(edit, QStringLiteral("7"));
                } else {
                    edit->setText(saved);
                }
            };
        }
        change(true);
        QVERIFY(s.window.isWindowModified());
        change(false);
        QVERIFY(!s.window.isWindowModified());
    }

    // Fields that are no settings leave the marker alone.
    void fieldsOutsideTheSettingsFileCountNot()
    {
        Session s;
        s.window.TxtSettingsFile->setText(QStringLiteral("other.kxcf"));
        s.window.TxtCurrentSound->setText(QStringLiteral("boom.au"));
        QVERIFY(!s.window.isWindowModified());
    }

    void listTexts_data()
    {
        QTest::addColumn<bool>("sounds");
        QTest::newRow("background list") << false;
        QTest::newRow("sound list") << true;
    }

    void listTexts()
    {
        QFETCH(bool, sounds);
        Session s;
        QPlainTextEdit *list = sounds ? s.window.TxtSoundFile : s.window.TxtBackgrounds;
        typeAtEnd(list, QStringLiteral("x.gif"));
        QVERIFY(s.window.isWindowModified());
        // Characters typed in a row merge into one undo step, so a single undo takes away all of
        // "x.gif".
        list->undo();
        QVERIFY(!s.window.isWindowModified());
        if (sounds) {
            s.window.TxtCurrentSound->setText(QStringLiteral("pop.au"));
            // The button writes the current sound into the list by program, not by typing, and
            // this has to set the marker too.
            s.window.CmdSoundType[1]->click();
            QVERIFY(!isFieldEmpty(list));
            QVERIFY(s.window.isWindowModified());
        }
    }

    void saveClearsDeclinedOrFailedSaveKeeps()
    {
        Session s;
        s.window.field(Setting::TxtHeight)->setText(QStringLiteral("1"));
        typeAtEnd(s.window.TxtBackgrounds, QStringLiteral("a.gif"));
        typeAtEnd(s.window.TxtSoundFile, QStringLiteral("0 a.au"));

        s.prompter.answers.enqueue(Prompter::Answer::No);
        s.window.CmdSave->click();
        QVERIFY(s.window.isWindowModified());

        s.window.TxtSettingsFile->setText(QStringLiteral("other")); // a directory: cannot be saved
        s.save();
        QCOMPARE(s.prompter.messages().constLast().title, QStringLiteral("IO Error!"));
        QVERIFY(s.window.isWindowModified());

        s.window.TxtSettingsFile->setText(QStringLiteral("default.kxcf"));
        s.save();
        QCOMPARE(s.prompter.messages().constLast().title, QStringLiteral("Saved"));
        QVERIFY(!s.window.isWindowModified());
        // Undo leads away from each saved list and back to it.
        for (QPlainTextEdit *list : {s.window.TxtBackgrounds, s.window.TxtSoundFile}) {
            // Saving leaves the undo history in place, so undo steps back to the text before the
            // save, which now differs from the file. The redo restores the saved text, so the next
            // list starts from a clear marker.
            list->undo();
            QVERIFY(s.window.isWindowModified());
            list->redo();
            QVERIFY(!s.window.isWindowModified());
        }
    }

    void loadClearsAndDeclinedLoadKeeps()
    {
        Session s;
        s.window.field(Setting::TxtWidth)->setText(QStringLiteral("1"));
        typeAtEnd(s.window.TxtSoundFile, QStringLiteral("0 a.au"));
        typeAtEnd(s.window.TxtBackgrounds, QStringLiteral("b.gif"));

        s.prompter.answers.enqueue(Prompter::Answer::No);
        s.window.CmdLoadSettings->click();
        QVERIFY(s.window.isWindowModified());

        s.load();
        QCOMPARE(s.prompter.messages().constLast().title, QStringLiteral("Loaded"));
        QVERIFY(!s.window.isWindowModified());
        // The file still holds what Session saved before anything was typed, so loading empties
        // the sound list again.
        QVERIFY(isFieldEmpty(s.window.TxtSoundFile));
        typeAtEnd(s.window.TxtSoundFile, QStringLiteral("1"));
        QVERIFY(s.window.isWindowModified());
        // The undo takes back only the "1" typed after loading and lands on the loaded text, the
        // new point of comparison.
        s.window.TxtSoundFile->undo();
        QVERIFY(!s.window.isWindowModified());
    }

    // Closed from its frame, the advanced settings window takes its texts along: its defaults
    // count again, whether they are the saved texts or not.
    void closingTheAdvancedWindowGivesItsDefaultsBack()
    {
        Session s;
        QLineEdit *head = s.window.weaponSettings()->field(Setting::TxtHarpHeadLength);
        head->setText(head->text() + QStringLiteral("0"));
        QVERIFY(s.window.isWindowModified());
        s.window.weaponSettings()->close();
        // The window goes away only once events are processed, hence the waiting checks.
        QTRY_VERIFY(!s.window.existingWeaponSettings());
        QTRY_VERIFY(!s.window.isWindowModified());

        head = s.window.weaponSettings()->field(Setting::TxtHarpHeadLength);
        head->setText(head->text() + QStringLiteral("0"));
        // Now the file holds the longer text. If the default were 20, the first round compares 20
        // with a saved 20 after closing and is clear; this round compares 20 with a saved 200 and
        // is modified.
        s.save();
        QVERIFY(!s.window.isWindowModified());
        s.window.weaponSettings()->close();
        QTRY_VERIFY(!s.window.existingWeaponSettings());
        QTRY_VERIFY(s.window.isWindowModified());
    }
};

QTEST_MAIN(TestModifiedMarker)
#include "test_modified_marker.moc"
