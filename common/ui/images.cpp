#include "images.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>

// Q_INIT_RESOURCE must stand outside any namespace; the resource lives in a static library, so it
// is registered by hand rather than by a static initialiser the linker may drop.
static void registerImages()
{
    Q_INIT_RESOURCE(images);
}

namespace kolabrix {

namespace {

// Every picture is a PNG, which Qt reads itself: told so, the reader does not load the image
// format plugins to ask each of them first, which would cost a window part of its start.
QPixmap loadImage(const QString &name)
{
    static const bool registered = (registerImages(), true);
    Q_UNUSED(registered);
    QImageReader reader(QStringLiteral(":/kolabrix/images/") + name, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// A picture at its size in device-independent pixels: drawn twice as fine (its "@2x" file) when a
// screen is scaled, so it stays sharp there.
QPixmap loadPicture(const QString &baseName)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1) {
        QPixmap fine = loadImage(baseName + QStringLiteral("@2x.png"));
        fine.setDevicePixelRatio(2);
        return fine;
    }
    return loadImage(baseName + QStringLiteral(".png"));
}

// Each program has its own icon, known by the program's name; another program (a test) shows the
// config editor's.
QString programIconName()
{
    const QString name = QCoreApplication::applicationName();
    for (const char *program : {"level-maker", "ball-types"}) {
        if (name == QLatin1String("kolabrix-") + QLatin1String(program))
            return QLatin1String(program);
    }
    return QStringLiteral("config-editor");
}

// The program icon in three sizes, decoded when a size is first asked for: a window's first paint
// does not wait for pictures that only a window manager or a task bar may ever show.
class ProgramIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().pixmap(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().availableSizes(mode, state);
    }

    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }

private:
    QIcon &decoded()
    {
        if (m_icon.isNull()) {
            const QString name = programIconName();
            for (int size : {32, 64, 128})
                m_icon.addPixmap(loadImage(QStringLiteral("icon-%1-%2.png").arg(name).arg(size)));
        }
        return m_icon;
    }

    QIcon m_icon;
};

} // namespace

QPixmap bannerImage()
{
    return loadPicture(QStringLiteral("banner"));
}

QPixmap logoImage()
{
    return loadPicture(QStringLiteral("logo"));
}

QPixmap hiddenPicture()
{
    return loadPicture(QStringLiteral("picture"));
}

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine);
}

} // namespace kolabrix
