#pragma once

#include "level_fields.h"

#include <QLineF>
#include <QPoint>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kolabrix::level_maker {

// A line of the levels text and its 0-based place in it.
struct NumberedLine
{
    int index = 0;
    QString text;
};

// The lines a preview shows for a cursor: the level line on the cursor's line or the nearest one
// above it, and the lines after it up to the next level line. Add Level and Add Ball(s) append
// in that order, so a level's balls are the ball lines that follow it.
struct ShownLines
{
    std::optional<NumberedLine> level; // nothing when no level line stands at or above the cursor
    QList<NumberedLine> following;     // ball lines and any other lines, up to the next level
    bool cut = false;                  // more lines followed than a preview takes
    bool searchStopped = false;        // no level line within maxLinesAbove of the cursor
};

// A preview takes at most this many lines after the level line: drawing and checking stay quick
// however many balls a level has.
inline constexpr int maxFollowingLines = 1000;
// And looks for the level line at most this many lines above the cursor, so that a long text
// without level lines (a big ball list just imported) is never walked whole.
inline constexpr int maxLinesAbove = 10'000;

// Walks up from `cursorLine` to the level line and down from it to the next one: the work is
// bounded by the shown level's own lines (and the limits above), never the whole text. `lineAt(i)` gives line i of
// `lineCount`; it is asked for neighbouring lines in turn, so a caller can step along its text.
ShownLines shownLinesAt(int cursorLine, int lineCount, const std::function<QString(int)> &lineAt);

// What the game folder's page says, as far as the game could read it; each value nothing when
// the page lacks it or it is unreadable.
struct PageValues
{
    bool found = false;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> backgroundColour; // 0xRRGGBB, as Java's Color(int) reads it
    std::optional<double> scale;
    std::optional<bool> scaleBackground;
};

// What stands in for a page value the preview cannot get: the config editor's defaults.
struct PageFallbacks
{
    int width = 640;
    int height = 480;
    int backgroundColour = 0;
    double scale = 1.3;
    bool scaleBackground = true;
};
const PageFallbacks &pageFallbacks();

// Where a ball type finds its pictures: prefix, "-", size, suffix.
struct BallLook
{
    QString imagePrefix;
    QString imageSuffix;
};
QString ballImageName(const BallLook &look, int size);

// Everything besides the lines that decides what the preview draws.
struct PreviewInputs
{
    PageValues page;
    // The background list's entries; nothing when the page names none or it cannot be read.
    std::optional<QStringList> backgrounds;
    // The blocks of the scenario's ball type file; nothing when there is none to read.
    std::optional<QList<BallLook>> ballTypes;
    // The pixel size of an image named as the files name it; nothing when it cannot be loaded.
    std::function<std::optional<QSize>(const QString &name)> imageSize;
    // The number the levels text's first line has where the text stands (in the scenario file,
    // after its header lines), so that the notes name lines as the levels text numbers them.
    int firstLineNumber = 1;
};

// One ball as drawn, in game pixels: x and y are the top left corner of its picture, as the
// game draws images, and y above 0 stands in the strip over the area.
struct PreviewBall
{
    int line = 0;        // 0-based line of the levels text
    QPoint position;     // x and y as the line has them (0 for one that is no number)
    bool movable = true; // x, y and size are numbers, so moving the ball rewrites them
    QRectF rect;         // its picture, sized by Scale (a circle's bounds without a picture)
    QString image;       // the picture's name; empty: drawn as a circle
    QLineF arrow;        // from its centre along its initial velocity and direction
    QString description; // "size 4 at 50, 50 moving right"
};

// The ball drop region, drawn dashed, and its caption.
struct PreviewDrop
{
    QRectF region;
    QString caption;
    int minX = 0; // fields 7 and 8 as the line has them
    int maxX = 0;
};

// Everything the picture and the texts under it show, decided from plain values.
struct LevelPreview
{
    bool hasLevel = false;
    QSize area;                // the game area: the page's width and height
    int stripHeight = 0;       // room over the area for what has a negative y
    int backgroundColour = 0;  // 0xRRGGBB
    QString backgroundImage;   // the background list's entry to draw; empty: none
    QRectF backgroundRect;     // where it goes: the whole area when stretched
    bool randomBackground = false;
    QList<PreviewBall> balls;
    std::optional<PreviewDrop> drop;
    // Where the character starts (field 16), when the level moves it there.
    std::optional<int> characterStart;
    QString name;
    QString progress;          // points and time to the next level
    QStringList notes;         // what the picture could not show as the files say
    QString altText;           // the picture in words

    // The whole picture in game pixels: the strip and the area.
    QRectF pictureRect() const
    {
        return QRectF(0, -stripHeight, area.width(), area.height() + stripHeight);
    }
};

// The preview of the shown lines: the level line's fields, its balls, the page's values, the
// background list and the ball types' pictures.
LevelPreview levelPreview(const ShownLines &lines, const PreviewInputs &inputs);

// The level line's fields the picture's handles move: the ball drop's x limits and the
// character's start.
inline constexpr int dropMinXField = 7;
inline constexpr int dropMaxXField = 8;
inline constexpr int characterStartField = 16;
// A ball line's x and y.
inline constexpr int ballXField = 0;
inline constexpr int ballYField = 1;

// A ball drawn without a picture: a circle whose diameter grows with the size, before Scale.
double circleDiameter(int size);

} // namespace kolabrix::level_maker
