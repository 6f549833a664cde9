#pragma once

#include "level_preview.h"

#include <QImage>
#include <QLineF>
#include <QRectF>

#include <functional>

class QPainter;

namespace kolabrix::level_maker {

// The picture of an image name as the files name it; a null image when it cannot be loaded.
using PreviewImageOf = std::function<QImage(const QString &name)>;

// Where a picture of `picture`'s proportions goes inside `bounds`: as large as fits, centred.
QRectF fittedRect(const QRectF &bounds, const QSizeF &picture);

// What paintPreview draws: everything, or the ground under the balls (the strip, the area with
// its background, the ball drop region and the captions), over which an editor puts the balls.
enum class PreviewLayers { All, Ground };

// Draws the preview into `target`, which has the picture's proportions: the strip over the area,
// the area in the page's colour with its background, the ball drop region and the balls.
void paintPreview(QPainter &painter, const QRectF &target, const LevelPreview &preview,
                  const PreviewImageOf &imageOf, PreviewLayers layers = PreviewLayers::All);

// One ball in `rect` and its arrow, in the painter's coordinates.
void paintBall(QPainter &painter, const QRectF &rect, const PreviewBall &ball,
               const PreviewImageOf &imageOf);
void paintBallArrow(QPainter &painter, const QLineF &arrow);

// The picture one game pixel to one image pixel, as "Save Picture" writes it.
QImage previewImage(const LevelPreview &preview, const PreviewImageOf &imageOf);

} // namespace kolabrix::level_maker
