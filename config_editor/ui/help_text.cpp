/*
 * A small, wrapping label that remembers its height for each width it was asked about, so repeated
 * layout passes do not wrap the text again.
 */
#include "help_text.h"

#include <QEvent>

namespace kolabrix::config {

HelpText::HelpText(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
}

int HelpText::heightForWidth(int width) const
{
    // QLabel::setText is not virtual, so a new text is noticed here by comparison, and the heights
    // of the old one are dropped.
    if (m_measuredText != text()) {
        m_heightForWidth.clear();
        m_measuredText = text();
    }
    auto known = m_heightForWidth.constFind(width);
    if (known == m_heightForWidth.cend())
        known = m_heightForWidth.insert(width, QLabel::heightForWidth(width));
    return *known;
}

void HelpText::changeEvent(QEvent *event)
{
    // A new font or style wraps the text differently.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_heightForWidth.clear();
    QLabel::changeEvent(event);
}

} // namespace kolabrix::config
