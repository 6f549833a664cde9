#include "window_placement.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kolabrix {

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void fitToContent(QWidget *window, const QSize &planned)
{
    QLayout *layout = window->layout();
    layout->activate();
    const QSize least = layout->totalMinimumSize();
    const int width = std::max({planned.width(), least.width(), layout->totalSizeHint().width()});
    // Wrapped texts need more height the narrower they are, and a window system knows no such
    // rule: the window keeps the width it opens with as its smallest.
    const bool wraps = layout->hasHeightForWidth();
    window->setMinimumSize(
        width, std::max(least.height(), wraps ? layout->totalMinimumHeightForWidth(width) : 0));
    const int height = wraps ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    window->resize(width, std::max({planned.height(), window->minimumHeight(), height}));
}

void fitScreenHeight(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // A tenth of the screen for the title bar and the window system's panels.
    const int room = screen->availableGeometry().height() * 9 / 10;
    if (window->height() > room)
        window->resize(window->width(), std::max(room, window->minimumHeight()));
}

} // namespace kolabrix
