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

QSize frameAllowance()
{
    return QSize(16, 48);
}

QSize roomOnScreen(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size() - frameAllowance();
}

void fitToContent(QWidget *window, const QSize &planned)
{
    QLayout *layout = window->layout();
    layout->activate();
    const QSize least = layout->totalMinimumSize();
    int width = std::max({planned.width(), least.width(), layout->totalSizeHint().width()});
    const bool wraps = layout->hasHeightForWidth();
    if (wraps) {
        // Wrapped texts that would make the window taller than the screen make it wider instead.
        const QSize room = roomOnScreen(window);
        constexpr int step = 16;
        while (width + step <= room.width() && layout->totalHeightForWidth(width) > room.height())
            width += step;
    }
    // Wrapped texts need more height the narrower they are, and a window system knows no such
    // rule: the window keeps the width it opens with as its smallest.
    window->setMinimumSize(
        width, std::max(least.height(), wraps ? layout->totalMinimumHeightForWidth(width) : 0));
    const int height = wraps ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    window->resize(width, std::max({planned.height(), window->minimumHeight(), height}));
}

void fitScreenHeight(QWidget *window)
{
    const int room = roomOnScreen(window).height();
    if (window->height() > room)
        window->resize(window->width(), std::max(room, window->minimumHeight()));
}

} // namespace kolabrix
