/*
 * Paints a level preview into a target rectangle of any size. PreviewPainter derives one scale and
 * origin from the target and the picture's rectangle, then draws from back to front, so the order
 * of the calls in paint() decides what covers what. Positions go through map(), while pen widths,
 * arrow heads and caption padding are not scaled with the picture. The ball and arrow functions
 * also work alone, for a caller that lays balls over a ground-only picture.
 */
#include "preview_picture.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kolabrix::level_maker {

namespace {

// The game area starts no larger than this, so the window fits beside the level maker.
constexpr QSizeF largestStart(640, 480);
constexpr QSize smallest(160, 120);

const QColor outline(0, 0, 0);
const QColor marking(255, 255, 255);
const QColor dropColour(255, 215, 0);
const QColor circleFill(208, 64, 48);
const QColor stripGround(96, 96, 104);
const QColor stripHatch(140, 140, 150);
// Alpha 170 of 255 is about two thirds opaque, so the picture still shows through a caption.
const QColor captionGround(0, 0, 0, 170);

constexpr double arrowHead = 6; // device pixels

// A line in two pens, dark under light, so it shows on any background.
void drawContrasted(QPainter &painter, const QLineF &line, const QColor &colour,
                    Qt::PenStyle style = Qt::SolidLine)
{
    // The dark pen is solid whatever `style` is, so the gaps of a dotted line show dark. It leaves
    // a rim of 1 on each side of the light one: (3.5 - 1.5) / 2.
    painter.setPen(QPen(outline, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
    painter.setPen(QPen(colour, 1.5, style, Qt::RoundCap));
    painter.drawLine(line);
}

// A caption in a dark box with its top left at `at` (device pixels), wrapped and kept inside
// `bounds`.
void drawCaption(QPainter &painter, QPointF at, const QString &text, const QRectF &bounds)
{
    if (text.isEmpty())
        return;
    const double padding = 3;
    // Kept at 1 or more, as bounds narrower than the padding would give a negative width to wrap
    // in: 4 - 6 = -2.
    const double widest = std::max(1.0, bounds.width() - 2 * padding);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // Measured with the font and flags used for drawing below, so both wrap the text alike.
    const QRectF needed = QFontMetricsF(painter.font())
                              .boundingRect(QRectF(0, 0, widest, bounds.height()), flags, text);
    QRectF box(at, needed.size() + QSizeF(2 * padding, 2 * padding));
    // With bounds from 0 to 100, a box 30 wide at 90 is pulled back to 70. The outer max wins for
    // a box larger than the bounds, which then starts at the left or top edge and keeps the
    // beginning of its text in view.
    box.moveLeft(std::max(bounds.left(), std::min(box.left(), bounds.right() - box.width())));
    box.moveTop(std::max(bounds.top(), std::min(box.top(), bounds.bottom() - box.height())));
    painter.fillRect(box, captionGround);
    painter.setPen(marking);
    painter.drawText(box.adjusted(padding, padding, -padding, -padding), flags, text);
}

void drawArrow(QPainter &painter, const QLineF &arrow)
{
    // Too short to show a direction; an arrow of zero length also ends here and draws nothing.
    if (arrow.length() < 1)
        return;
    drawContrasted(painter, arrow, marking);
    // Screen y grows downwards, so dy is negated here and the sine again below.
    const double angle = std::atan2(-arrow.dy(), arrow.dx());
    for (double side : {-1.0, 1.0}) {
        // Each wing points back from the tip, 30 degrees to one side. An arrow from (0, 0) to (20,
        // 0) has angle 0, and its wings end near (14.8, -3) and (14.8, 3).
        const double wing = angle + M_PI + side * M_PI / 6;
        const QPointF end = arrow.p2() + QPointF(std::cos(wing), -std::sin(wing)) * arrowHead;
        drawContrasted(painter, QLineF(arrow.p2(), end), marking);
    }
}

// Draws in device pixels, with positions mapped from game pixels.
class PreviewPainter
{
public:
    // Keeps references to the painter, preview and image function, so all three must outlive the
    // object.
    PreviewPainter(QPainter &painter, const QRectF &target, const LevelPreview &preview,
                   const PreviewImageOf &imageOf)
        : m_painter(painter)
        , m_preview(preview)
        , m_imageOf(imageOf)
        , m_target(target)
    {
        const QRectF picture = preview.pictureRect();
        // The width alone sets the scale, which is why the target must have the picture's
        // proportions. An empty width gives 1 instead of a division by zero.
        m_scale = picture.width() > 0 ? target.width() / picture.width() : 1;
        // The target position of game point (0, 0). If the picture starts at y -20 and the scale
        // is 2, it lies 40 below the target's top.
        m_origin = target.topLeft() - picture.topLeft() * m_scale;
    }

    void paint(PreviewLayers layers)
    {
        // Hints, clip, pen and brush all change below; the matching restore gives the caller its
        // painter back as it was.
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.setClipRect(m_target);
        strip();
        area();
        drop();
        if (layers == PreviewLayers::All) {
            // Two passes, so that no ball covers the arrow of another.
            for (const PreviewBall &ball : m_preview.balls)
                paintBall(m_painter, map(ball.rect), ball, m_imageOf);
            for (const PreviewBall &ball : m_preview.balls)
                drawArrow(m_painter, map(ball.arrow));
        }
        captions();
        m_painter.restore();
    }

private:
    QPointF map(const QPointF &point) const { return m_origin + point * m_scale; }
    QLineF map(const QLineF &line) const { return QLineF(map(line.p1()), map(line.p2())); }
    QRectF map(const QRectF &rect) const
    {
        return QRectF(map(rect.topLeft()), rect.size() * m_scale);
    }
    QRectF areaRect() const { return map(QRectF(QPointF(0, 0), QSizeF(m_preview.area))); }

    void strip()
    {
        if (m_preview.stripHeight <= 0)
            return;
        // The strip lies at negative y and ends at 0, where the area begins.
        const QRectF strip = map(QRectF(0, -m_preview.stripHeight, m_preview.area.width(),
                                        m_preview.stripHeight));
        m_painter.fillRect(strip, stripGround);
        // The pattern brush paints only its lines, so the plain fill before it supplies the ground
        // between them.
        m_painter.fillRect(strip, QBrush(stripHatch, Qt::BDiagPattern));
    }

    void area()
    {
        const QRectF area = areaRect();
        // Filled even when there is an image, since the image may be missing, transparent in
        // places or smaller than the area.
        m_painter.fillRect(area, QColor::fromRgb(QRgb(m_preview.backgroundColour)));
        if (!m_preview.backgroundImage.isEmpty()) {
            const QImage image = m_imageOf(m_preview.backgroundImage);
            if (!image.isNull()) {
                m_painter.save();
                // The background's rectangle may reach past the area and would run into the strip.
                // Intersecting keeps the clip to the target in force as well.
                m_painter.setClipRect(area, Qt::IntersectClip);
                m_painter.drawImage(map(m_preview.backgroundRect), image);
                m_painter.restore();
            }
        }
        if (m_preview.stripHeight > 0)
            drawContrasted(m_painter, QLineF(area.topLeft(), area.topRight()), marking,
                           Qt::DotLine);
    }

    void drop()
    {
        if (!m_preview.drop)
            return;
        const QRectF region = map(m_preview.drop->region);
        // A brush left on the painter would fill the region and hide the ground.
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setPen(QPen(outline, 3.5));
        m_painter.drawRect(region);
        m_painter.setPen(QPen(dropColour, 1.5, Qt::DashLine));
        m_painter.drawRect(region);
    }

    void captions()
    {
        const QRectF bounds = m_target;
        if (m_preview.randomBackground && !m_preview.backgroundImage.isEmpty())
            drawCaption(m_painter, areaRect().topLeft() + QPointF(4, 4),
                        QStringLiteral("random"), bounds);
        if (m_preview.drop) {
            // Held to the whole target and not to the region, so the caption of a narrow region
            // may run past its side.
            const QRectF region = map(m_preview.drop->region);
            drawCaption(m_painter, region.topLeft() + QPointF(4, 4), m_preview.drop->caption,
                        bounds);
        }
    }

    QPainter &m_painter;
    const LevelPreview &m_preview;
    const PreviewImageOf &m_imageOf;
    QRectF m_target;
    double m_scale = 1;
    QPointF m_origin;
};

} // namespace

QRectF fittedRect(const QRectF &bounds, const QSizeF &picture)
{
    // With either side empty there is no proportion to keep; the result is an empty rectangle at
    // the centre.
    if (picture.isEmpty() || bounds.isEmpty())
        return QRectF(bounds.center(), QSizeF());
    // A 400 by 300 picture in bounds of 1000 by 600 becomes 800 by 600, with 100 free at the left
    // and right.
    const QSizeF size = picture.scaled(bounds.size(), Qt::KeepAspectRatio);
    QRectF fitted(QPointF(), size);
    fitted.moveCenter(bounds.center());
    return fitted;
}

void paintPreview(QPainter &painter, const QRectF &target, const LevelPreview &preview,
                  const PreviewImageOf &imageOf, PreviewLayers layers)
{
    PreviewPainter(painter, target, preview, imageOf).paint(layers);
}

void paintBall(QPainter &painter, const QRectF &rect, const PreviewBall &ball,
               const PreviewImageOf &imageOf)
{
    // An empty name and an image that cannot be loaded both fall through to the plain circle, so a
    // ball stays visible.
    if (!ball.image.isEmpty()) {
        const QImage image = imageOf(ball.image);
        if (!image.isNull()) {
            painter.drawImage(rect, image);
            return;
        }
    }
    // Pen and brush stay changed on return; PreviewPainter::paint undoes this with its own
    // restore.
    painter.setPen(QPen(marking, 1.5));
    painter.setBrush(circleFill);
    painter.drawEllipse(rect);
}

void paintBallArrow(QPainter &painter, const QLineF &arrow)
{
    drawArrow(painter, arrow);
}

QImage previewImage(const LevelPreview &preview, const PreviewImageOf &imageOf)
{
    const QSize size = preview.pictureRect().size().toSize();
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before anything is painted.
    image.fill(Qt::black);
    QPainter painter(&image);
    paintPreview(painter, QRectF(QPointF(0, 0), QSizeF(size)), preview, imageOf);
    return image;
}

} // namespace kolabrix::level_maker
