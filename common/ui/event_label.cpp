/*
 * Turns key presses and double clicks on a label into signals, then hands each event on to QLabel.
 */
#include "event_label.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kolabrix {

namespace {

// Keys that carry a character code even when the platform sends no text for them.
QString controlCharacter(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QString(QChar(13));
    case Qt::Key_Escape: return QString(QChar(27));
    default: return QString();
    }
}

} // namespace

void EventLabel::keyPressEvent(QKeyEvent *event)
{
    // The text wins when there is one. A key with neither text nor an entry in the table, such as
    // Shift alone, emits nothing.
    const QString character = event->text().isEmpty() ? controlCharacter(event->key())
                                                       : event->text();
    if (!character.isEmpty())
        Q_EMIT characterTyped(character);
    // QLabel ignores keys it has no use for, so Escape or Return can still reach the parent
    // widget.
    QLabel::keyPressEvent(event);
}

void EventLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_EMIT doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void EventLabel::paintEvent(QPaintEvent *event)
{
    // The label is painted first so that the ring lies on top.
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect ring;
    ring.initFrom(this);
    ring.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, ring);
}

} // namespace kolabrix
