#include "file_choice.h"

#include <QFileInfo>

namespace kolabrix::level_maker {

FileChoice::FileChoice(Prompter::FileDialogStyle style, const QString &filter)
    : m_style(style)
    , m_filter(filter)
{
}

std::optional<QString> FileChoice::choose()
{
    const QFileInfo last(m_last);
    const QString folder = m_last.isEmpty() ? QString() : last.absolutePath();
    const std::optional<QString> chosen = prompter().chooseFile(m_style, m_filter, folder,
                                                                 last.fileName());
    if (chosen)
        m_last = *chosen;
    return chosen;
}

} // namespace kolabrix::level_maker
