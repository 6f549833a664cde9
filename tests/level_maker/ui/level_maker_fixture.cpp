/*
 * Drives the window through its own buttons, with a scripted prompter supplying the choices, and
 * reads back what the window and the prompter then hold.
 */
#include "level_maker_fixture.h"

#include "field_text.h"

#include <QCoreApplication>
#include <QEvent>

namespace kolabrix::level_maker::testing {

void chooseScenario(KolabrixLevelMaker &window, ScriptedPrompter &script, const QString &path)
{
    // Queued before the click, because click() runs its handler before it returns.
    script.files.enqueue(path);
    window.CmdChooseFile->click();
}

QString levelsText(const KolabrixLevelMaker &window)
{
    return fieldText(window.TxtLevels);
}

QStringList messageTexts(const ScriptedPrompter &script)
{
    QStringList texts;
    for (const ScriptedPrompter::Shown &box : script.messages())
        texts.append(box.text);
    return texts;
}

QString loadQuestion()
{
    return QStringLiteral("Do you want to load another file without saving?\r\n"
                          "Note:  All unsaved data will be lost");
}

void deleteClosedWindows()
{
    // processEvents() alone can leave deferred deletions pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace kolabrix::level_maker::testing
