#include "tab_page.h"

#include <QEvent>

namespace kolabrix::config {

QSize TabPage::sizeHint() const
{
    return takesRoom() ? QWidget::sizeHint() : QSize();
}

QSize TabPage::minimumSizeHint() const
{
    return takesRoom() ? QWidget::minimumSizeHint() : QSize();
}

bool TabPage::hasHeightForWidth() const
{
    return takesRoom() && QWidget::hasHeightForWidth();
}

int TabPage::heightForWidth(int width) const
{
    return takesRoom() ? QWidget::heightForWidth(width) : -1;
}

bool TabPage::event(QEvent *event)
{
    // Sent whenever the tab widget shows the page, even while the window is hidden. Showing has
    // already told the layouts above that the page's wishes changed.
    const bool first = event->type() == QEvent::ShowToParent && !m_shown;
    if (first)
        m_shown = true;
    const bool handled = QWidget::event(event);
    if (first)
        Q_EMIT firstShown();
    return handled;
}

} // namespace kolabrix::config
