#include "kolabrix_window.h"

#include "field_text.h"
#include "guarded_read.h"
#include "list_files.h"
#include "newline.h"
#include "prompter.h"
#include "settings_record.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kolabrix::config {

void Kolabrix::startInFolder(const QString &folder)
{
    // A file opened from a file manager stands for its folder.
    const QFileInfo given(folder);
    const QString start = given.isFile() ? given.absolutePath() : given.absoluteFilePath();
    if (!setWorkingDirectory(start)) {
        prompter().message(folderNotFoundText(folder), QStringLiteral("IO Error!"),
                           Prompter::Icon::Warning);
        offerFolderSettings();
        return;
    }
    // The folder the program starts in is no change of the user's.
    markSaved();
    if (!given.isFile()) {
        offerFolderSettings();
        return;
    }
    const QString suffix = QLatin1Char('.') + given.suffix();
    if (suffix == QLatin1Char('.') + QFileInfo(defaultSettingsFileName()).suffix()) {
        TxtSettingsFile->setText(given.fileName());
        if (!loadFolderSettings())
            prompter().message(settingsNotLoadedText(settingsFilePath()),
                               QStringLiteral("IO Error!"), Prompter::Icon::Warning);
        return;
    }
    offerFolderSettings();
    if (suffix == backgroundListExtension())
        openListFile(given.filePath(), Setting::TxtBackgroundFile, TxtBackgrounds);
    else if (suffix == soundListExtension())
        openListFile(given.filePath(), Setting::TxtSoundFilename, TxtSoundFile);
}

QString Kolabrix::folderNotFoundText(const QString &folder) const
{
    return QStringLiteral("The folder ") + folder
           + QStringLiteral(" was not found; the working directory is still ")
           + m_workingDirectory;
}

QString Kolabrix::settingsNotLoadedText(const QString &path)
{
    return QStringLiteral("The settings could not be loaded from: ") + path;
}

void Kolabrix::openListFile(const QString &path, Setting nameField, QPlainTextEdit *list)
{
    ListFileRead read = readListFile(path);
    if (!read.text) {
        prompter().message(QStringLiteral("The list could not be loaded from: ") + path + newline()
                               + notReadNote(read.reason),
                           QStringLiteral("IO Error!"), Prompter::Icon::Warning);
        return;
    }
    // The list shows on its own page, and Build writes it back to the file it came from. A list
    // the text already holds is no change.
    field(nameField)->setText(QFileInfo(path).fileName());
    setListsAwaitingPaint();
    if (*read.text != fieldText(list))
        setListText(list, *read.text);
    for (int page = 0; page < TabMain->count(); ++page) {
        if (TabMain->widget(page)->isAncestorOf(list))
            TabMain->setCurrentIndex(page);
    }
}

void Kolabrix::offerFolderSettings()
{
    const bool found = QFileInfo(settingsFilePath()).isFile();
    if (found && !hasUnsavedSettings()) {
        loadFolderSettings();
        return;
    }
    showFolderSettingsBar(found);
}

bool Kolabrix::loadFolderSettings()
{
    std::optional<GameSettings> settings = loadSettings(settingsFilePath());
    showFolderSettingsBar(false);
    if (!settings)
        return false;
    // The folder the file was found in stays the working directory, whatever folder the file
    // was saved in: a game folder copied elsewhere is edited where it now is.
    (*settings)[Setting::DirList] = m_workingDirectory;
    applySettings(*settings);
    markSaved();
    return true;
}

void Kolabrix::showFolderSettingsBar(bool shown)
{
    if (!m_folderSettingsBar) {
        if (!shown)
            return;
        m_folderSettingsBar = new QWidget(this);
        m_folderSettingsBar->setObjectName(QStringLiteral("FolderSettingsBar"));
        auto *text = new QLabel(QStringLiteral("This folder has its own settings:"),
                                m_folderSettingsBar);
        auto *load = new QPushButton(QStringLiteral("Load"), m_folderSettingsBar);
        load->setObjectName(QStringLiteral("CmdLoadFolderSettings"));
        auto *keep = new QPushButton(QStringLiteral("Keep &mine"), m_folderSettingsBar);
        keep->setObjectName(QStringLiteral("CmdKeepMine"));
        auto *row = new QHBoxLayout(m_folderSettingsBar);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(text, 1);
        row->addWidget(load);
        row->addWidget(keep);
        connect(load, &QPushButton::clicked, this, &Kolabrix::loadFolderSettings);
        connect(keep, &QPushButton::clicked, this, [this] { showFolderSettingsBar(false); });
        // Above the tabs that hold the fields, under the banner.
        m_mainLayout->insertWidget(m_mainLayout->indexOf(TabMain), m_folderSettingsBar);
    }
    m_folderSettingsBar->setVisible(shown);
}

} // namespace kolabrix::config
