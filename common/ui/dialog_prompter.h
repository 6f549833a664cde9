#pragma once

#include "prompter.h"

namespace kolabrix {

// The title of a box or input box that is given none: the program's name, set once at start.
// (The programs set no application display name, which Qt would append to every title.)
void setUntitledBoxTitle(const QString &title);

// The prompter the programs use: Qt's own message box, input box and file dialog, modal to the
// active window.
class DialogPrompter final : public Prompter
{
public:
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer byDefault) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
    std::optional<QString> chooseFile(FileDialogStyle style, const QString &filter,
                                      const QString &startFolder,
                                      const QString &fileName = QString(),
                                      const QString &title = QString()) override;
};

} // namespace kolabrix
