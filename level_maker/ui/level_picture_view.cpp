/*
 * Draws a level preview as a graphics scene and turns mouse, wheel and key input into signals that
 * ask for changes to the level. setPreview is the way in: it drops the old items and builds
 * ground, balls and handles anew from the LevelPreview. A drag moves just the item on screen; the
 * item remembers where it started, and the release reports the new place by line number or field.
 * Keyboard edits move nothing themselves, so they show once a new preview arrives. m_selecting
 * mutes the selection signal while items are rebuilt or selectBall runs, and m_fitting tells
 * whether the picture follows the view's size.
 */
#include "level_picture_view.h"

#include <QAccessibleWidget>
#include <QCursor>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kolabrix::level_maker {

namespace {

// The game area starts no larger than this, so the window fits beside the level maker.
constexpr QSizeF largestStart(640, 480);
// Floor for both size hints, and the whole hint while the preview has an empty area.
constexpr QSize smallest(160, 120);

// One wheel event zooms by this factor or its inverse, so a step in and a step out cancel unless a
// limit cut one of them short.
constexpr double zoomStep = 1.25;
// The two limits bind zoomBy alone: fitPicture may go outside them for a very large or very small
// picture.
constexpr double leastZoom = 0.05;
constexpr double mostZoom = 16;
// Arrow keys move a ball by one game pixel, with Shift by this many.
constexpr int bigStep = 10;

// The outline is drawn 4 wide and the ring 2 wide over it, which leaves a dark edge on both sides
// and keeps the ring visible on bright and dark backgrounds.
const QColor ringColour(255, 255, 0);
const QColor ringOutline(0, 0, 0);
const QColor handleColour(0, 200, 255);
const QColor fixedColour(255, 255, 255);

// The ground: everything the preview draws but the balls.
class GroundItem : public QGraphicsItem
{
public:
    GroundItem(const LevelPreview &preview, PreviewImageOf imageOf)
        : m_preview(preview)
        , m_imageOf(std::move(imageOf))
    {
        // Balls stay at the default height 0 and handles at 1, so the ground lies under both, for
        // drawing and for finding the item under the mouse.
        setZValue(-1);
        // Drawn once per zoom: a drag repaints it from the cache, not from the scaled images.
        setCacheMode(DeviceCoordinateCache);
    }

    QRectF boundingRect() const override { return m_preview.pictureRect(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        paintPreview(*painter, m_preview.pictureRect(), m_preview, m_imageOf,
                     PreviewLayers::Ground);
    }

private:
    // Refers to the view's own preview, and boundingRect reads it. The item must be out of the
    // scene before that preview is replaced, or its bounds would change without the scene being
    // told.
    const LevelPreview &m_preview;
    PreviewImageOf m_imageOf;
};

// Screen readers hear the picture as an image (AT-SPI's "image"), not as an empty pane.
QAccessibleInterface *accessiblePicture(const QString &className, QObject *object)
{
    // Qt asks the factory about objects of other classes too; null leaves those to other
    // factories. The name test is also what makes the static_cast below valid.
    if (className != QLatin1String(PreviewPicture::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<PreviewPicture *>(object), QAccessible::Graphic);
}

} // namespace

// A ball: selectable, and movable where its line's x, y and size are numbers. Its position is
// the top left of its picture, in game pixels.
class BallItem : public QGraphicsItem
{
public:
    BallItem(const PreviewBall &ball, const PreviewImageOf &imageOf)
        : m_ball(ball)
        , m_imageOf(imageOf)
    {
        setFlag(ItemIsSelectable);
        setFlag(ItemIsMovable, ball.movable);
        setPos(ball.rect.topLeft());
        // Taken once, before any drag, and not updated afterwards: a ball counts as moved until
        // setPreview builds a new item for it.
        m_origin = pos();
        setCacheMode(DeviceCoordinateCache);
        setToolTip(ball.movable ? ball.description
                                : QStringLiteral("x, y or size is no whole number: not movable"));
    }

    const PreviewBall &ball() const { return m_ball; }
    // Where the line would put the ball after the drag so far.
    QPoint movedTo() const
    {
        // Adds the rounded drag distance to the line's own position instead of reading the
        // picture's corner, which need not be the same point. A line position of (100, 50) dragged
        // by (3.4, -1.6) gives (103, 48); a drag that rounds to zero leaves the line's numbers
        // exactly as they were.
        const QPointF moved = pos() - m_origin;
        return m_ball.position + QPoint(qRound(moved.x()), qRound(moved.y()));
    }
    bool moved() const { return movedTo() != m_ball.position; }

