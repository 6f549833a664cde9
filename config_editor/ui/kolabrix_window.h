#pragma once

#include "file_choice.h"
#include "game_start.h"
#include "game_settings.h"
#include "work_snapshot.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTabWidget;
class QVBoxLayout;

namespace kolabrix {
class AboutBox;
struct AboutTexts;
class WorkKeeper;
}

namespace kolabrix::config {

class FrmWeaponSettings;
class MarkedFolder;

// The config editor's main window: the settings on five tabs, the working directory, and the
// commands that write the page, the settings file and the two list files.
class Kolabrix : public QWidget
{
    Q_OBJECT

public:
    explicit Kolabrix(QWidget *parent = nullptr);

    // What the About window shows; --version shows its version too.
    static AboutTexts aboutTexts();

    QLineEdit *field(Setting setting) const { return m_fields.value(setting); }

    // The advanced settings window, created hidden with its defaults when it does not exist.
    FrmWeaponSettings *weaponSettings();
    FrmWeaponSettings *existingWeaponSettings() const;
    AboutBox *about() const { return m_about; }
    // Keeps the unsaved work safe from a crash; started by the program, not by the window.
    WorkKeeper *workKeeper() const { return m_keeper; }

    GameSettings currentSettings();
    // Gives every setting to its control; false when the stored working directory is missing,
    // which then stays as it was.
    bool applySettings(const GameSettings &settings);

    QString workingDirectory() const { return m_workingDirectory; }
    bool setWorkingDirectory(const QString &path);
    // Starts in `folder` (the command line's), as if the program had been started there; a
    // folder that cannot be opened is reported and the working directory stays. A file stands
    // for its folder: a settings file is loaded, a background or sound list fills its list text.
    void startInFolder(const QString &folder);
    // The settings file named in its field, where the working directory has one: loaded at once
    // while nothing is unsaved, else offered on a bar above the tabs. Runs at start and when the
    // user opens another folder.
    void offerFolderSettings();
    // The bar that offers the folder's settings while unsaved work would be lost, or null before
    // it was first needed.
    QWidget *folderSettingsBar() const { return m_folderSettingsBar; }
    QString settingsFilePath() const;

    // The relative file choice every chooser of both windows uses.
    std::optional<QString> relitiveCommon(FileKind kind);

    // Where Launch looks for Java and the applet host; tests point it elsewhere.
    play::LaunchSetup &launchSetup() { return m_launchSetup; }

    QString lastDrive() const { return m_lastDrive; }
    bool dialogPrimed() const { return m_dialogPrimed; }
    QString lastRelative() const { return m_lastRelative; }

    QTabWidget *TabMain;
    QLabel *LblDirectory;
    QListView *DirList;
    QComboBox *DrvList;
    std::array<QRadioButton *, 2> OptBack;
    QPushButton *CmdIntro;
    QPushButton *Command1;
    QPushButton *CmdWeaponSettings;
    QPushButton *CmdChooseLevel;
    QPushButton *CmdAddBackground;
    QPlainTextEdit *TxtBackgrounds;
    QPushButton *CmdBuildBack;
    QPushButton *CmdSelectBack;
    QPlainTextEdit *TxtSoundFile;
    QLineEdit *TxtCurrentSound;
    QPushButton *CmdSelectSoundFile;
    std::array<QPushButton *, 8> CmdSoundType;
    QPushButton *CmdSelectSound;
    QPushButton *CmdBuildSound;
    QPushButton *CmdLoadSettings;
    QPushButton *CmdSave;
    QLineEdit *TxtSettingsFile;
    QPushButton *CmdAbout;
    QPushButton *CmdBuild;
    QPushButton *CmdBuildAll;
    QPushButton *CmdLaunch;
    QPushButton *CmdExit;

public Q_SLOTS:
    void CmdBuild_Click();
    void CmdBuildAll_Click();
    void CmdLaunch_Click();
    void CmdExit_Click();
    void CmdSave_Click();
    void CmdLoadSettings_Click();
    void CmdWeaponSettings_Click();
    void CmdIntro_Click();
    void Command1_Click();
    void CmdChooseLevel_Click();
    void CmdAddBackground_Click();
    void CmdSelectBack_Click();
    void CmdBuildBack_Click();
    void CmdSelectSoundFile_Click();
    void CmdSoundType_Click(int index);
    void CmdSelectSound_Click();
    void CmdBuildSound_Click();
    void DrvList_Change();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How a Launch ended: the button usable again, or not, with its box, when there is no way.
    void launchEnded(const play::GameStart &start);
    void buildFileOptionsTab(QWidget *tab);
    void buildGameOptions1Tab(QWidget *tab);
    void buildGameOptions2Tab(QWidget *tab);
    void buildBackgroundTab(QWidget *tab);
    void buildSoundTab(QWidget *tab);
    QWidget *buildSettingsFileRow();
    QWidget *buildCommandRow();
    void connectCommands();

