/*
 * Moves settings between GameSettings and the fields, keeps the working directory in step with the
 * folder and drive lists, and fills fields from file dialogs. applySettings spreads a record over
 * the main window, the advanced window and the two lists; currentSettings gathers it again. While
 * the window is visible but not yet painted, texts wait in m_listsAwaitingPaint and
 * m_advancedAwaitingWindow until setListsAwaitingPaint and weaponSettings hand them over. Folder
 * changes go through setWorkingDirectory, which updates the title, label, marked folder and folder
 * list together.
 */
#include "kolabrix_window.h"

#include "field_text.h"
#include "paths.h"
#include "prompter.h"
#include "setting_marks.h"
#include "settings_record.h"
#include "weapon_settings_window.h"
#include "window_placement.h"
#include "work_keeper.h"
#include "working_directory.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSortFilterProxyModel>

#include <utility>

namespace kolabrix::config {

namespace {

// The folders' names only: a screen reader hears one item per folder, not a row of name, size,
// kind and date.
class FolderNames : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsColumn(int column, const QModelIndex &) const override { return column == 0; }
};

} // namespace

FrmWeaponSettings *Kolabrix::weaponSettings()
{
    // Made on first use and then kept; the main window is its parent and deletes it. Settings that
    // arrived earlier replace the defaults here, before watchWeaponSettings is called.
    if (!m_weaponSettings) {
        m_weaponSettings = new FrmWeaponSettings(
            [this](FileKind kind) { return relitiveCommon(kind); }, m_markedFolder, this);
        for (auto text = m_advancedAwaitingWindow.cbegin(); text != m_advancedAwaitingWindow.cend();
             ++text)
            m_weaponSettings->field(text.key())->setText(text.value());
        m_advancedAwaitingWindow.clear();
        centreOnScreen(m_weaponSettings);
        watchWeaponSettings(m_weaponSettings);
    }
    return m_weaponSettings;
}

// Null until weaponSettings has made the window, for callers that must not create it by looking.
FrmWeaponSettings *Kolabrix::existingWeaponSettings() const
{
    return m_weaponSettings;
}

QLineEdit *Kolabrix::settingEdit(Setting setting)
{
    // A setting without a field in the main window belongs to the advanced window, so asking for
    // one can create that window.
    if (QLineEdit *edit = field(setting))
        return edit;
    return weaponSettings()->field(setting);
}

GameSettings Kolabrix::currentSettings()
{
    // A command that reads the advanced settings makes their window, with its defaults.
    weaponSettings();
    // Without this the lists would be read before a loaded text has reached them.
    setListsAwaitingPaint();
    GameSettings settings = singleLineSettings();
    settings[Setting::TxtSoundFile] = fieldText(TxtSoundFile);
    settings[Setting::TxtBackgrounds] = fieldText(TxtBackgrounds);
    return settings;
}

// Returns whether the folder in DirList could be opened. The other settings are applied either
// way, and on false the working directory stays where it was.
bool Kolabrix::applySettings(const GameSettings &settings)
{
    for (int i = 0; i < settingCount; ++i) {
        const Setting setting = settingAt(i);
        switch (setting) {
        // These two have no line edit to fill; they are applied after the loop.
        case Setting::OptBack:
        case Setting::DirList: break;
        case Setting::TxtSoundFile: setListText(TxtSoundFile, settings[setting]); break;
        case Setting::TxtBackgrounds: setListText(TxtBackgrounds, settings[setting]); break;
        default:
            // Going through settingEdit would create the advanced window and delay the first
            // paint, so the text waits instead. Once that window exists, or after the first paint,
            // it is set directly.
            if (!field(setting) && !m_weaponSettings && isVisible() && !m_firstPaintDone)
                m_advancedAwaitingWindow.insert(setting, settings[setting]);
            else
                settingEdit(setting)->setText(settings[setting]);
            break;
        }
    }
    OptBack[settings.scalesBackground() ? 0 : 1]->setChecked(true);
    return setWorkingDirectory(settings[Setting::DirList]);
}

void Kolabrix::setListText(QPlainTextEdit *list, const QString &text)
{
    if (isVisible() && !m_firstPaintDone) {
        m_listsAwaitingPaint.insert(list, text);
        // The change counts from now on, although the field gets the text only later.
        list->document()->setModified(true);
        return;
    }
    // An older text still waiting would later replace this newer one.
    m_listsAwaitingPaint.remove(list);
    setFieldText(list, text);
}

void Kolabrix::setListsAwaitingPaint()
{
    // The table is emptied before any field changes, so a nested call finds nothing left to do.
    const QHash<QPlainTextEdit *, QString> awaiting = std::exchange(m_listsAwaitingPaint, {});
    for (auto list = awaiting.cbegin(); list != awaiting.cend(); ++list) {
        // Setting the text changes the modified flag. The change was already counted when the text
        // was held back, and may have been saved since, so the flag is put back as it stood.
        const bool modified = list.key()->document()->isModified();
        setFieldText(list.key(), list.value());
        list.key()->document()->setModified(modified);
    }
}

