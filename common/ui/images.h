#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <future>

namespace kolabrix {

// The pictures all three programs share, embedded from images.qrc. Sizes are in device-independent
// pixels; a scaled screen gets the pictures drawn at twice the size.
QPixmap logoImage();        // 54 x 31, in the About window
QPixmap hiddenPicture();    // 400 x 271, the picture window's background
QIcon programIcon();        // the window icon: each program its own

// The banner, 372 x 115 across the top of each main window, decoded on a thread of its own
// while the window around it is built: the window takes it once its other controls exist.
class BannerDecoding
{
public:
    BannerDecoding();
    QPixmap take();

private:
    qreal m_pixelRatio;
    std::future<QImage> m_image;
};

} // namespace kolabrix
