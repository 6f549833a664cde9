// Draws the programs' shared pictures and icons. Run it after a change to the drawing and commit
// its output: draw_images <common/ui/images folder> <packaging/icons folder>
// Each picture comes at its size and at twice its size ("@2x"), for screens scaled by two.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

void drawBall(QPainter &painter, QPointF centre, qreal radius, QColor colour)
{
    // The bright spot sits a third of the radius up and to the left. For a radius of 22 the shade
    // ends 28.6 from that spot, while the far rim is about 32.4 away, so the lower right edge is
    // wholly in the darkest colour.
    QRadialGradient shade(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    shade.setColorAt(0, colour.lighter(190));
    shade.setColorAt(0.5, colour);
    shade.setColorAt(1, colour.darker(220));
    // Without this the pen of the last drawing would outline the ball. The painter keeps this pen
    // and brush afterwards, so a caller sets its own before it draws on.
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(centre, radius, radius);
}

void drawHarpoon(QPainter &painter, qreal x, qreal top, qreal bottom, qreal width)
{
    painter.setPen(QPen(QColor(90, 60, 30), width));
    // The shaft stops inside the head, which is drawn over its end, so no gap shows. With a width
    // of 2 and a top of 60 it runs up to 66, while the head covers 60 to 68 and is 8 across.
    painter.drawLine(QPointF(x, bottom), QPointF(x, top + width * 3));
    QPainterPath head;
    head.moveTo(x, top);
    head.lineTo(x - width * 2, top + width * 4);
    head.lineTo(x + width * 2, top + width * 4);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 80));
    painter.drawPath(head);
}

// A transparent picture of width x height at `scale` pixels per point of the drawing.
QImage canvas(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so whatever the drawing does not cover would be random
    // without this.
    image.fill(Qt::transparent);
    return image;
}

QImage banner(int scale)
{
    QImage image = canvas(372, 115, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are points of the 372 x 115 drawing, whatever the scale: at 2 the
    // same calls fill 744 x 230 pixels.
    painter.scale(scale, scale);
    // Gives the corners outside the rounded frame a colour; they would be transparent otherwise.
    painter.fillRect(QRectF(0, 0, 372, 115), QColor(192, 192, 192));
    QLinearGradient sky(0, 0, 0, 115);
    sky.setColorAt(0, QColor(20, 40, 110));
    sky.setColorAt(1, QColor(90, 150, 220));
    painter.setBrush(sky);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    // The pen is 2 wide and reaches 1 beyond the rectangle, which leaves an even margin of 2 on
    // all four sides.
    painter.drawRoundedRect(QRectF(3, 3, 366, 109), 10, 10);
    drawBall(painter, {40, 40}, 22, QColor(220, 40, 40));
    drawBall(painter, {80, 78}, 12, QColor(40, 170, 60));
    drawBall(painter, {330, 36}, 16, QColor(240, 180, 20));
    drawBall(painter, {300, 80}, 9, QColor(150, 60, 200));
    drawHarpoon(painter, 60, 60, 110, 2);
    // Qt takes another family where this font is not installed, so the output then differs from
    // one machine to the next.
    QFont font(QStringLiteral("DejaVu Sans"), 34, QFont::Black);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 120));
    // The shadow goes first, under the white text. Both rectangles have the same size, so the
    // offset of 2 right and 2 down carries over to the centred letters.
    painter.drawText(QRectF(2, 4, 372, 80), Qt::AlignCenter, QStringLiteral("KOLABRIX"));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 2, 372, 80), Qt::AlignCenter, QStringLiteral("KOLABRIX"));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold));
    painter.setPen(QColor(255, 230, 120));
    painter.drawText(QRectF(0, 74, 372, 30), Qt::AlignCenter, QStringLiteral("authoring tools"));
    return image;
}

QImage logo(int scale)
{
    QImage image = canvas(54, 31, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // A quill across a small ink well.
    painter.setPen(Qt::NoPen);
    // The well is drawn before the feather, whose tip at (14, 20) lies just inside it.
    painter.setBrush(QColor(30, 30, 60));
    painter.drawRoundedRect(QRectF(6, 18, 16, 11), 3, 3);
    QPainterPath feather;
    feather.moveTo(14, 20);
    // Two curves make the outline, one along the upper edge to the far end and one back along the
    // lower edge to the tip. Both ends have to meet the gradient's points below for the colours to
    // run the full length.
    feather.cubicTo(24, 4, 40, 0, 52, 2);
    feather.cubicTo(44, 10, 30, 18, 14, 20);
    QLinearGradient vane(14, 20, 52, 2);
    vane.setColorAt(0, QColor(0, 128, 128));
    vane.setColorAt(1, QColor(120, 220, 200));
    painter.setBrush(vane);
    painter.drawPath(feather);
    painter.setPen(QPen(QColor(20, 60, 60), 1));
    painter.drawLine(QPointF(14, 20), QPointF(50, 3));
    return image;
}

QImage picture(int scale)
{
    QImage image = canvas(400, 271, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QLinearGradient night(0, 0, 0, 271);
    night.setColorAt(0, QColor(5, 5, 30));
    night.setColorAt(1, QColor(40, 20, 80));
    painter.fillRect(QRectF(0, 0, 400, 271), night);
    painter.setPen(QColor(255, 255, 220));
    // Scatters the stars by remainders instead of random numbers, so that every run draws the same
    // picture. Star 5 lands at (85, 85), from 485 % 400 and 265 % 180; none falls below 179, well
    // above the ground at 236.
    for (int i = 0; i < 60; ++i)
        painter.drawPoint((i * 97) % 400, (i * 53) % 180);
    painter.fillRect(QRectF(0, 236, 400, 35), QColor(60, 40, 20));
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(240, 180, 20),
                              QColor(60, 120, 230), QColor(150, 60, 200)};
    // The balls alternate between two heights and shrink by 5 each: the first is at (50, 70) with
    // radius 34, the second at (125, 130) with 29, the last at (350, 70) with 14. The count has to
    // match the list of colours.
    for (int i = 0; i < 5; ++i)
        drawBall(painter, {50.0 + i * 75, 70.0 + (i % 2) * 60}, 34.0 - i * 5, colours[i]);
    // The foot stands at 236, where the ground begins.
    drawHarpoon(painter, 200, 120, 236, 3);
    painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 20, QFont::Bold, true));
    painter.setPen(QColor(255, 230, 120));
    // Without Qt::TextShowMnemonic among the flags, drawText shows an "&" as it is instead of
    // underlining the next letter.
    painter.drawText(QRectF(0, 190, 400, 40), Qt::AlignCenter,
                     QStringLiteral("Quill \u0026 Feather"));
    return image;
}