    QRectF boundingRect() const override
    {
        // The arrow is given in picture coordinates, the item paints relative to its top left
        // corner. An arrow pointing left or up has a negative width or height, so it is normalized
        // before the union. The margin of 8 also holds the selection ring, which reaches 4 + 2 = 6
        // beyond the ball.
        const QLineF arrow = m_ball.arrow.translated(-m_ball.rect.topLeft());
        return QRectF(QPointF(0, 0), m_ball.rect.size())
            .united(QRectF(arrow.p1(), arrow.p2()).normalized())
            .adjusted(-8, -8, 8, 8);
    }

    QPainterPath shape() const override
    {
        // Only the ball's ellipse takes clicks: the arrow and the corners of the bounding box let
        // them through to what lies beneath.
        QPainterPath path;
        path.addEllipse(QRectF(QPointF(0, 0), m_ball.rect.size()));
        return path;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF local(QPointF(0, 0), m_ball.rect.size());
        paintBall(*painter, local, m_ball, m_imageOf);
        paintBallArrow(*painter, m_ball.arrow.translated(-m_ball.rect.topLeft()));
        if (!m_ball.movable) {
            painter->setBrush(Qt::NoBrush);
            // Width 0 is a cosmetic pen: the dashes stay one pixel wide at every zoom.
            painter->setPen(QPen(fixedColour, 0, Qt::DashLine));
            painter->drawRect(local);
        }
        if (isSelected()) {
            const QRectF ring = local.adjusted(-4, -4, 4, 4);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(ringOutline, 4));
            painter->drawEllipse(ring);
            painter->setPen(QPen(ringColour, 2));
            painter->drawEllipse(ring);
        }
    }

private:
    PreviewBall m_ball;
    // A reference to the view's m_imageOf, not a copy: setPreview must clear the scene before it
    // assigns a new function.
    const PreviewImageOf &m_imageOf;
    QPointF m_origin;
};

// A place the level line gives as an x (a field): a vertical bar over the picture's height with
// a knob, dragged sideways only.
class HandleItem : public QGraphicsItem
{
public:
    HandleItem(int field, int x, const QRectF &picture, double knobY, const QString &tip)
        : m_field(field)
        , m_x(x)
        , m_top(picture.top())
        , m_height(picture.height())
        , m_knobY(knobY)
    {
        setFlag(ItemIsMovable);
        // Without this flag Qt does not call itemChange for a move, and the handle could be
        // dragged up and down.
        setFlag(ItemSendsGeometryChanges);
        setPos(x, 0);
        setZValue(1);
        setCursor(Qt::SizeHorCursor);
        setToolTip(tip);
    }

    int field() const { return m_field; }
    // With x at 200, a drag to 212.6 gives 213; less than half a pixel gives 200 again and counts
    // as not moved.
    int movedTo() const { return m_x + qRound(pos().x() - m_x); }
    bool moved() const { return movedTo() != m_x; }

    // The item's y stays 0, so its local heights are the picture's own and m_top and m_knobY need
    // no conversion.
    QRectF boundingRect() const override { return QRectF(-7, m_top, 14, m_height); }

