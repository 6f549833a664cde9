#pragma once

#include "prompter.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace kolabrix {

// A prompter for tests: records every box and dialog and answers from queues. With a queue
// empty it gives the answer that changes least: OK, No, the empty text, a cancelled dialog.
class ScriptedPrompter final : public Prompter
{
public:
    enum class Kind { Message, Input, ChooseFile };

    struct Shown
    {
        Kind kind = Kind::Message;
        QString text;  // message text, input prompt, or file filter
        QString title; // message, input or file dialog title
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        Answer byDefault = Answer::No; // the button Enter presses in a Yes and No box
        FileDialogStyle style = FileDialogStyle::Open;
        QString folder;   // start folder of a file dialog
        QString fileName; // default text of an input box, or preset file name of a dialog
    };

    QQueue<Answer> answers;
    QQueue<QString> inputs;
    QQueue<std::optional<QString>> files;
    QList<Shown> shown;

    QList<Shown> messages() const;
    void clear();

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer byDefault) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
    std::optional<QString> chooseFile(FileDialogStyle style, const QString &filter,
                                      const QString &startFolder,
                                      const QString &fileName = QString(),
                                      const QString &title = QString()) override;
};

} // namespace kolabrix
