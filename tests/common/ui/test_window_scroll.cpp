// A window whose controls scroll keeps its commands in view under them: on a screen too low for
// the controls, the rows given to keepInView stay at the window's foot, and the window stays on
// the screen; where there is room, nothing scrolls.
#include "window_checks.h"
#include "window_placement.h"
#include "window_scroll.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace kolabrix;
using kolabrix::testing::showActive;

namespace {

struct CommandWindow
{
    explicit CommandWindow(int fields)
    {
        auto *layout = new QVBoxLayout(scrollingContent(&window));
        for (int i = 0; i < fields; ++i)
            layout->addWidget(new QLineEdit(QStringLiteral("field %1").arg(i)));
        auto *commands = new QHBoxLayout;
        exit = new QPushButton(QStringLiteral("Exit"));
        commands->addStretch();
        commands->addWidget(exit);
        keepInView(&window, commands);
        fitToContent(&window, QSize(200, 100));
    }

    QScrollBar *scrollBar() const
    {
        return window.findChild<QScrollArea *>()->verticalScrollBar();
    }

    // The button lies wholly within the window, none of it hidden by a scroll area's edge.
    bool exitInView() const
    {
        const QRect inWindow(exit->mapTo(&window, QPoint(0, 0)), exit->size());
        return window.rect().contains(inWindow) && exit->visibleRegion() == QRegion(exit->rect());
    }

    QWidget window;
    QPushButton *exit = nullptr;
};

} // namespace

class TestWindowScroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsStayInViewWhenTheControlsScroll()
    {
        CommandWindow tall(80);
        QVERIFY(showActive(&tall.window));
        const QRect screen = tall.window.screen()->availableGeometry();
        QVERIFY(tall.window.height() <= screen.height());
        QVERIFY(tall.scrollBar()->maximum() > 0);
        QVERIFY(tall.exitInView());
        // Scrolled to the end and back, the command does not move.
        const QPoint place = tall.exit->mapTo(&tall.window, QPoint(0, 0));
        tall.scrollBar()->setValue(tall.scrollBar()->maximum());
        QCOMPARE(tall.exit->mapTo(&tall.window, QPoint(0, 0)), place);
        QVERIFY(tall.exitInView());
    }

    void nothingScrollsWhereThereIsRoom()
    {
        CommandWindow small(3);
        QVERIFY(showActive(&small.window));
        QCOMPARE(small.scrollBar()->maximum(), 0);
        QVERIFY(small.exitInView());
        // The least size the window may be given still shows every field and the command.
        small.window.resize(small.window.minimumSize());
        QTRY_COMPARE(small.window.size(), small.window.minimumSize());
        QCOMPARE(small.scrollBar()->maximum(), 0);
        QVERIFY(small.exitInView());
    }
};

QTEST_MAIN(TestWindowScroll)
#include "test_window_scroll.moc"