// Each program its own icon on a ground of its own colour, drawn as its SVG in packaging/icons
// draws it: the config editor a page of settings, the level maker balls over a level's ground,
// the ball type editor one ball in three sizes.
enum class Program { ConfigEditor, LevelMaker, BallTypes };

const char *programName(Program program)
{
    // These names become part of the icon file names, so a changed one writes new files and leaves
    // the old ones lying there. The return after the switch is only for a value outside the enum.
    switch (program) {
    case Program::ConfigEditor: return "config-editor";
    case Program::LevelMaker: return "level-maker";
    case Program::BallTypes: return "ball-types";
    }
    return "";
}

QImage icon(int size, Program program)
{
    QImage image = canvas(size, size, 1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // All icons are drawn on a grid of 64 x 64, so a size of 32 scales by 0.5 and 128 by 2. The
    // divisor has to be a floating-point number: 32 / 64 in integers is 0.
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    switch (program) {
    case Program::ConfigEditor:
        painter.setBrush(QColor(30, 60, 140));
        painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(10, 8, 32, 46), 3, 3);
        painter.setPen(QPen(QColor(120, 120, 130), 3));
        // Lines at heights 17, 26, 35 and 44; every second one ends at 29 instead of 37, like text
        // of uneven length.
        for (int row = 0; row < 4; ++row)
            painter.drawLine(QPointF(15, 17 + row * 9), QPointF(37 - (row % 2) * 8, 17 + row * 9));
        drawBall(painter, {45, 44}, 13, QColor(220, 40, 40));
        break;
    case Program::LevelMaker:
        painter.setBrush(QColor(30, 110, 60));
        painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        painter.setBrush(QColor(110, 70, 30));
        // The ground spans 48 to 54. The balls end above it, the lowest at 44, and the harpoon
        // stands on it.
        painter.drawRect(QRectF(2, 48, 60, 6));
        drawBall(painter, {20, 22}, 11, QColor(220, 40, 40));
        drawBall(painter, {43, 18}, 8, QColor(240, 180, 20));
        drawBall(painter, {38, 38}, 6, QColor(60, 120, 230));
        drawHarpoon(painter, 52, 26, 48, 2);
        break;
    case Program::BallTypes:
        painter.setBrush(QColor(90, 40, 130));
        painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        drawBall(painter, {13, 47}, 6, QColor(40, 170, 60));
        drawBall(painter, {27, 41}, 10, QColor(40, 170, 60));
        drawBall(painter, {45, 29}, 15, QColor(40, 170, 60));
        break;
    }
    return image;
}

bool save(const QImage &image, const QString &path)
{
    // QImage takes the format from the file's extension and does not create folders, so both
    // folders have to exist.
    if (image.save(path))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a running QGuiApplication, so it comes before the first drawing.
    QGuiApplication app(argc, argv);
    // The program's own name counts as the first argument. A wrong call ends with 2, a failed
    // write with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_images <images folder> <icons folder>\n");
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    bool ok = true;
    for (int scale : {1, 2}) {
        // Qt finds a file with "@2x" beside the plain one by itself when the screen is scaled.
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        // Once a save fails, `ok` stops all later ones, so there is one message and the files
        // written before it stay.
        ok = ok && save(banner(scale), images.filePath(QStringLiteral("banner") + suffix))
             && save(logo(scale), images.filePath(QStringLiteral("logo") + suffix))
             && save(picture(scale), images.filePath(QStringLiteral("picture") + suffix));
    }
    for (Program program : {Program::ConfigEditor, Program::LevelMaker, Program::BallTypes}) {
        const QString name = QString::fromLatin1(programName(program));
        for (int size : {32, 64, 128}) {
            const QImage drawn = icon(size, program);
            // The same image goes to both folders under different names, such as
            // icon-level-maker-32.png and kolabrix-level-maker-32.png.
            ok = ok
                 && save(drawn, images.filePath(QStringLiteral("icon-%1-%2.png").arg(name).arg(size)))
                 && save(drawn, icons.filePath(QStringLiteral("kolabrix-%1-%2.png").arg(name).arg(size)));
        }
    }
    return ok ? 0 : 1;
}