    // Unsaved work: the settings differ from those last saved to or loaded from the settings
    // file. The single-line settings are short and compared with a copy; the two list texts keep
    // their own modified state.
    void trackUnsavedChanges();
    void watchWeaponSettings(FrmWeaponSettings *window);
    GameSettings singleLineSettings() const;
    void markSaved();
    void settingsEdited();
    void showModified();
    // Unsaved work that loading the folder's settings would replace: the working directory
    // alone does not count, as the user walks through folders.
    bool hasUnsavedSettings() const;
    // The unsaved work as the recovery snapshot keeps it, and back.
    void keepWorkSafe();
    WorkFields work();
    void restoreWork(const WorkFields &work);

    // The title's text after the working folder's name.
    static QString windowTitleText();
    static QString settingsNotLoadedText(const QString &path);
    // "The folder ... was not found; the working directory is still ...".
    QString folderNotFoundText(const QString &folder) const;
    // Loads the working directory's settings file as "Load Settings" does, but in the folder it
    // was found in and without a box; false when the file is no settings file.
    bool loadFolderSettings();
    void showFolderSettingsBar(bool shown);
    void openListFile(const QString &path, Setting nameField, QPlainTextEdit *list);
    // Sets a list text as setFieldText does, or, between showing and the first paint, keeps it
    // for then, with the list counted as changed as it would be.
    void setListText(QPlainTextEdit *list, const QString &text);
    // Sets the list texts kept for the first paint, each with the modified state its list has.
    void setListsAwaitingPaint();

    QLineEdit *addField(Setting setting, QWidget *parent);
    QLineEdit *settingEdit(Setting setting);
    void chooseInto(QLineEdit *target, FileKind kind);
    void writeListFile(const QLineEdit *nameField, const QPlainTextEdit *list,
                       const QString &extension);
    // Writes the page as Build HTML does; a failure is reported and gives false.
    bool writePage(const QString &path, const QByteArray &page);
    // Before a launch: when the page at `path` is not what Build HTML would write now, asks
    // whether to build it first, and builds it on Yes; false when that build failed.
    bool buildBeforeLaunch(const QString &path);

    // The directory and drive lists are filled when their tab is first shown, so starting the
    // program neither scans folders nor reads the mount table.
    void prepareDirectoryLists();
    void showWorkingDirectory();
    void openFolder(const QModelIndex &index);

    QHash<Setting, QLineEdit *> m_fields;
    QPointer<FrmWeaponSettings> m_weaponSettings;
    AboutBox *m_about;
    QFileSystemModel *m_directoryModel = nullptr;
    QSortFilterProxyModel *m_folderNames = nullptr;
    QString m_workingDirectory;
    // The working directory as the marks look for the files named in it.
    MarkedFolder *m_markedFolder;
    QString m_lastDrive;
    bool m_dialogPrimed = false;
    QString m_lastRelative;
    GameSettings m_savedSettings;
    bool m_settingsChanged = false;
    play::LaunchSetup m_launchSetup = play::LaunchSetup::fromEnvironment();
    WorkKeeper *m_keeper = nullptr;
    QWidget *m_folderSettingsBar = nullptr;
    // Between showing and the first paint, settings loaded for the advanced settings window wait
    // here instead of making it: the start shows the main window first, and the advanced one is
    // made, with these texts, right after (or as soon as anything reads or shows it).
    bool m_firstPaintDone = false;
    QHash<Setting, QString> m_advancedAwaitingWindow;
    // So do the list texts: their pages are not shown at the start, and a long line is laid out
    // as it is set. Anything that reads or sets a list text before they are set sets them first.
    QHash<QPlainTextEdit *, QString> m_listsAwaitingPaint;
    QVBoxLayout *m_mainLayout = nullptr;
};

} // namespace kolabrix::config
