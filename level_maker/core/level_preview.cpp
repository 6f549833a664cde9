/*
 * Builds the picture and the describing text of one level from the lines around a cursor.
 * shownLinesAt picks the level line and the lines after it, and levelPreview hands them with the
 * page's values to a builder that fills a single LevelPreview step by step. Input that can't be
 * read does not stop the build: a fallback takes its place, usually with a note for the user.
 * Along the way the steps leave short phrases in members, which the last step joins into the
 * alternative text.
 */
#include "level_preview.h"

#include "level_lines.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kolabrix::level_maker {

namespace {

// Level fields the preview reads, by their place in the line.
constexpr int pointsField = 0;
constexpr int timeField = 1;
constexpr int nameField = 2;
constexpr int dropTimeField = 3;
constexpr int dropDirectionField = 4;
constexpr int minSizeField = 5;
constexpr int maxSizeField = 6;
constexpr int minXField = dropMinXField;
constexpr int maxXField = dropMaxXField;
constexpr int minYField = 9;
constexpr int maxYField = 10;
constexpr int backgroundField = 20;
constexpr int dropTimeVariantField = 23;
constexpr int dropTypeField = 24;

// Ball fields: x, y, size, initial velocity, horizontal direction, type.
constexpr int ballSizeField = 2;
constexpr int ballVelocityField = 3;
constexpr int ballDirectionField = 4;
constexpr int ballTypeField = 5;

// -1 in the points and time fields: no limit; in the character's start: where it was.
constexpr qint64 unlimited = -1;
constexpr int noChange = -1;
// A ball whose size is no number is drawn as the biggest.
constexpr int biggestBallSize = 4;

// The circle of a ball without a picture doubles with each size, as a ball halves when it splits.
constexpr double smallestCircle = 8;
constexpr int biggestCircleSize = 5;

// The arrow of a ball: game pixels per step of direction and per unit of velocity, and at most.
constexpr double arrowPerDirection = 20;
constexpr double arrowPerVelocity = 2;
constexpr double longestArrow = 60;

// A whole number as Java's parseInt reads it: an optional sign and digits, nothing else.
std::optional<qint64> wholeNumber(QStringView text)
{
    // Only one leading sign is taken off for the check, so "-" alone and "--5" both give nothing,
    // as does " 5" with its blank.
    const QStringView digits =
        !text.isEmpty() && (text.front() == u'-' || text.front() == u'+') ? text.sliced(1) : text;
    const auto isAsciiDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // 18 digits always fit into 64 bits, so the conversion below can't overflow. Leading zeros
    // count towards the 18.
    if (digits.isEmpty() || digits.size() > 18
        || !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
        return std::nullopt;
    return text.toLongLong();
}

std::optional<int> intNumber(QStringView text)
{
    const std::optional<qint64> value = wholeNumber(text);
    // The range is checked in 64 bits before narrowing; 3000000000 gives nothing instead of a
    // wrapped negative number.
    if (!value || *value < std::numeric_limits<int>::min()
        || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// Looser than wholeNumber: blanks around the number and fractions are accepted. Texts such as
// "inf" and "nan" do convert, so the finite check is what keeps them out of the arrow's geometry.
std::optional<double> realNumber(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString plural(qsizetype count, const QString &one)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(one).arg(count == 1 ? "" : "s");
}

QString directionWords(int direction)
{
    switch (direction) {
    case 1:
        return QStringLiteral("moving right");
    case -1:
        return QStringLiteral("moving left");
    case 0:
        return QStringLiteral("not moving sideways");
    // Other numbers are shown as they are. A ball drop's randomChoice is worded by ballDrop before
    // it would get here, but a ball line's is not and reads "direction 556556".
    default:
        return QStringLiteral("direction %1").arg(direction);
    }
}

// "5000 points", "20000 ms of time", or "no points limit" for -1.
QString limitWords(QStringView text, const QString &what)
{
    // Only a whole -1 means no limit. Text that is no number falls through and is shown as typed,
    // so the user sees what the line holds.
    const std::optional<qint64> value = wholeNumber(text);
    if (value && *value == unlimited)
        return QStringLiteral("no %1 limit").arg(what);
    return what == QLatin1String("time") ? QStringLiteral("%1 ms").arg(text)
                                         : QStringLiteral("%1 %2").arg(text, what);
}

// The level line's fields as views; a field the line lacks is empty.
struct LevelFields
{
    // These views point into the level line's text, so that text must stay alive and unchanged
    // while they are used.
    QList<QStringView> texts;

    QStringView operator[](int index) const { return texts.value(index); }
    std::optional<int> number(int index) const { return intNumber(texts.value(index)); }
};

class PreviewBuilder
{
public:
    // Both arguments are kept by reference and must outlive the builder. levelPreview meets this
    // by building within a single expression.
    PreviewBuilder(const ShownLines &lines, const PreviewInputs &inputs)
        : m_lines(lines)
        , m_inputs(inputs)
    {
    }

    // Runs once per builder, since the result is moved out of it. pageValues must come first
    // because the later steps use its area, scale and stretch flag. strip needs the balls and the
    // drop region in place, and altText needs the phrases that background, balls and ballDrop
    // leave behind.
    LevelPreview build()
    {
        pageValues();
        // The page's size and colour are already set here, so a preview without a level still has
        // an area to show.
        if (!m_lines.level) {
            m_preview.notes.append(
                m_lines.searchStopped
                    ? QStringLiteral("No level line in the %1 lines above the cursor.")
                          .arg(maxLinesAbove)
                    : QStringLiteral("No level line: put the cursor on one (\"L ...\") or "
                                     "its balls."));
            m_preview.altText = QStringLiteral("No level");
            return std::move(m_preview);
        }
        m_preview.hasLevel = true;
        const QString &levelText = m_lines.level->text;
        m_fields.texts = splitFields(stripTag(levelText));
        m_preview.name = m_fields[nameField].toString();
        m_preview.progress = QStringLiteral("Next level: %1, %2")
                                 .arg(limitWords(m_fields[pointsField], QStringLiteral("points")),
                                      limitWords(m_fields[timeField], QStringLiteral("time")));
        background();
        characterStart();
        balls();
        ballDrop();
        strip();
        altText();
        return std::move(m_preview);
    }

private:
    void pageValues()
    {
        const PageValues &page = m_inputs.page;
        const PageFallbacks &fallback = pageFallbacks();
        if (!page.found)
            m_preview.notes.append(QStringLiteral("No page beside the scenario: default "
                                                  "settings, %1 x %2.")
                                       .arg(fallback.width)
                                       .arg(fallback.height));
        // Notes a missing value only when a page was found; without a page the single note above
        // already covers them all. The fallback is used in either case.
        const auto take = [&](const auto &value, const auto &otherwise, const QString &what) {
            if (page.found && !value)
                m_preview.notes.append(QStringLiteral("The page's %1 is unreadable: %2 used.")
                                           .arg(what)
                                           .arg(otherwise));
            return value.value_or(otherwise);
        };
        int width = take(page.width, fallback.width, QStringLiteral("width"));
        int height = take(page.height, fallback.height, QStringLiteral("height"));
        // Both sides are replaced even when only one is bad: 640 x 0 becomes the full fallback
        // size, not 640 by the fallback height. The later steps can therefore count on an area
        // that is not empty.
        if (width <= 0 || height <= 0) {
            m_preview.notes.append(QStringLiteral("The page's size %1 x %2 is empty: %3 x %4 "
                                                  "used.")
                                       .arg(width)
                                       .arg(height)
                                       .arg(fallback.width)
                                       .arg(fallback.height));
            width = fallback.width;
            height = fallback.height;
        }
        m_preview.area = QSize(width, height);
        m_preview.backgroundColour =
            take(page.backgroundColour, fallback.backgroundColour,
                 QStringLiteral("InitialBackgroundColour"))
            & 0xffffff;
        m_scale = take(page.scale, fallback.scale, QStringLiteral("Scale"));
        m_stretch = page.scaleBackground.value_or(fallback.scaleBackground);
        if (page.found && !page.scaleBackground)
            m_preview.notes.append(QStringLiteral("The page's ScaleBackground is unreadable: "
                                                  "stretched."));
    }

    // The line's numbers as the levels text shows them.
    int number(int index) const { return index + m_inputs.firstLineNumber; }

    void characterStart()
    {
        // An unreadable field and -1 both leave the start unset.
        const std::optional<int> x = m_fields.number(characterStartField);
        if (x && *x != noChange)
            m_preview.characterStart = *x;
    }

    // Each way out sets m_backgroundWords first, because altText uses it whatever happened here.
    // The picture and its rectangle are set only at the end, once the index, the list and the
    // image have all been found good.
    void background()
    {
        const QStringView text = m_fields[backgroundField];
        const std::optional<int> index = m_fields.number(backgroundField);
        const std::optional<QStringList> &list = m_inputs.backgrounds;
        if (!index) {
            m_backgroundWords = QStringLiteral("background %1, no number").arg(text);
            return;
        }
        if (!list) {
            m_backgroundWords = QStringLiteral("background %1, no background list").arg(*index);
            // Without a page, pageValues has already told the user that defaults are in use, so no
            // second note is added.
            if (m_inputs.page.found)
                m_preview.notes.append(QStringLiteral("The page names no background list to "
                                                      "read: no background."));
            return;
        }
        m_preview.randomBackground = *index == randomChoice;
        // A random background is drawn as the list's first picture, which keeps the preview the
        // same from one build to the next. The words still say that it is random.
        const int shown = m_preview.randomBackground ? 0 : *index;
        // Indexes count from 0, so a list of 3 takes 0 to 2. A random choice lands here only when
        // the list is empty.
        if (shown < 0 || shown >= list->size()) {
            m_backgroundWords = m_preview.randomBackground
                                    ? QStringLiteral("background random, the list is empty")
                                    : QStringLiteral("background %1, not in the list of %2")
                                          .arg(*index)
                                          .arg(list->size());
            return;
        }
        const QString &name = list->at(shown);
        m_backgroundWords = m_preview.randomBackground
                                ? QStringLiteral("background random, %1 of %2 drawn, %3")
                                      .arg(shown)
                                      .arg(list->size())
                                      .arg(name)
                                : QStringLiteral("background %1 of %2, %3")
                                      .arg(shown)
                                      .arg(list->size())
                                      .arg(name);
        // The callback may be unset, and then the image counts as not found.
        const std::optional<QSize> size = m_inputs.imageSize ? m_inputs.imageSize(name)
                                                             : std::nullopt;
        if (!size || size->isEmpty()) {
            m_backgroundWords += QStringLiteral(" (not found)");
            m_preview.notes.append(QStringLiteral("Background %1 not found.")
                                       .arg(name));
            return;
        }
        m_preview.backgroundImage = name;
        // Stretched, the picture fills the whole area; otherwise it keeps its own pixel size from
        // the top left corner. The page's scale plays no part in either case.
        m_preview.backgroundRect = m_stretch ? QRectF(QPointF(0, 0), QSizeF(m_preview.area))
                                             : QRectF(QPointF(0, 0), QSizeF(*size));
    }

    // The picture of a ball of `size` and `type`, or nothing when it is drawn as a circle.
    std::optional<std::pair<QString, QSize>> picture(QStringView typeText, int size, int line)
    {
        const std::optional<QList<BallLook>> &types = m_inputs.ballTypes;
        if (!types) {
            // This holds for each ball alike, so it is noted once. A bad type further down names
            // its line and is noted for every ball that has one.
            noteOnce(QStringLiteral("No ball type file: balls drawn as circles."));
            return std::nullopt;
        }
        const std::optional<int> type = intNumber(typeText);
        if (!type || *type < 0 || *type >= types->size()) {
            m_preview.notes.append(QStringLiteral("Line %1: no ball type \"%2\", drawn as a "
                                                  "circle.")
                                       .arg(number(line))
                                       .arg(typeText));
            return std::nullopt;
        }
        // The size is not checked against a range here: one that has no image ends in the
        // not-found branch below and is drawn as a circle.
        const QString name = ballImageName(types->at(*type), size);
        const std::optional<QSize> pixels = m_inputs.imageSize ? m_inputs.imageSize(name)
                                                               : std::nullopt;
        if (!pixels || pixels->isEmpty()) {
            noteOnce(QStringLiteral("Ball image %1 not found: drawn as a circle.")
                         .arg(name));
            return std::nullopt;
        }
        return std::make_pair(name, *pixels);
    }

    // Makes one PreviewBall and one entry in m_ballWords for each ball line, readable or not, so
    // that the count in the alternative text matches what is drawn. Other lines between the balls
    // are passed over.
    void balls()
    {
        for (const NumberedLine &line : m_lines.following) {
            if (!isBallLine(line.text))
                continue;
            const QList<QStringView> fields = splitFields(stripTag(line.text));
            const std::optional<int> x = intNumber(fields.value(ballXField));
            const std::optional<int> y = intNumber(fields.value(ballYField));
            const std::optional<int> readSize = intNumber(fields.value(ballSizeField));
            // A ball with an unreadable x, y or size is still drawn, with 0 for a bad coordinate
            // and the biggest size for a bad size, but it can't be moved because its position may
            // not be the line's own.
            const bool movable = x && y && readSize;
            if (!movable) {
                m_preview.notes.append(QStringLiteral("Line %1: x, y or size is no whole number: "
                                                      "not movable.")
                                           .arg(number(line.index)));
                m_ballWords.append(QStringLiteral("line %1 not readable").arg(number(line.index)));
            }
            const int size = readSize.value_or(biggestBallSize);
            // An unreadable velocity or direction counts as 0, which merely shortens the arrow; it
            // adds no note and leaves the ball movable.
            const double velocity = realNumber(fields.value(ballVelocityField)).value_or(0);
            const int direction = intNumber(fields.value(ballDirectionField)).value_or(0);
            PreviewBall ball;
            ball.line = line.index;
            ball.position = QPoint(x.value_or(0), y.value_or(0));
            ball.movable = movable;
            QSizeF drawn;
            if (const auto found = picture(fields.value(ballTypeField), size, line.index)) {
                ball.image = found->first;
                drawn = QSizeF(found->second) * m_scale;
            } else {
                const double diameter = circleDiameter(size) * m_scale;
                drawn = QSizeF(diameter, diameter);
            }
            // The position is the top left corner, not the centre. The scale has changed the drawn
            // size only, never the position.
            ball.rect = QRectF(QPointF(ball.position), drawn);
            // Direction 1 with velocity 10 reaches (20, 20), about 28 long, and stays as it is.
            // Velocity 50 reaches (20, 100), about 102 long, and is shrunk to about (11.8, 58.8):
            // 60 long with the same slope. A positive velocity points down.
            QPointF reach(direction * arrowPerDirection, velocity * arrowPerVelocity);
            const double length = std::hypot(reach.x(), reach.y());
            if (length > longestArrow)
                reach *= longestArrow / length;
            ball.arrow = QLineF(ball.rect.center(), ball.rect.center() + reach);
            ball.description = QStringLiteral("size %1 at %2, %3 %4")
                                   .arg(size)
                                   .arg(ball.position.x())
                                   .arg(ball.position.y())
                                   .arg(directionWords(direction));
            if (movable)
                m_ballWords.append(ball.description);
            m_preview.balls.append(ball);
        }
        // The limit counts all lines after the level line, not just ball lines.
        if (m_lines.cut)
            m_preview.notes.append(QStringLiteral("Only the first %1 lines after the level "
                                                  "are shown.")
                                       .arg(maxFollowingLines));
    }

    void ballDrop()
    {
        const LevelFill fill = readLevelLine(m_lines.level->text);
        // A line with fewer than 26 fields, or with sizes that are no numbers, leaves the state
        // open, and that counts as no ball drop here. Past this point all 26 fields exist, though
        // their texts may still be unreadable.
        if (!fill.useBallDrop.value_or(false)) {
            m_dropWords = QStringLiteral("no ball drop");
            return;
        }
        const std::optional<int> minX = m_fields.number(minXField);
        const std::optional<int> maxX = m_fields.number(maxXField);
        const std::optional<int> minY = m_fields.number(minYField);
        const std::optional<int> maxY = m_fields.number(maxYField);
        const QString sizes = QStringLiteral("sizes %1 to %2")
                                  .arg(m_fields[minSizeField], m_fields[maxSizeField]);
        const QString timing = QStringLiteral("every %1 ms, varied by %2 ms")
                                   .arg(m_fields[dropTimeField], m_fields[dropTimeVariantField]);
        const QString type = QStringLiteral("type %1").arg(m_fields[dropTypeField]);
        const std::optional<int> direction = m_fields.number(dropDirectionField);
        // An unreadable direction is left out of the caption altogether.
        const QString heading = !direction                 ? QString()
                                : *direction == randomChoice ? QStringLiteral(", random direction")
                                                             : QStringLiteral(", ")
                                                                   + directionWords(*direction);
        const QString caption = QStringLiteral("Ball drop %1, %2, %3%4")
                                    .arg(timing, sizes, type, heading);
        if (!minX || !maxX || !minY || !maxY) {
            m_preview.notes.append(QStringLiteral("Ball drop not drawn: its x or y limits are "
                                                  "no whole numbers."));
            // Lowered because the caption starts with a capital and here becomes part of a longer
            // sentence. m_preview.drop stays unset, which strip checks for.
            m_dropWords = caption.toLower();
            return;
        }
        // The region is put in order so that swapped limits still give a proper rectangle: minimum
        // x 400 and maximum x 100 cover 100 to 400. The two values after the caption stay as the
        // line has them, unsorted.
        m_preview.drop = PreviewDrop{
            QRectF(QPointF(std::min(*minX, *maxX), std::min(*minY, *maxY)),
                   QPointF(std::max(*minX, *maxX), std::max(*minY, *maxY))),
            caption, *minX, *maxX};
        m_dropWords = QStringLiteral("ball drop %1, %2, %3%4, from x %5 to %6 and y %7 to %8")
                          .arg(timing, sizes, type, heading)
                          .arg(*minX)
                          .arg(*maxX)
                          .arg(*minY)
                          .arg(*maxY);
    }

    // Room over the area for everything with a negative y, at most the area's own height; what
    // stands higher still is drawn at the strip's top.
    void strip()
    {
        // Starting from 0 means that a level with nothing above the area gets a strip of height 0.
        double top = 0;
        for (const PreviewBall &ball : m_preview.balls)
            top = std::min(top, ball.rect.top());
        if (m_preview.drop)
            top = std::min(top, m_preview.drop->region.top());
        const int height = m_preview.area.height();
        // With an area 400 high, a highest top of -50 gives a strip of 50, and one of -900 gives
        // 400.
        m_preview.stripHeight = int(std::ceil(std::min(-top, double(height))));
        for (PreviewBall &ball : m_preview.balls) {
            if (ball.rect.top() >= -height)
                continue;
            // Noted before the shift, so that the user reads the y the ball really has.
            m_preview.notes.append(QStringLiteral("Line %1: ball at y %2 drawn at the top of "
                                                  "the strip.")
                                       .arg(number(ball.line))
                                       .arg(ball.rect.top()));
            // With height 400, a ball at -900 moves down by 500 to -400. The arrow moves along to
            // stay on the ball's centre, while position and description keep the line's own y.
            const QPointF shift(0, -height - ball.rect.top());
            ball.rect.translate(shift);
            ball.arrow.translate(shift);
        }
        if (m_preview.drop && m_preview.drop->region.top() < -height)
            m_preview.drop->region.setTop(-height);
    }

    void altText()
    {
        // Both texts go in with a single arg call, so a "%2" typed into the level's name is not
        // taken for a placeholder.
        QString text = QStringLiteral("Level %1: %2")
                           .arg(m_preview.name, plural(m_ballWords.size(), QStringLiteral("ball")));
        if (!m_ballWords.isEmpty())
            text += QStringLiteral(": ") + m_ballWords.join(QStringLiteral("; "));
        text += QStringLiteral("; ") + m_dropWords + QStringLiteral("; ") + m_backgroundWords;
        m_preview.altText = text;
    }

    // Compares whole texts, so two different missing images get a note each, while the same one
    // used by ten balls gets one.
    void noteOnce(const QString &note)
    {
        if (m_noted.contains(note))
            return;
        m_noted.insert(note);
        m_preview.notes.append(note);
    }

    const ShownLines &m_lines;
    const PreviewInputs &m_inputs;
    LevelPreview m_preview;
    LevelFields m_fields;
    // Both are placeholders until pageValues sets them.
    double m_scale = 1;
    bool m_stretch = true;
    // Balls that can't be read have an entry here too, since altText takes the ball count from
    // this list's size.
    QStringList m_ballWords;
    QString m_dropWords;
    QString m_backgroundWords;
    QSet<QString> m_noted;
};

} // namespace

// Looks upwards from the cursor line itself, then downwards from the level line found. The cursor
// is clamped into the text first, and an empty text gives an empty result.
ShownLines shownLinesAt(int cursorLine, int lineCount, const std::function<QString(int)> &lineAt)
{
    ShownLines shown;
    if (lineCount <= 0)
        return shown;
    cursorLine = std::clamp(cursorLine, 0, lineCount - 1);
    const int highest = std::max(0, cursorLine - maxLinesAbove);
    for (int i = cursorLine; i >= highest; --i) {
        QString text = lineAt(i);
        if (isLevelLine(text)) {
            shown.level = NumberedLine{i, std::move(text)};
            break;
        }
    }
    if (!shown.level) {
        shown.searchStopped = highest > 0;
        return shown;
    }
    for (int i = shown.level->index + 1; i < lineCount; ++i) {
        QString text = lineAt(i);
        if (isLevelLine(text))
            break;
        // Checked after the level line test, so a level with exactly maxFollowingLines lines is
        // not marked as cut when the next level follows.
        if (shown.following.size() == maxFollowingLines) {
            shown.cut = true;
            break;
        }
        shown.following.append(NumberedLine{i, std::move(text)});
    }
    return shown;
}

const PageFallbacks &pageFallbacks()
{
    // Built on the first call from the struct's own defaults and kept until the program ends, so
    // callers may hold the reference.
    static const PageFallbacks fallbacks;
    return fallbacks;
}

QString ballImageName(const BallLook &look, int size)
{
    // Prefix "ball", size 3 and suffix ".gif" give "ball-3.gif".
    return look.imagePrefix + u'-' + QString::number(size) + look.imageSuffix;
}

double circleDiameter(int size)
{
    // Sizes 1 to 5 give 8, 16, 32, 64 and 128, before the page's scale. The clamp also keeps the
    // shift count between 0 and 4, so a size of -2 from a line gives 8 and one of 40 gives 128.
    return smallestCircle * double(1 << (std::clamp(size, 1, biggestCircleSize) - 1));
}

LevelPreview levelPreview(const ShownLines &lines, const PreviewInputs &inputs)
{
    return PreviewBuilder(lines, inputs).build();
}

} // namespace kolabrix::level_maker
