#include "help_text.h"

#include <QEvent>

#include <algorithm>

namespace kolabrix {

namespace {

// Narrower than this, a help text would stand as a tall column of single words.
constexpr int minimumCharacters = 18;
// A longer help text wraps at about this many characters, which reads well.
constexpr int preferredCharacters = 32;

} // namespace

HelpText::HelpText(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize HelpText::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int oneLine = metrics.horizontalAdvance(text()) + 2 * (margin() + frameWidth());
    const int width = std::max(minimumSizeHint().width(),
                               std::min(oneLine, metrics.averageCharWidth() * preferredCharacters));
    return QSize(width, heightForWidth(width));
}

QSize HelpText::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    size.setWidth(std::max(size.width(), fontMetrics().averageCharWidth() * minimumCharacters));
    return size;
}

int HelpText::heightForWidth(int width) const
{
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

} // namespace kolabrix
