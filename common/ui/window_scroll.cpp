#include "window_scroll.h"

#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kolabrix {

namespace {

// Qt's own prefix: automation mode leaves it out of the names it exposes.
const char *const areaName = "qt_window_scroll_area";
const char *const footName = "qt_window_foot";

// Its size hint is what the controls inside ask for, so that a window sized from its layout opens
// as large as without the area; the window decides its own least size (`fitToContent`).
class WindowScrollArea : public QScrollArea
{
public:
    explicit WindowScrollArea(QWidget *window)
        : QScrollArea(window)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // Tab goes from control to control; the area scrolls to show the one with the focus.
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
};

// Scrolls up and down only; its least height is a few rows, its least width that of its controls
// beside the scroll bar.
class PageScrollArea : public QScrollArea
{
public:
    PageScrollArea()
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(new QWidget);
    }

    QSize sizeHint() const override { return widget()->sizeHint() + QSize(barWidth(), 0); }

    QSize minimumSizeHint() const override
    {
        const QSize least = widget()->minimumSizeHint();
        const int rows = 4 * fontMetrics().lineSpacing();
        return {least.width() + barWidth(), std::min(least.height(), rows)};
    }

private:
    int barWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }
};

} // namespace

QWidget *scrollingPage()
{
    return new PageScrollArea;
}

QWidget *pageContent(QWidget *page)
{
    return static_cast<QScrollArea *>(page)->widget();
}

QWidget *scrollingContent(QWidget *window)
{
    auto *area = new WindowScrollArea(window);
    area->setObjectName(QLatin1String(areaName));
    auto *content = new QWidget;
    area->setWidget(content);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area, 1);
    return content;
}

void keepInView(QWidget *window, QLayout *rows)
{
    // The rows sit where they would as the content's last rows: a layout's spacing under the
    // controls, the content's margins at the sides and the foot, and the window keeps its size.
    QLayout *content = contentOf(window)->layout();
    const QMargins margins = content->contentsMargins();
    int spacing = content->spacing();
    if (spacing < 0)
        spacing = window->style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                                 Qt::Vertical);
    content->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    rows->setContentsMargins(margins.left(), spacing, margins.right(), margins.bottom());
    auto *foot = new QWidget;
    foot->setObjectName(QLatin1String(footName));
    foot->setLayout(rows);
    window->layout()->addWidget(foot);
}

QWidget *contentOf(QWidget *window)
{
    // Only the window's own area: a secondary window is a child of its main window too.
    const auto *area =
        window->findChild<QScrollArea *>(QLatin1String(areaName), Qt::FindDirectChildrenOnly);
    return area ? area->widget() : window;
}

QWidget *footOf(QWidget *window)
{
    return window->findChild<QWidget *>(QLatin1String(footName), Qt::FindDirectChildrenOnly);
}

} // namespace kolabrix
