#include "images.h"

// Q_INIT_RESOURCE must stand outside any namespace; the resource lives in a static library, so it
// is registered by hand rather than by a static initialiser the linker may drop.
static void registerImages()
{
    Q_INIT_RESOURCE(images);
}

namespace kolabrix {

namespace {

QPixmap loadImage(const QString &name)
{
    static const bool registered = (registerImages(), true);
    Q_UNUSED(registered);
    return QPixmap(QStringLiteral(":/kolabrix/images/") + name);
}

} // namespace

QPixmap bannerImage()
{
    return loadImage(QStringLiteral("banner.png"));
}

QPixmap logoImage()
{
    return loadImage(QStringLiteral("logo.png"));
}

QPixmap hiddenPicture()
{
    return loadImage(QStringLiteral("picture.png"));
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {32, 64, 128})
        icon.addPixmap(loadImage(QStringLiteral("icon-%1.png").arg(size)));
    return icon;
}

} // namespace kolabrix
