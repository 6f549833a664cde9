#include "kolabrix_window.h"

#include "weapon_settings_window.h"
#include "work_keeper.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kolabrix::config {

void Kolabrix::trackUnsavedChanges()
{
    for (QLineEdit *edit : std::as_const(m_fields))
        connect(edit, &QLineEdit::textChanged, this, &Kolabrix::settingsEdited);
    connect(OptBack[0], &QRadioButton::toggled, this, &Kolabrix::settingsEdited);
    // The lists' own modified state, which a whole text set at once (setFieldText) sets too; it
    // changes only when the state does, whatever the list's length.
    for (QPlainTextEdit *list : {TxtBackgrounds, TxtSoundFile})
        connect(list, &QPlainTextEdit::modificationChanged, this, &Kolabrix::showModified);
    markSaved();
}

void Kolabrix::watchWeaponSettings(FrmWeaponSettings *window)
{
    for (Setting setting : FrmWeaponSettings::shownSettings()) {
        connect(window->field(setting), &QLineEdit::textChanged, this, &Kolabrix::settingsEdited);
        connect(window->field(setting), &QLineEdit::textChanged, m_keeper,
                &WorkKeeper::workChanged);
    }
    // Closed from its frame, the window takes its texts along and the defaults count again; by
    // the time the queued call runs, the window is gone.
    connect(window, &QObject::destroyed, this, &Kolabrix::settingsEdited, Qt::QueuedConnection);
}

// Every setting but the two list texts, read without making the advanced settings window: while
// it does not exist, its settings hold their defaults.
GameSettings Kolabrix::singleLineSettings() const
{
    GameSettings settings;
    for (int i = 0; i < settingCount; ++i) {
        const Setting setting = settingAt(i);
        switch (setting) {
        case Setting::OptBack:
            settings[setting] = scaleBackgroundFlag(OptBack[0]->isChecked());
            break;
        case Setting::TxtSoundFile:
        case Setting::TxtBackgrounds: settings[setting].clear(); break;
        case Setting::DirList: settings[setting] = m_workingDirectory; break;
        default:
            if (const QLineEdit *edit = field(setting))
                settings[setting] = edit->text();
            else if (m_weaponSettings)
                settings[setting] = m_weaponSettings->field(setting)->text();
            else
                settings[setting] =
                    m_advancedAwaitingWindow.value(setting, settingInfo(setting).defaultText);
            break;
        }
    }
    return settings;
}

void Kolabrix::markSaved()
{
    m_savedSettings = singleLineSettings();
    m_settingsChanged = false;
    TxtBackgrounds->document()->setModified(false);
    TxtSoundFile->document()->setModified(false);
    showModified();
    // What is saved or loaded now is what the folder's settings would have replaced.
    showFolderSettingsBar(false);
}

void Kolabrix::settingsEdited()
{
    m_settingsChanged = singleLineSettings() != m_savedSettings;
    showModified();
}

bool Kolabrix::hasUnsavedSettings() const
{
    GameSettings now = singleLineSettings();
    now[Setting::DirList] = m_savedSettings[Setting::DirList];
    return now != m_savedSettings || TxtBackgrounds->document()->isModified()
           || TxtSoundFile->document()->isModified();
}

void Kolabrix::showModified()
{
    setWindowModified(m_settingsChanged || TxtBackgrounds->document()->isModified()
                      || TxtSoundFile->document()->isModified());
}

} // namespace kolabrix::config
