#pragma once

#include "preview_picture.h"

#include <QGraphicsView>
#include <QList>
#include <QPoint>

#include <optional>

class QGraphicsScene;

namespace kolabrix::level_maker {

class BallItem;
class HandleItem;

// A ball moved on the picture: its line and its new x and y.
struct BallMove
{
    int line = 0;
    QPoint to;
};

// The level's picture to edit on: the ground drawn by the preview's rules, each ball an item to
// select (a ring), drag, nudge with the arrow keys and remove, and handles for the level fields
// that are places (the ball drop's x limits, the character's start). Scene coordinates are game
// pixels. Nothing here changes the text: the view says what the user did, and the window turns it
// into line changes: a double-click or Insert on the ground asks for a ball there. Ctrl+wheel
// zooms; the picture fits the view until the first zoom.
class PreviewPicture : public QGraphicsView
{
    Q_OBJECT

public:
    explicit PreviewPicture(QWidget *parent);
    ~PreviewPicture() override;

    void setPreview(LevelPreview preview, PreviewImageOf imageOf);
    const LevelPreview &preview() const { return m_preview; }
    const PreviewImageOf &imageOf() const { return m_imageOf; }

    // Selects the ball of `line` (nothing: none) without telling ballChosen.
    void selectBall(std::optional<int> line);
    std::optional<int> selectedBall() const;
    // The ball items, in the order of their lines.
    QList<BallItem *> ballItems() const;
    QList<HandleItem *> handleItems() const;
    // Where a ball's line is drawn now, in viewport pixels: its centre.
    std::optional<QPoint> ballCentre(int line) const;

    void zoomBy(double factor);
    void fitPicture();
    bool fitting() const { return m_fitting; }
    // Whether a mouse button is down on the picture (a drag may be under way).
    bool pressed() const { return m_pressed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void ballChosen(int line);
    void ballsMoved(const QList<BallMove> &moves);
    void handleMoved(int field, int x);
    void ballRemoveAsked(int line);
    void ballAddAsked(QPoint at);
    // The game coordinates under the mouse; nothing when it left the picture.
    void pointerMoved(std::optional<QPoint> at);
    // A ball being dragged would now stand at `to`.
    void ballDragged(int line, QPoint to);
    // The mouse button went up after a press: whatever waited for the drag may go on.
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    BallItem *selectedItem() const;
    void selectionChanged();
    bool stepSelection(bool next);

    QGraphicsScene *m_scene;
    LevelPreview m_preview;
    PreviewImageOf m_imageOf;
    bool m_fitting = true;
    bool m_pressed = false;
    bool m_selecting = false;
};

} // namespace kolabrix::level_maker
