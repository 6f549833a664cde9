/*
 * Carries out the main window's buttons: building the page and the two list files, launching,
 * saving and loading settings, and extending the lists. Most commands gather the fields, join a
 * file name to m_workingDirectory, read or write, and report the result through the prompter.
 * Saving, loading and writing an empty list over a filled file ask first; building the page does
 * not. List texts still waiting for the first paint must reach their fields before a list is read
 * or extended, so those commands call setListsAwaitingPaint or currentSettings first.
 */
#include "kolabrix_window.h"

#include "applet_page.h"
#include "exit_confirmation.h"
#include "field_text.h"
#include "game_start.h"
#include "guarded_read.h"
#include "keyboard.h"
#include "launch_questions.h"
#include "list_files.h"
#include "list_text.h"
#include "newline.h"
#include "paths.h"
#include "prompter.h"
#include "settings_record.h"
#include "text_file.h"
#include "weapon_settings_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kolabrix::config {

namespace {

const QString ioErrorTitle = QStringLiteral("IO Error!");

void reportIoError(const QString &text)
{
    prompter().message(text, ioErrorTitle, Prompter::Icon::Warning);
}

// `byDefault` is what Enter answers: No wherever Yes throws something away.
bool askYesNo(const QString &question, const QString &note, const QString &title,
              Prompter::Answer byDefault = Prompter::Answer::No)
{
    // Any answer other than Yes counts as a no.
    return prompter().message(question + newline() + note, title, Prompter::Icon::Question,
                              Prompter::Buttons::YesNo, byDefault)
           == Prompter::Answer::Yes;
}

// How the "Saved" report names a setting the settings file had to cut.
QString settingName(Setting setting)
{
    switch (setting) {
    case Setting::TxtSoundFile: return QStringLiteral("Sound list");
    case Setting::TxtBackgrounds: return QStringLiteral("Background list");
    case Setting::DirList: return QStringLiteral("Directory");
    default: break;
    }
    // The remaining settings go by their caption without its final colon, so "Title:" would be
    // listed as "Title".
    QString caption = settingInfo(setting).caption;
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

} // namespace

bool Kolabrix::writePage(const QString &path, const QByteArray &page)
{
    if (writeWholeFile(path, page))
        return true;
    prompter().message(QStringLiteral("File Error!"), QStringLiteral("Critical Error!"),
                       Prompter::Icon::Critical);
    return false;
}

// Returns false only when a wanted build could not be written. Declining the build returns true,
// and the launch goes on with the page as it is on disk.
bool Kolabrix::buildBeforeLaunch(const QString &path)
{
    const QByteArray page = composePage(currentSettings());
    const FileRead onDisk = readFile(path, readLimit::pageFile);
    // A page that is missing or cannot be read counts as different, so the question is asked then
    // too.
    if (onDisk && *onDisk.bytes == page)
        return true;
    // Building loses nothing the fields do not hold: Enter builds.
    if (!askYesNo(QStringLiteral("Do you want to build the page before launching?"),
                  QStringLiteral("Note:  The page on disk is not made from these settings"),
                  QStringLiteral("Launch Kolabrix?"), Prompter::Answer::Yes))
        return true;
    return writePage(path, page);
}

void Kolabrix::CmdBuild_Click()
{
    const QString path = joinPath(m_workingDirectory, field(Setting::TxtFilename)->text());
    // writePage has already reported the failure, so the "created" message is just skipped.
    if (!writePage(path, composePage(currentSettings())))
        return;
    prompter().message(path + QStringLiteral(" created") + newline()
                           + QStringLiteral("Note:  You must save the background and sound files "
                                            "seperatally"),
                       QStringLiteral("Saved"), Prompter::Icon::Information);
}

void Kolabrix::CmdBuildAll_Click()
{
    // The three builds do not depend on each other: a page that fails to write does not stop the
    // lists, and each step shows its own message.
    CmdBuild_Click();
    CmdBuildBack_Click();
    CmdBuildSound_Click();
}

void Kolabrix::CmdLaunch_Click()
{
    // The game starts in the folder the page was built into, with the page's name. Asking a
    // runtime for its version may take seconds: the button waits, the window does not.
    // The page built, should Launch ask to, is the one launched, whatever the fields say by then.
    const QString folder = m_workingDirectory;
    const QString pageName = field(Setting::TxtFilename)->text();
    CmdLaunch->setEnabled(false);
    // The path is fixed now, but buildBeforeLaunch composes the page from the fields as they stand
    // when it is called.
    play::startGame(this, m_launchSetup, folder, pageName,
                    [this, path = joinPath(folder, pageName)] { return buildBeforeLaunch(path); },
                    [this](const play::GameStart &start) { launchEnded(start); });
}

// Ends the wait begun in CmdLaunch_Click. Every outcome but NoWay leaves the button usable; NoWay
// reports the reason and then disables it again.
void Kolabrix::launchEnded(const play::GameStart &start)
{
    CmdLaunch->setEnabled(true);
    if (start.outcome != play::GameStart::Outcome::NoWay)
        return;
    play::reportNoLaunch(start.whyNone);
    CmdLaunch->setEnabled(false);
}

// With nothing unsaved the program ends at once; otherwise it asks first.
void Kolabrix::CmdExit_Click()
{
    if (isWindowModified())
        confirmExit();
    else
        QCoreApplication::exit(0);
}

void Kolabrix::CmdSave_Click()
{
    if (!askYesNo(QStringLiteral("Do you want to save the settings to the file?"),
                  QStringLiteral("Note:  This will overrite the current settings file (if it "
                                 "exists)"),
                  QStringLiteral("Save Settings?")))
        return;
    // Taken once, after the question, so that the file and the report of cut settings describe the
    // same values.
    const GameSettings settings = currentSettings();
    const QString path = settingsFilePath();
    if (!saveSettings(path, settings)) {
        reportIoError(QStringLiteral("The settings could not be saved to: ") + path);
        return;
    }
    markSaved();
    QString report = QStringLiteral("Settings Saved to: ") + path;
    // A cut setting does not make the save fail. If a text is 10 characters longer than its field,
    // the file gets its start, the window keeps it whole and the report names it.
    const QList<Setting> cut = cutSettings(settings);
    if (!cut.isEmpty()) {
        QStringList names;
        for (Setting setting : cut)
            names.append(settingName(setting));
        report += newline() + QStringLiteral("Note:  Too long for the settings file, cut: ")
                  + names.join(QStringLiteral(", "));
    }
    prompter().message(report, QStringLiteral("Saved"), Prompter::Icon::Information);
}

void Kolabrix::CmdLoadSettings_Click()
{
    if (!askYesNo(QStringLiteral("Do you want to load the settings file?"),
                  QStringLiteral("Note:  This will override the current settings"),
                  QStringLiteral("Load Settings?")))
        return;
    const QString path = settingsFilePath();
    // Read completely before any field is touched, so a failed load leaves the current settings as
    // they were.
    const std::optional<GameSettings> settings = loadSettings(path);
    if (!settings) {
        reportIoError(settingsNotLoadedText(path));
        return;
    }
    QString report = QStringLiteral("Settings Loaded");
    const bool folderFound = applySettings(*settings);
    // Has to follow applySettings, which changes fields and reports an edit itself; in the other
    // order the freshly loaded settings would count as unsaved. A folder that was not found does
    // not undo the load, since the other settings are already in place.
    markSaved();
    if (!folderFound)
        report += newline() + QStringLiteral("Note:  ")
                  + folderNotFoundText((*settings)[Setting::DirList]);
    prompter().message(report, QStringLiteral("Loaded"), Prompter::Icon::Information);
}

void Kolabrix::CmdWeaponSettings_Click()
{
    presentFrom(weaponSettings(), CmdWeaponSettings);
}

void Kolabrix::CmdAddBackground_Click()
{
    // Nothing comes back when the dialog is cancelled, and the list then stays as it is.
    if (const std::optional<QString> name = relitiveCommon(FileKind::Image)) {
        // A text still held back would otherwise be put into the field later, over the entry added
        // here.
        setListsAwaitingPaint();
        appendToField(TxtBackgrounds, backgroundEntry(*name));
    }
}

void Kolabrix::CmdBuildBack_Click()
{
    writeListFile(field(Setting::TxtBackgroundFile), TxtBackgrounds, backgroundListExtension());
}

void Kolabrix::CmdSoundType_Click(int index)
{
    setListsAwaitingPaint();
    // The index is a position in soundEventCaptions and must lie within it, because at() does no
    // recovery for a bad one. The sound itself comes from TxtCurrentSound, filled by hand or by
    // CmdSelectSoundFile_Click.
    appendToField(TxtSoundFile, soundEntry(soundEventCode(soundEventCaptions().at(index)),
                                           TxtCurrentSound->text()));
}

void Kolabrix::CmdBuildSound_Click()
{
    writeListFile(field(Setting::TxtSoundFilename), TxtSoundFile, soundListExtension());
}

void Kolabrix::writeListFile(const QLineEdit *nameField, const QPlainTextEdit *list,
                             const QString &extension)
{
    // Must come before the emptiness test below: a list whose text is still held back would look
    // empty or be written with its old content.
    setListsAwaitingPaint();
    const QString path = joinPath(m_workingDirectory, listFileName(nameField->text(), extension));
    // An empty list text is most often a fresh start, not a wish to clear the file on disk.
    if (isFieldEmpty(list) && listFileHasEntries(path)
        && !askYesNo(QStringLiteral("Do you want to write an empty list over ") + path
                         + QStringLiteral("?"),
                     QStringLiteral("Note:  The file is not empty; every line in it will be lost"),
                     QStringLiteral("Empty List?")))
        return;
    if (!writeWholeFile(path, listFileBytes(fieldBytes(list)))) {
        reportIoError(path + QStringLiteral(" could not be written"));
        return;
    }
    prompter().message(path + QStringLiteral(" created"), QString(), Prompter::Icon::None);
}

void Kolabrix::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, whatever other window is still open.
    event->accept();
    QCoreApplication::quit();
}

} // namespace kolabrix::config
