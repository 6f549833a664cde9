#pragma once

#include "prompter.h"

#include <QString>

#include <optional>

namespace kolabrix::level_maker {

// A file dialog that opens where its previous choice was, with that file's name preset.
class FileChoice
{
public:
    FileChoice(Prompter::FileDialogStyle style, const QString &filter, const QString &title);

    // The chosen path, or nothing when the dialog was cancelled (the last choice then stays).
    std::optional<QString> choose();

private:
    Prompter::FileDialogStyle m_style;
    QString m_filter;
    QString m_title;
    QString m_last;
};

} // namespace kolabrix::level_maker