    QPainterPath shape() const override
    {
        // The knob and the bar overlap: both are the handle.
        QPainterPath path;
        // The default odd-even rule would make the overlap a hole, and a press in the middle of
        // the knob would miss the handle.
        path.setFillRule(Qt::WindingFill);
        path.addRect(QRectF(-7, m_knobY - 7, 14, 14));
        path.addRect(QRectF(-2, m_top, 4, m_height));
        return path;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setPen(QPen(handleColour, 0, Qt::DotLine));
        painter->drawLine(QPointF(0, m_top), QPointF(0, m_top + m_height));
        painter->setPen(QPen(ringOutline, 1));
        painter->setBrush(handleColour);
        QPolygonF knob;
        knob << QPointF(0, m_knobY - 7) << QPointF(7, m_knobY) << QPointF(0, m_knobY + 7)
             << QPointF(-7, m_knobY);
        painter->drawPolygon(knob);
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // The value returned here replaces the position Qt proposes, which pins y to 0 for drags
        // and for setPos alike.
        if (change == ItemPositionChange)
            return QPointF(value.toPointF().x(), 0);
        return QGraphicsItem::itemChange(change, value);
    }

private:
    int m_field;
    int m_x;
    double m_top;
    double m_height;
    double m_knobY;
};

PreviewPicture::PreviewPicture(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_imageOf([](const QString &) { return QImage(); })
{
    // A function-local static, so the factory is installed with the first picture and not again
    // for later ones.
    static const bool accessibleAsImage = [] {
        QAccessible::installFactory(accessiblePicture);
        return true;
    }();
    Q_UNUSED(accessibleAsImage);
    setObjectName(QStringLiteral("PicPreview"));
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Dragging on empty ground neither pans the view nor draws a rubber band; drags are for balls
    // and handles.
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setMouseTracking(true);
    setBackgroundBrush(palette().color(QPalette::Window));
    // Gives sizeHint and the scene rectangle a sensible area before the first setPreview.
    m_preview.area = QSize(pageFallbacks().width, pageFallbacks().height);
    m_scene->setSceneRect(m_preview.pictureRect());
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &PreviewPicture::selectionChanged);
}

// The scene is a child and goes after this view's own part is gone; a selected item it deletes
// then must not reach selectionChanged on a half-destroyed view.
PreviewPicture::~PreviewPicture()
{
    disconnect(m_scene, nullptr, this, nullptr);
}

// The selection is carried over by line number: the ball now on that line is selected, or none if
// the line no longer holds a ball. Pointers to items obtained earlier are dangling after this
// call.
void PreviewPicture::setPreview(LevelPreview preview, PreviewImageOf imageOf)
{
    const std::optional<int> selected = selectedBall();
    // Deleting a selected item changes the selection, which would otherwise be able to reach
    // ballChosen while the scene is half rebuilt.
    m_selecting = true;
    // Must come before the two assignments below, because the old items still refer to m_preview
    // and m_imageOf.
    m_scene->clear();
    m_preview = std::move(preview);
    m_imageOf = std::move(imageOf);
    m_scene->setSceneRect(m_preview.pictureRect());
    m_scene->addItem(new GroundItem(m_preview, m_imageOf));
    if (m_preview.hasLevel) {
        for (const PreviewBall &ball : std::as_const(m_preview.balls))
            m_scene->addItem(new BallItem(ball, m_imageOf));
        const QRectF picture = m_preview.pictureRect();
        if (m_preview.drop) {
            // Both drop handles have their knobs at half the height of the drop region, on the
            // bars for its two ends.
            const double middle = m_preview.drop->region.center().y();
            m_scene->addItem(new HandleItem(dropMinXField, m_preview.drop->minX, picture, middle,
                                            QStringLiteral("Ball drop, least x")));
            m_scene->addItem(new HandleItem(dropMaxXField, m_preview.drop->maxX, picture, middle,
                                            QStringLiteral("Ball drop, greatest x")));
        }
        if (m_preview.characterStart)
            m_scene->addItem(new HandleItem(characterStartField, *m_preview.characterStart,
                                            picture, m_preview.area.height() - 10,
                                            QStringLiteral("The character's start")));
    }
    m_selecting = false;
    // selectBall mutes the signal itself, so restoring the selection is not announced as a new
    // choice.
    selectBall(selected);
    setAccessibleName(m_preview.altText);
    if (m_fitting)
        fitPicture();
    // The size hint depends on the preview's area, so the layout has to ask for it again.
    updateGeometry();
}

// Sorted by line number, which gives Tab its order and ballsMoved its order, whatever the stacking
// in the scene.
QList<BallItem *> PreviewPicture::ballItems() const
{
    QList<BallItem *> balls;
    for (QGraphicsItem *item : m_scene->items(Qt::AscendingOrder)) {
        if (auto *ball = dynamic_cast<BallItem *>(item))
            balls.append(ball);
    }
    std::sort(balls.begin(), balls.end(), [](const BallItem *a, const BallItem *b) {
        return a->ball().line < b->ball().line;
    });
    return balls;
}

QList<HandleItem *> PreviewPicture::handleItems() const
{
    QList<HandleItem *> handles;
    for (QGraphicsItem *item : m_scene->items(Qt::AscendingOrder)) {
        if (auto *handle = dynamic_cast<HandleItem *>(item))
            handles.append(handle);
    }
    return handles;
}

// In viewport coordinates, at the current zoom and scroll position and including a drag in
// progress; empty when no ball has that line.
std::optional<QPoint> PreviewPicture::ballCentre(int line) const
{
    for (const BallItem *ball : ballItems()) {
        if (ball->ball().line == line)
            return mapFromScene(ball->mapToScene(
                QRectF(QPointF(0, 0), ball->ball().rect.size()).center()));
    }
    return std::nullopt;
}

// An empty value, or a line without a ball, deselects every ball. Emits nothing, so a caller can
// follow the text cursor without an echo.
void PreviewPicture::selectBall(std::optional<int> line)
{
    m_selecting = true;
    for (BallItem *ball : ballItems())
        ball->setSelected(line && ball->ball().line == *line);
    m_selecting = false;
}

BallItem *PreviewPicture::selectedItem() const
{
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        if (auto *ball = dynamic_cast<BallItem *>(item))
            return ball;
    }
    return nullptr;
}