// On false nothing has changed: the folder is tested before the first assignment.
bool Kolabrix::setWorkingDirectory(const QString &path)
{
    if (path.isEmpty() || !canOpenDirectory(path))
        return false;
    m_workingDirectory = directoryText(path);
    setWindowTitle(documentTitle(m_workingDirectory, windowTitleText()));
    m_keeper->workChanged();
    m_markedFolder->setPath(m_workingDirectory);
    settingsEdited();
    LblDirectory->setText(m_workingDirectory);
    // Before prepareDirectoryLists has run there is no model; that method shows the current folder
    // itself.
    if (m_directoryModel)
        showWorkingDirectory();
    return true;
}

QString Kolabrix::settingsFilePath() const
{
    return joinPath(m_workingDirectory, TxtSettingsFile->text());
}

void Kolabrix::prepareDirectoryLists()
{
    if (m_directoryModel)
        return;
    m_directoryModel = new QFileSystemModel(this);
    // NoDot hides "." but leaves "..", which is the way up to the parent folder.
    m_directoryModel->setFilter(QDir::AllDirs | QDir::NoDot);
    m_folderNames = new FolderNames(this);
    m_folderNames->setSourceModel(m_directoryModel);
    DirList->setModel(m_folderNames);
    connect(DirList, &QListView::activated, this, &Kolabrix::openFolder);
    showWorkingDirectory();

    DrvList->addItems(listedVolumes());
    m_lastDrive = volumeRootOf(m_workingDirectory);
    // The working directory may lie on a volume that listedVolumes leaves out; it is added so that
    // the current drive can be selected.
    if (DrvList->findText(m_lastDrive) < 0)
        DrvList->addItem(m_lastDrive);
    DrvList->setCurrentText(m_lastDrive);
    // Connected last, so that filling the list and selecting the drive do not run DrvList_Change.
    connect(DrvList, &QComboBox::currentIndexChanged, this, &Kolabrix::DrvList_Change);
}

void Kolabrix::showWorkingDirectory()
{
    const QModelIndex folder = m_directoryModel->setRootPath(m_workingDirectory);
    // The model's index belongs to the source model, while the view needs one from the proxy;
    // openFolder maps the other way.
    DirList->setRootIndex(m_folderNames->mapFromSource(folder));
}

void Kolabrix::openFolder(const QModelIndex &index)
{
    if (setWorkingDirectory(m_directoryModel->filePath(m_folderNames->mapToSource(index))))
        offerFolderSettings();
}

void Kolabrix::DrvList_Change()
{
    const QString drive = DrvList->currentText();
    if (setWorkingDirectory(drive)) {
        // Moves on only after success, since this is the entry the list returns to when a drive
        // cannot be opened.
        m_lastDrive = drive;
        offerFolderSettings();
        return;
    }
    prompter().message(QStringLiteral("Can't access drive"), QStringLiteral("IO Error!"),
                       Prompter::Icon::Warning);
    // The working directory never left the last drive, so only the list goes back.
    const QSignalBlocker quiet(DrvList);
    // With signals on, this would run DrvList_Change again.
    DrvList->setCurrentText(m_lastDrive);
}

std::optional<QString> Kolabrix::relitiveCommon(FileKind kind)
{
    // Every use opens in the working directory, so that a name typed in the dialog, such as
    // "backgrounds/desert.jpg", means the same each time: relative to that directory.
    m_dialogPrimed = true;
    const std::optional<QString> chosen =
        prompter().chooseFile(Prompter::FileDialogStyle::Pick, fileFilter(kind),
                              m_workingDirectory, QString(), chooserTitle(kind));
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    m_lastRelative = relativeName(m_workingDirectory, *chosen);
    return m_lastRelative;
}

void Kolabrix::chooseInto(QLineEdit *target, FileKind kind)
{
    // A cancelled dialog leaves the target's text alone.
    if (const std::optional<QString> name = relitiveCommon(kind))
        target->setText(*name);
}

void Kolabrix::CmdIntro_Click()
{
    chooseInto(field(Setting::TxtIntro), FileKind::Image);
}

void Kolabrix::Command1_Click()
{
    chooseInto(field(Setting::TxtEnd), FileKind::Image);
}

void Kolabrix::CmdChooseLevel_Click()
{
    chooseInto(field(Setting::TxtLevelFile), FileKind::Level);
}

void Kolabrix::CmdSelectBack_Click()
{
    chooseInto(field(Setting::TxtBackgroundFile), FileKind::BackgroundList);
}

void Kolabrix::CmdSelectSoundFile_Click()
{
    // The name goes into TxtCurrentSound only; CmdSoundType_Click turns it into a line of the
    // sound list.
    chooseInto(TxtCurrentSound, FileKind::Sound);
}

void Kolabrix::CmdSelectSound_Click()
{
    chooseInto(field(Setting::TxtSoundFilename), FileKind::SoundList);
}

} // namespace kolabrix::config
