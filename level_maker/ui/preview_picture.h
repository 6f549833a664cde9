#pragma once

#include "level_preview.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;

namespace kolabrix::level_maker {

// The picture of an image name as the files name it; a null image when it cannot be loaded.
using PreviewImageOf = std::function<QImage(const QString &name)>;

// Where a picture of `picture`'s proportions goes inside `bounds`: as large as fits, centred.
QRectF fittedRect(const QRectF &bounds, const QSizeF &picture);

// Draws the preview into `target`, which has the picture's proportions: the strip over the area,
// the area in the page's colour with its background, the ball drop region and the balls.
void paintPreview(QPainter &painter, const QRectF &target, const LevelPreview &preview,
                  const PreviewImageOf &imageOf);

// The picture one game pixel to one image pixel, as "Save Picture" writes it.
QImage previewImage(const LevelPreview &preview, const PreviewImageOf &imageOf);

// The picture control: draws the preview as large as it fits in the control, keeping the game
// area's proportions, however the window is sized; its accessible name says in words what it
// shows.
class PreviewPicture : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPicture(QWidget *parent);

    void setPreview(LevelPreview preview, PreviewImageOf imageOf);
    const LevelPreview &preview() const { return m_preview; }
    const PreviewImageOf &imageOf() const { return m_imageOf; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LevelPreview m_preview;
    PreviewImageOf m_imageOf;
};

} // namespace kolabrix::level_maker