std::optional<int> PreviewPicture::selectedBall() const
{
    if (const BallItem *ball = selectedItem())
        return ball->ball().line;
    return std::nullopt;
}

// Losing the selection is not reported; only a ball that is now selected is.
void PreviewPicture::selectionChanged()
{
    if (m_selecting)
        return;
    if (const std::optional<int> line = selectedBall())
        Q_EMIT ballChosen(*line);
}

// Returns false when there is nowhere to go, which lets focus leave the picture. With three balls,
// none selected, forward starts at 0 and backward at 2; from 2, forward gives 3, which is refused
// and leaves ball 2 selected.
bool PreviewPicture::stepSelection(bool next)
{
    const QList<BallItem *> balls = ballItems();
    if (balls.isEmpty())
        return false;
    const qsizetype at = balls.indexOf(selectedItem());
    const qsizetype to = at < 0 ? (next ? 0 : balls.size() - 1) : at + (next ? 1 : -1);
    if (to < 0 || to >= balls.size())
        return false;
    // The mute is off here, so stepping to a ball emits ballChosen just as a click does.
    m_scene->clearSelection();
    balls.at(to)->setSelected(true);
    ensureVisible(balls.at(to));
    return true;
}

// scale multiplies the current transform, so the limited target is divided by the present zoom: at
// 15, a step of 1.25 asks for 18.75, is held to 16 and scales by 16/15. Zooming by hand also ends
// fitting until fitPicture is called.
void PreviewPicture::zoomBy(double factor)
{
    const double now = transform().m11();
    const double wanted = std::clamp(now * factor, leastZoom, mostZoom);
    m_fitting = false;
    scale(wanted / now, wanted / now);
}

void PreviewPicture::fitPicture()
{
    // Set before the early return, so a view that has no room yet is fitted by a later resize.
    m_fitting = true;
    resetTransform();
    const QRectF picture = m_preview.pictureRect();
    const QRectF room = QRectF(viewport()->rect());
    if (picture.isEmpty() || room.isEmpty())
        return;
    // The smaller ratio shows the whole picture: 800 by 600 in a room of 400 by 450 gives min(0.5,
    // 0.75) = 0.5.
    const double factor = std::min(room.width() / picture.width(),
                                   room.height() / picture.height());
    scale(factor, factor);
    centerOn(picture.center());
}

QSize PreviewPicture::sizeHint() const
{
    // The area one to one where it fits, else scaled to fit; the strip over it at the same
    // scale (the window keeps to the screen).
    const QSizeF area(m_preview.area);
    if (area.isEmpty())
        return smallest;
    // The factor comes from the area alone and the 1.0 prevents enlarging. An area of 1280 by 720
    // gives min(1, 0.5, 0.67) = 0.5, which is then applied to the whole picture.
    const double factor = std::min({1.0, largestStart.width() / area.width(),
                                    largestStart.height() / area.height()});
    return (m_preview.pictureRect().size() * factor).toSize().expandedTo(smallest);
}

QSize PreviewPicture::minimumSizeHint() const
{
    return smallest;
}

