#pragma once

#include "prompter.h"

namespace kolabrix {

// The prompter the programs use: Qt's own message box, input box and file dialog, modal to the
// active window.
class DialogPrompter final : public Prompter
{
public:
    Answer message(const QString &text, const QString &title, Icon icon,
                   Buttons buttons) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
    std::optional<QString> chooseFile(FileDialogStyle style, const QString &filter,
                                      const QString &startFolder,
                                      const QString &fileName) override;
};

} // namespace kolabrix
