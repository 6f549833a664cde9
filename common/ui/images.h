#pragma once

#include <QIcon>
#include <QPixmap>

namespace kolabrix {

// The pictures all three programs share, embedded from images.qrc. Sizes are in device-independent
// pixels; a scaled screen gets the pictures drawn at twice the size.
QPixmap bannerImage();      // 372 x 115, across the top of each main window
QPixmap logoImage();        // 54 x 31, in the About window
QPixmap hiddenPicture();    // 400 x 271, the picture window's background
QIcon programIcon();        // the window icon: each program its own

} // namespace kolabrix
