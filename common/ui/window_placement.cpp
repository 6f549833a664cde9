#include "window_placement.h"

#include "window_scroll.h"

#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kolabrix {

namespace {

// What a window manager's frame takes around a window: a title bar and borders. The real frame is
// known only once the window is shown, so a window about to be shown leaves this much room.
constexpr QSize frameAllowance(16, 48);

// Between a main window and a window placed beside it.
constexpr int gap = 8;

QRect screenRoom(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QSize roomOnScreen(const QWidget *window)
{
    const QRect room = screenRoom(window);
    if (room.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return room.size() - frameAllowance;
}

QSize framedSize(const QWidget *window, const QWidget *framed)
{
    const QRect frame = window->frameGeometry();
    if (frame != window->geometry())
        return frame.size();
    if (framed && framed->frameGeometry() != framed->geometry())
        return frame.size() + (framed->frameGeometry().size() - framed->geometry().size());
    return frame.size() + frameAllowance;
}

void centreOnScreen(QWidget *window)
{
    const QRect room = screenRoom(window);
    if (room.isEmpty())
        return;
    QRect frame(QPoint(), framedSize(window));
    frame.moveCenter(room.center());
    // A frame larger than the room keeps its title bar on the screen.
    frame.moveTop(std::max(room.top(), frame.top()));
    frame.moveLeft(std::max(room.left(), frame.left()));
    window->move(frame.topLeft());
}

void placeBeside(QWidget *window, QWidget *main)
{
    const QScreen *screen = main->screen();
    if (!screen) {
        centreOnScreen(window);
        return;
    }
    const QRect room = screen->availableGeometry();
    QRect mainFrame = main->frameGeometry();
    QRect placed(QPoint(), framedSize(window, main));
    // The gap between the two narrows where the screen holds both side by side only without it.
    const int between = std::clamp(room.width() - mainFrame.width() - placed.width(), 0, gap);
    const int rightRoom = room.right() - mainFrame.right() - between;
    const int leftRoom = mainFrame.left() - between - room.left();
    const bool right = rightRoom >= leftRoom;
    // Where neither side has room but the screen has room for both, the main window moves
    // aside (towards the side with less room) just as far as the window needs.
    if (std::max(rightRoom, leftRoom) < placed.width()
        && mainFrame.width() + between + placed.width() <= room.width()) {
        const int shift = placed.width() - std::max(rightRoom, leftRoom);
        mainFrame.translate(right ? -shift : shift, 0);
        main->move(mainFrame.topLeft());
    }
    // Too wide for either side even so, it keeps the game area at its real size and covers part
    // of the main window, in front of which it stays.
    if (right)
        placed.moveLeft(std::min(mainFrame.right() + 1 + between, room.right() + 1 - placed.width()));
    else
        placed.moveRight(std::max(mainFrame.left() - 1 - between, room.left() + placed.width() - 1));
    placed.moveTop(
        std::max(room.top(), std::min(mainFrame.top(), room.bottom() + 1 - placed.height())));
    placed.moveLeft(std::max(room.left(), placed.left()));
    window->move(placed.topLeft());
}

void placeBesideOnce(QWidget *window, QWidget *main)
{
    if (!window->testAttribute(Qt::WA_Moved))
        placeBeside(window, main);
}

void fitToContent(QWidget *window, const QSize &planned)
{
    QWidget *content = contentOf(window);
    QLayout *layout = content->layout();
    layout->activate();
    // Rows kept in view under scrolling controls take their height from the room first.
    const QWidget *foot = footOf(window);
    const QSize footSize = foot ? foot->sizeHint() : QSize(0, 0);
    const QSize screenRoom = roomOnScreen(window);
    const QSize room(screenRoom.width(), screenRoom.height() - footSize.height());
    const QSize least = layout->totalMinimumSize();
    int width = std::max(
        {planned.width(), least.width(), layout->totalSizeHint().width(), footSize.width()});
    const bool wraps = layout->hasHeightForWidth();
    // Wrapped texts that would make the window taller than the screen make it wider instead;
    // where its controls scroll, only when that makes them fit, as a wider window covers more.
    if (wraps
        && (content == window || layout->totalHeightForWidth(room.width()) <= room.height())) {
        constexpr int step = 16;
        while (width + step <= room.width() && layout->totalHeightForWidth(width) > room.height())
            width += step;
    }
    // Wrapped texts need more height the narrower they are, and a window system knows no such
    // rule: the window keeps the width it opens with as its smallest.
    QSize smallest(width, footSize.height()
                              + std::max(least.height(),
                                         wraps ? layout->totalMinimumHeightForWidth(width) : 0));
    const int contentHeight =
        wraps ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    const int height = footSize.height() + contentHeight;
    QSize size(width, std::max({planned.height(), smallest.height(), height}));
    if (content != window) {
        // The controls scroll where the screen is smaller than they need, beside a scroll bar
        // that takes its room from the other side.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        if (smallest.height() > screenRoom.height()) {
            smallest.rwidth() += bar;
            size.rwidth() += bar;
        }
        if (smallest.width() > screenRoom.width()) {
            smallest.rheight() += bar;
            size.rheight() += bar;
        }
        smallest = smallest.boundedTo(screenRoom);
        size = size.boundedTo(screenRoom);
    }
    window->setMinimumSize(smallest);
    window->resize(size);
}

void fitOnScreen(QWidget *window)
{
    const QSize room = roomOnScreen(window);
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QSize size = window->size().expandedTo(window->sizeHint()).boundedTo(room);
    window->resize(size.expandedTo(least));
}

void fitScreenHeight(QWidget *window)
{
    const int room = roomOnScreen(window).height();
    if (window->height() > room)
        window->resize(window->width(), std::max(room, window->minimumHeight()));
}

} // namespace kolabrix
