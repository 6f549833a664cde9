/*
 * Asks for a file and remembers the accepted path, from which the next dialog takes its folder and
 * preset name.
 */
#include "file_choice.h"

#include <QFileInfo>

namespace kolabrix::level_maker {

FileChoice::FileChoice(Prompter::FileDialogStyle style, const QString &filter,
                       const QString &title)
    : m_style(style)
    , m_filter(filter)
    , m_title(title)
{
}

std::optional<QString> FileChoice::choose()
{
    // Before any choice the folder goes out empty; absolutePath() alone would name the current
    // folder.
    const QFileInfo last(m_last);
    const QString folder = m_last.isEmpty() ? QString() : last.absolutePath();
    const std::optional<QString> chosen =
        prompter().chooseFile(m_style, m_filter, folder, last.fileName(), m_title);
    if (chosen)
        m_last = *chosen;
    return chosen;
}

} // namespace kolabrix::level_maker