void PreviewPicture::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // A click selects the one ball under it; a click on the ground leaves the selection.
    QGraphicsItem *under = itemAt(event->position().toPoint());
    // Selecting before the base class handles the press means ballChosen goes out first, and the
    // drag then starts with this ball as the only selected one.
    if (dynamic_cast<BallItem *>(under) && !under->isSelected()) {
        m_scene->clearSelection();
        under->setSelected(true);
    }
    // The base class would clear the selection for a press that no item takes, so a press on the
    // ground stops here.
    if (under && !dynamic_cast<BallItem *>(under) && !dynamic_cast<HandleItem *>(under)) {
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void PreviewPicture::mouseMoveEvent(QMouseEvent *event)
{
    // The base class moves the dragged item, so it has to run before movedTo is read below.
    QGraphicsView::mouseMoveEvent(event);
    const QPointF at = mapToScene(event->position().toPoint());
    // Rounds down, not towards zero: -0.5 becomes -1, so a point just left of or above the area is
    // not taken for pixel 0.
    Q_EMIT pointerMoved(QPoint(int(std::floor(at.x())), int(std::floor(at.y()))));
    if (m_pressed) {
        if (const BallItem *ball = selectedItem(); ball && ball->moved())
            Q_EMIT ballDragged(ball->ball().line, ball->movedTo());
    }
}

void PreviewPicture::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    m_pressed = false;
    // Every moved ball goes into one signal, so a drag of several can be handled as one change.
    // Handles are reported one by one before it, and released follows even when nothing moved.
    QList<BallMove> moves;
    for (const BallItem *ball : ballItems()) {
        if (ball->moved())
            moves.append({ball->ball().line, ball->movedTo()});
    }
    for (const HandleItem *handle : handleItems()) {
        if (handle->moved())
            Q_EMIT handleMoved(handle->field(), handle->movedTo());
    }
    if (!moves.isEmpty())
        Q_EMIT ballsMoved(moves);
    Q_EMIT released();
}

void PreviewPicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    QGraphicsItem *under = itemAt(event->position().toPoint());
    // Balls and handles keep the normal double-click, and without a level there is nothing to add
    // a ball to. Elsewhere only a point inside the picture asks for a new ball.
    if (dynamic_cast<BallItem *>(under) || dynamic_cast<HandleItem *>(under) || !m_preview.hasLevel) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    const QPointF at = mapToScene(event->position().toPoint());
    if (!m_preview.pictureRect().contains(at))
        return;
    Q_EMIT ballAddAsked(QPoint(int(std::floor(at.x())), int(std::floor(at.y()))));
}

void PreviewPicture::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Insert adds a ball where a double-click would: under the mouse, or amid the view.
    if (event->key() == Qt::Key_Insert && m_preview.hasLevel) {
        const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
        const QPointF at = mapToScene(viewport()->rect().contains(mouse)
                                          ? mouse
                                          : viewport()->rect().center());
        if (m_preview.pictureRect().contains(at))
            Q_EMIT ballAddAsked(QPoint(int(std::floor(at.x())), int(std::floor(at.y()))));
        // Insert is used up even when the point lies outside the picture and no ball is asked for.
        return;
    }
    const BallItem *ball = selectedItem();
    if (ball && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        Q_EMIT ballRemoveAsked(ball->ball().line);
        return;
    }
    // Shift with Left on a ball at (40, 25) asks for (30, 25); without Shift, for (39, 25).
    const int step = event->modifiers() & Qt::ShiftModifier ? bigStep : 1;
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Left:
        by = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        by = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        by = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        by = QPoint(0, step);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Works from the line's position and leaves the item where it is. Control and Alt combinations
    // are left out, so they stay free for others.
    if (ball && ball->ball().movable && !control && !(event->modifiers() & Qt::AltModifier)) {
        Q_EMIT ballsMoved({{ball->ball().line, ball->ball().position + by}});
        return;
    }
    // An arrow key that moves no ball is passed to the parent widget and does not scroll the view.
    event->ignore();
}

bool PreviewPicture::focusNextPrevChild(bool next)
{
    // Tab goes from ball to ball, and on to the next control after the last one.
    if (hasFocus() && stepSelection(next))
        return true;
    // Reached when no ball is left in this direction, or when the picture has no focus.
    return QGraphicsView::focusNextPrevChild(next);
}

void PreviewPicture::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    // Only the direction counts, not the distance turned; a purely sideways turn has a delta of 0
    // and does not zoom.
    if (delta != 0)
        zoomBy(delta > 0 ? zoomStep : 1 / zoomStep);
    event->accept();
}

void PreviewPicture::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // After a zoom by hand the scale is kept when the window changes size.
    if (m_fitting)
        fitPicture();
}

void PreviewPicture::leaveEvent(QEvent *event)
{
    QGraphicsView::leaveEvent(event);
    // An empty value tells listeners that the pointer is no longer over the picture.
    Q_EMIT pointerMoved(std::nullopt);
}

void PreviewPicture::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    if (!hasFocus())
        return;
    // Painted on the viewport after the scene, so the focus frame lies on top and neither scrolls
    // nor zooms. The inset of 1 keeps the whole width of the 2 pixel pen inside the edge.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

} // namespace kolabrix::level_maker
