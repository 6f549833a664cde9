#include "kolabrix_window.h"

#include "field_text.h"
#include "prompter.h"
#include "recovery_question.h"
#include "work_keeper.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kolabrix::config {

namespace {

bool isListText(Setting setting)
{
    return setting == Setting::TxtBackgrounds || setting == Setting::TxtSoundFile;
}

} // namespace

// What a restart would lose: every setting of both windows, the two list texts, the settings
// file name and the working directory.
void Kolabrix::keepWorkSafe()
{
    m_keeper = new WorkKeeper(
        this, {QStringLiteral("config-editor"), QStringLiteral("Kolabrix Config Editor")},
        [this] { return work(); }, [this](const WorkFields &work) { restoreWork(work); });
    for (QLineEdit *edit : std::as_const(m_fields))
        connect(edit, &QLineEdit::textChanged, m_keeper, &WorkKeeper::workChanged);
    connect(TxtSettingsFile, &QLineEdit::textChanged, m_keeper, &WorkKeeper::workChanged);
    connect(OptBack[0], &QRadioButton::toggled, m_keeper, &WorkKeeper::workChanged);
    for (QPlainTextEdit *list : {TxtBackgrounds, TxtSoundFile})
        connect(list, &QPlainTextEdit::textChanged, m_keeper, &WorkKeeper::workChanged);
}

// Copies only, and no window made: the list texts are their mirrors', shared until the next
// edit (lists loaded before the first paint are set first), and the advanced settings are read
// as singleLineSettings reads them.
WorkFields Kolabrix::work()
{
    setListsAwaitingPaint();
    WorkFields fields;
    const GameSettings settings = singleLineSettings();
    for (int i = 0; i < settingCount; ++i) {
        const Setting setting = settingAt(i);
        fields.insert(settingInfo(setting).control,
                      isListText(setting) ? fieldRawText(setting == Setting::TxtBackgrounds
                                                             ? TxtBackgrounds
                                                             : TxtSoundFile)
                                          : settings[setting]);
    }
    fields.insert(TxtSettingsFile->objectName(), TxtSettingsFile->text());
    return fields;
}

void Kolabrix::restoreWork(const WorkFields &work)
{
    setListsAwaitingPaint();
    GameSettings settings = singleLineSettings();
    settings[Setting::TxtBackgrounds] = fieldRawText(TxtBackgrounds);
    settings[Setting::TxtSoundFile] = fieldRawText(TxtSoundFile);
    for (int i = 0; i < settingCount; ++i) {
        const Setting setting = settingAt(i);
        settings[setting] = work.value(settingInfo(setting).control, settings[setting]);
    }
    // A working directory that is gone meanwhile stays as it is, and the user is told.
    if (!applySettings(settings))
        prompter().message(folderNotFoundText(settings[Setting::DirList]),
                           recoveredWorkTitle(), Prompter::Icon::Warning);
    TxtSettingsFile->setText(work.value(TxtSettingsFile->objectName(), TxtSettingsFile->text()));
    // Recovered work is unsaved work, also where it equals what was last saved.
    TxtBackgrounds->document()->setModified(true);
    showModified();
}

} // namespace kolabrix::config
