/*
 * Stands in for the user: each question is first recorded in one shared list, then answered from
 * the queue of its kind. Answers must be queued before the code under test asks, in the order of
 * its questions.
 */
#include "scripted_prompter.h"

namespace kolabrix {

// Keeps the order in which the boxes appeared and leaves out input boxes and file dialogs.
QList<ScriptedPrompter::Shown> ScriptedPrompter::messages() const
{
    QList<Shown> boxes;
    for (const Shown &entry : shown) {
        if (entry.kind == Kind::Message)
            boxes.append(entry);
    }
    return boxes;
}

// Drops unused answers along with the record, so that none is left over for a later question.
void ScriptedPrompter::clear()
{
    answers.clear();
    inputs.clear();
    files.clear();
    shown.clear();
}

Prompter::Answer ScriptedPrompter::message(const QString &text, const QString &title, Icon icon,
                                           Buttons buttons, Answer byDefault)
{
    Shown entry;
    entry.kind = Kind::Message;
    entry.text = text;
    entry.title = title;
    entry.icon = icon;
    entry.buttons = buttons;
    entry.byDefault = byDefault;
    shown.append(entry);
    // A queued answer is returned as it is, without a check against the buttons. With none queued,
    // a Yes and No box gives No even when byDefault is Yes.
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

QString ScriptedPrompter::input(const QString &prompt, const QString &title,
                                const QString &defaultText)
{
    Shown entry;
    entry.kind = Kind::Input;
    entry.text = prompt;
    entry.title = title;
    entry.fileName = defaultText;
    shown.append(entry);
    // The default text is recorded but not returned: an empty queue acts as a cancelled box.
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

std::optional<QString> ScriptedPrompter::chooseFile(FileDialogStyle style, const QString &filter,
                                                    const QString &startFolder,
                                                    const QString &fileName,
                                                    const QString &title)
{
    Shown entry;
    entry.kind = Kind::ChooseFile;
    entry.text = filter;
    entry.title = title;
    entry.style = style;
    entry.folder = startFolder;
    entry.fileName = fileName;
    shown.append(entry);
    if (files.isEmpty())
        return std::nullopt;
    // A queued entry may itself hold no value, which scripts a cancelled dialog between two chosen
    // files.
    return files.dequeue();
}

} // namespace kolabrix
