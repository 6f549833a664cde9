/*
 * Checks the way from a cursor position to a finished level preview. shownLinesAt finds the level
 * the cursor is in and collects the lines after it, then levelPreview turns those lines and a set
 * of PreviewInputs into rectangles, arrows, notes and an alternative text. Pictures are known just
 * by the size a function returns for their name, so no image is loaded. Tests start from
 * sampleInputs() and spoil a single input or a few, so that what differs in the result comes from
 * that change.
 */
#include "level_fields.h"
#include "level_lines.h"
#include "level_preview.h"

#include <QTest>

using namespace kolabrix::level_maker;

namespace {

// A level line of the default texts with some fields changed.
QString level(const QString &name, bool ballDrop = false, const QMap<int, QString> &changed = {})
{
    QStringList fields;
    for (const FieldTexts &field : levelFields())
        fields.append(field.defaultText);
    fields[2] = name;
    // Applied after the name, so an entry for field 2 would win over it. Without ball drop,
    // levelLine writes placeholders over fields 3, 5, 6 and 23, so changes to those need ballDrop
    // set.
    for (auto it = changed.begin(); it != changed.end(); ++it)
        fields[it.key()] = it.value();
    return levelLine(fields, ballDrop);
}

ShownLines shownIn(const QStringList &text, int cursorLine)
{
    // Reads with at() and not value(), so that a line number outside the text is an error and does
    // not pass for an empty line.
    return shownLinesAt(cursorLine, int(text.size()), [&](int i) { return text.at(i); });
}

QList<int> indexes(const QList<NumberedLine> &lines)
{
    QList<int> result;
    for (const NumberedLine &line : lines)
        result.append(line.index);
    return result;
}

// A level with the given ball lines after it, as the preview would be given them.
ShownLines levelWith(const QString &levelLine, const QStringList &balls)
{
    QStringList text{levelLine};
    text += balls;
    return shownIn(text, 0);
}

// A page of 800 x 600 with Scale 2, a background list of five, one ball type whose size 4
// picture is 20 x 10 and size 3 picture 12 x 12; every other picture is missing.
PreviewInputs sampleInputs()
{
    PreviewInputs inputs;
    inputs.page.found = true;
    inputs.page.width = 800;
    inputs.page.height = 600;
    inputs.page.backgroundColour = 0x123456;
    inputs.page.scale = 2.0;
    inputs.page.scaleBackground = true;
    // Positions count from 0, so 2 is sky.gif and 5 is the first number outside the list.
    inputs.backgrounds = QStringList{QStringLiteral("grass.gif"), QStringLiteral("sea.jpg"),
                                     QStringLiteral("sky.gif"), QStringLiteral("moon.bmp"),
                                     QStringLiteral("sun.gif")};
    inputs.ballTypes = QList<BallLook>{{QStringLiteral("balls/red"), QStringLiteral(".gif")}};
    // An empty result means the picture cannot be had. Ball names are made of the type's name, a
    // dash, the size and the ending, as in balls/red-4.gif.
    inputs.imageSize = [](const QString &name) -> std::optional<QSize> {
        if (name == QLatin1String("balls/red-4.gif"))
            return QSize(20, 10);
        if (name == QLatin1String("balls/red-3.gif"))
            return QSize(12, 12);
        // Backgrounds ending in .gif measure 100 x 50. sea.jpg and moon.bmp are in the list but
        // have no picture, which gives the tests a background that is named and not found.
        if (name.endsWith(QLatin1String(".gif")) && !name.startsWith(QLatin1String("balls/")))
            return QSize(100, 50);
        return std::nullopt;
    };
    return inputs;
}

// Looks for part of a note, so the tests do not depend on its full wording.
bool hasNoteWith(const LevelPreview &preview, const QString &words)
{
    for (const QString &note : preview.notes) {
        if (note.contains(words))
            return true;
    }
    return false;
}

} // namespace

class TestLevelPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownLines_data()
    {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("following");
        const QStringList twoLevels{level(QStringLiteral("One")),  // 0
                                    QStringLiteral("B 1,1,4,-10,1,0"),
                                    QStringLiteral("B 2,2,4,-10,1,0"),
                                    level(QStringLiteral("Two")),  // 3
                                    QStringLiteral("B 3,3,4,-10,1,0"),
                                    QString(),
                                    QStringLiteral("X stray"),
                                    QStringLiteral("B 4,4,4,-10,1,0")};
        QTest::newRow("on a level line") << twoLevels << 0 << 0 << QList<int>{1, 2};
        QTest::newRow("on its last ball: the balls above the cursor count")
            << twoLevels << 2 << 0 << QList<int>{1, 2};
        QTest::newRow("on the first ball: the balls below the cursor count")
            << twoLevels << 1 << 0 << QList<int>{1, 2};
        // The empty line and the stray one are passed on with the balls; leaving them out is up to
        // levelPreview.
        QTest::newRow("the last level runs to the end, other lines included")
            << twoLevels << 5 << 3 << QList<int>{4, 5, 6, 7};
        QTest::newRow("a cursor past the end is on the last line")
            << twoLevels << 99 << 3 << QList<int>{4, 5, 6, 7};
        const QStringList ballsFirst{QString(), QStringLiteral("B 1,1,4,-10,1,0"),
                                     level(QStringLiteral("One"))};
        // There is a level further down, but the search goes up from the cursor and does not take
        // a level that starts below it.
        QTest::newRow("balls before any level line show no level")
            << ballsFirst << 1 << -1 << QList<int>{};
        QTest::newRow("a level line with no balls") << ballsFirst << 2 << 2 << QList<int>{};
        QTest::newRow("an empty text") << QStringList() << 0 << -1 << QList<int>{};
        const QStringList tagOnly{QStringLiteral("L"), QStringLiteral("B 1,1,4,-10,1,0"),
                                  QStringLiteral("L2 not a level")};
        QTest::newRow("a bare L is a level line; L2 is not")
            << tagOnly << 2 << 0 << QList<int>{1, 2};
    }

    void shownLines()
    {
        QFETCH(QStringList, text);
        QFETCH(int, cursor);
        QFETCH(int, level);
        QFETCH(QList<int>, following);
        const ShownLines shown = shownIn(text, cursor);
        QCOMPARE(shown.level ? shown.level->index : -1, level);
        // Checked first because level is empty in the rows that expect -1.
        if (shown.level)
            QCOMPARE(shown.level->text, text.at(level));
        QCOMPARE(indexes(shown.following), following);
        for (const NumberedLine &line : shown.following)
            QCOMPARE(line.text, text.at(line.index));
        QVERIFY(!shown.cut);
    }

    // The walk reads the shown level's own lines and the next level line, whatever the text's
    // length.
    void shownLinesReadOnlyTheLevelsLines()
    {
        constexpr int lineCount = 100'000;
        QList<int> asked;
        const auto lineAt = [&](int i) {
            // Records the lines asked for, in order, so the test sees the cost of the walk as well
            // as its result.
            asked.append(i);
            // A level line at each number divisible by 4, followed by three balls. 100000 is
            // divisible by 4, so the last level starts four lines before the end.
            return i % 4 == 0 ? level(QStringLiteral("L%1").arg(i))
                              : QStringLiteral("B %1,1,4,-10,1,0").arg(i);
        };
        const ShownLines shown = shownLinesAt(lineCount - 2, lineCount, lineAt);
        QCOMPARE(shown.level->index, lineCount - 4);
        QCOMPARE(indexes(shown.following), (QList<int>{lineCount - 3, lineCount - 2,
                                                       lineCount - 1}));
        // Three reads lead up from the cursor to the level line and three go down to the end of
        // the text, where no next level line is met.
        QVERIFY2(asked.size() <= 6, qPrintable(QStringLiteral("%1 lines read").arg(asked.size())));
        asked.clear();
        shownLinesAt(50'001, lineCount, lineAt);
        // The cursor's line and the one above find the level at 50000. The walk then goes down
        // again from 50001 and stops at 50004, the next level line, which is read but not shown.
        // The cursor's line is thus read twice.
        QCOMPARE(asked, (QList<int>{50'001, 50'000, 50'001, 50'002, 50'003, 50'004}));
    }

    // A long text without a level line near the cursor, such as a big ball list just
    // imported, is not walked whole.
    void shownLinesLookOnlySoFarUp()
    {
        constexpr int lineCount = 100'000;
        int asked = 0;
        const auto lineAt = [&](int i) {
            ++asked;
            return i == 0 ? level(QStringLiteral("Top")) : QStringLiteral("B 1,1,1,0,0,0");
        };
        const ShownLines far = shownLinesAt(lineCount - 1, lineCount, lineAt);
        QVERIFY(!far.level);
        QVERIFY(far.searchStopped);
        // The cursor's own line and maxLinesAbove lines over it. The exact count also shows that
        // nothing below is read once no level was found.
        QCOMPARE(asked, maxLinesAbove + 1);
        QVERIFY(hasNoteWith(levelPreview(far, sampleInputs()),
                            QStringLiteral("No level line in the 10000 lines above")));

        const ShownLines near = shownLinesAt(maxLinesAbove, lineCount, lineAt);
        QCOMPARE(near.level->index, 0);
        QVERIFY(!near.searchStopped);
        // The search reaches the top of this short text within the limit, so it ended by itself
        // and does not count as stopped.
        const ShownLines noneAtAll = shownLinesAt(5, 10, [](int) { return QString(); });
        QVERIFY(!noneAtAll.level);
        QVERIFY(!noneAtAll.searchStopped);
    }

    void shownLinesStopAfterTheLimit()
    {
        QStringList text{level(QStringLiteral("Crowded"))};
        // Five balls more than are shown. The cursor is put on the last one, beyond the limit, and
        // the level has to be found all the same.
        for (int i = 0; i < maxFollowingLines + 5; ++i)
            text.append(QStringLiteral("B %1,1,1,-10,1,0").arg(i));
        const ShownLines shown = shownIn(text, int(text.size()) - 1);
        QCOMPARE(shown.level->index, 0);
        QCOMPARE(shown.following.size(), maxFollowingLines);
        QVERIFY(shown.cut);
        QCOMPARE(levelPreview(shown, sampleInputs()).balls.size(), maxFollowingLines);
        QVERIFY(hasNoteWith(levelPreview(shown, sampleInputs()), QStringLiteral("Only the first")));

        // Keeps the level line and exactly maxFollowingLines balls, with the next level right
        // behind them. A level that just fills the limit has lost nothing and must not be marked
        // as cut.
        text.resize(maxFollowingLines + 1);
        text.append(level(QStringLiteral("Next")));
        QVERIFY(!shownIn(text, 1).cut);
    }

    // Positions stay as the line gives them; a picture's size is its pixels times Scale, a
    // circle's diameter grows with the ball's size and is scaled the same.
    void ballGeometry_data()
    {
        QTest::addColumn<QString>("ball");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("description");
        // The picture is 20 x 10 and Scale is 2, which makes 40 x 20. The position 50, 60 is the
        // top left corner and is not scaled.
        QTest::newRow("picture of size 4, Scale 2")
            << "B 50,60,4,-10,1,0" << QRectF(50, 60, 40, 20) << "balls/red-4.gif"
            << "size 4 at 50, 60 moving right";
        QTest::newRow("picture of size 3")
            << "B -5,7,3,0,-1,0" << QRectF(-5, 7, 24, 24) << "balls/red-3.gif"
            << "size 3 at -5, 7 moving left";
        // The type exists, but there is no picture for size 2. image stays empty and the circle
        // takes its diameter from the size, doubled by Scale.
        QTest::newRow("missing picture: a circle")
            << "B 10,20,2,-10,0,0" << QRectF(10, 20, 2 * circleDiameter(2), 2 * circleDiameter(2))
            << "" << "size 2 at 10, 20 not moving sideways";
        // The list has one type, so 0 is its sole valid number. Size 4 has a picture for type 0,
        // which must not be borrowed for type 3.
        QTest::newRow("type outside the ball type file: a circle")
            << "B 10,20,4,-10,1,3" << QRectF(10, 20, 2 * circleDiameter(4), 2 * circleDiameter(4))
            << "" << "size 4 at 10, 20 moving right";
        QTest::newRow("type that is no number: a circle")
            << "B 10,20,4,-10,1,x" << QRectF(10, 20, 2 * circleDiameter(4), 2 * circleDiameter(4))
            << "" << "size 4 at 10, 20 moving right";
        // The missing direction counts as none. The missing type is not taken as type 0, or the
        // picture of size 4 would be drawn here.
        QTest::newRow("too few fields still draw x, y and size")
            << "B 1,2,4" << QRectF(1, 2, 2 * circleDiameter(4), 2 * circleDiameter(4)) << ""
            << "size 4 at 1, 2 not moving sideways";
    }

    void ballGeometry()
    {
        QFETCH(QString, ball);
        QFETCH(QRectF, rect);
        QFETCH(QString, image);
        QFETCH(QString, description);
        const LevelPreview preview =
            levelPreview(levelWith(level(QStringLiteral("G")), {ball}), sampleInputs());
        QCOMPARE(preview.balls.size(), 1);
        QCOMPARE(preview.balls.first().rect, rect);
        QCOMPARE(preview.balls.first().image, image);
        QCOMPARE(preview.balls.first().description, description);
        // The ball's line is its index in the text, counted from 0 with the level line in front.
        // The numbers shown in notes start elsewhere.
        QCOMPARE(preview.balls.first().line, 1);
        // The arrow starts in the middle of the ball, whether picture or circle.
        QCOMPARE(preview.balls.first().arrow.p1(), rect.center());
        // Works both ways: a circle must be explained by a note, and a ball with its picture must
        // not have that note.
        QCOMPARE(preview.balls.first().image.isEmpty(),
                 hasNoteWith(preview, QStringLiteral("drawn as a circle")));
    }

    void circlesGrowWithTheSize()
    {
        for (int size = 1; size < 5; ++size)
            QVERIFY(circleDiameter(size) < circleDiameter(size + 1));
        // Sizes outside 1 to 5 get the diameter of the nearest end, so a mistyped size cannot make
        // a circle vanish or fill the page.
        QCOMPARE(circleDiameter(0), circleDiameter(1));
        QCOMPARE(circleDiameter(1000), circleDiameter(5));
    }

    // The arrow points along the direction and the initial velocity (negative: up), and is
    // never longer than a few balls.
    void arrows_data()
    {
        QTest::addColumn<QString>("ball");
        QTest::addColumn<int>("xSign");
        QTest::addColumn<int>("ySign");
        QTest::newRow("right and up") << "B 100,100,4,-10,1,0" << 1 << -1;
        // A velocity with a fraction is read as well. y grows downwards in the picture, so a
        // positive velocity points down.
        QTest::newRow("left and down") << "B 100,100,4,7.5,-1,0" << -1 << 1;
        QTest::newRow("straight up") << "B 100,100,4,-10,0,0" << 0 << -1;
        QTest::newRow("still") << "B 100,100,4,0,0,0" << 0 << 0;
        QTest::newRow("very fast") << "B 100,100,4,-100000,1,0" << 1 << -1;
    }

    void arrows()
    {
        QFETCH(QString, ball);
        QFETCH(int, xSign);
        QFETCH(int, ySign);
        const LevelPreview preview =
            levelPreview(levelWith(level(QStringLiteral("A")), {ball}), sampleInputs());
        const QLineF arrow = preview.balls.first().arrow;
        // Tests for exactly 0, so an arrow straight up may not lean by even a rounding error.
        const auto sign = [](double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; };
        QCOMPARE(sign(arrow.dx()), xSign);
        QCOMPARE(sign(arrow.dy()), ySign);
        // The small margin allows for rounding in length(). The row with velocity -100000 would go
        // far past 60 without a limit.
        QVERIFY(arrow.length() <= 60.0 + 1e-9);
    }

    void pageValuesAndFallbacks()
    {
        // A level without balls and with a random background causes no notes of its own, so those
        // seen below come from the page.
        const ShownLines lines = levelWith(level(QStringLiteral("P")), {});
        const LevelPreview withPage = levelPreview(lines, sampleInputs());
        QCOMPARE(withPage.area, QSize(800, 600));
        QCOMPARE(withPage.backgroundColour, 0x123456);
        QVERIFY(withPage.notes.isEmpty());

        PreviewInputs noPage = sampleInputs();
        // Default values stand for no page at all. The area falls back to 640 x 480 and the colour
        // to 0, and both the missing page and the size used are noted.
        noPage.page = PageValues();
        const LevelPreview without = levelPreview(lines, noPage);
        QCOMPARE(without.area, QSize(640, 480));
        QCOMPARE(without.backgroundColour, 0);
        QVERIFY(hasNoteWith(without, QStringLiteral("No page")));
        QVERIFY(hasNoteWith(without, QStringLiteral("640 x 480")));

        PreviewInputs unreadable = sampleInputs();
        // Each missing value is replaced alone: the width of 800 that was read stays, and just the
        // height becomes 480.
        unreadable.page.scale.reset();
        unreadable.page.height.reset();
        // The top byte 7f is dropped and 123456 is left as the colour.
        unreadable.page.backgroundColour = 0x7f123456; // only the colour's bits count
        const LevelPreview partial =
            levelPreview(levelWith(level(QStringLiteral("P")), {QStringLiteral("B 0,0,4,0,0,0")}),
                         unreadable);
        QCOMPARE(partial.area, QSize(800, 480));
        QCOMPARE(partial.backgroundColour, 0x123456);
        // Without a readable Scale 1.3 is used, so the 20 x 10 picture becomes 26 x 13.
        QCOMPARE(partial.balls.first().rect.size(), QSizeF(20, 10) * 1.3);
        QVERIFY(hasNoteWith(partial, QStringLiteral("Scale is unreadable: 1.3 used")));
        QVERIFY(hasNoteWith(partial, QStringLiteral("height is unreadable")));

        // A width of 0 leaves no area to draw. Unlike an unreadable value, it makes both measures
        // fall back, although the height of 600 is good.
        PreviewInputs noArea = sampleInputs();
        noArea.page.width = 0;
        QCOMPARE(levelPreview(lines, noArea).area, QSize(640, 480));
    }

    void backgrounds_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("random");
        QTest::addColumn<QString>("words");
        QTest::newRow("a line of the list, stretched")
            << "2" << true << "sky.gif" << QRectF(0, 0, 800, 600) << false
            << "background 2 of 5, sky.gif";
        // The picture keeps its 100 x 50 pixels: Scale, which is 2 here, applies to balls and not
        // to the background.
        QTest::newRow("not stretched: the image's own size")
            << "2" << false << "sky.gif" << QRectF(0, 0, 100, 50) << false
            << "background 2 of 5, sky.gif";
        // 556556 asks for a random background. A preview has to show something steady, so it draws
        // number 0 and sets randomBackground.
        QTest::newRow("random: the first image")
            << "556556" << true << "grass.gif" << QRectF(0, 0, 800, 600) << true
            << "background random, 0 of 5 drawn, grass.gif";
        QTest::newRow("outside the list") << "5" << true << "" << QRectF() << false
                                          << "background 5, not in the list of 5";
        QTest::newRow("negative") << "-1" << true << "" << QRectF() << false
                                  << "background -1, not in the list of 5";
        // The number is good and the name is known, so both go into the text, but image and
        // rectangle stay empty.
        QTest::newRow("an image that cannot be loaded")
            << "1" << true << "" << QRectF() << false << "background 1 of 5, sea.jpg (not found)";
        QTest::newRow("no number") << "two" << true << "" << QRectF() << false
                                   << "background two, no number";
    }

    void backgrounds()
    {
        QFETCH(QString, index);
        QFETCH(bool, stretch);
        QFETCH(QString, image);
        QFETCH(QRectF, rect);
        QFETCH(bool, random);
        QFETCH(QString, words);
        PreviewInputs inputs = sampleInputs();
        inputs.page.scaleBackground = stretch;
        // Field 20 is the background's number.
        const LevelPreview preview =
            levelPreview(levelWith(level(QStringLiteral("Bg"), false, {{20, index}}), {}), inputs);
        QCOMPARE(preview.backgroundImage, image);
        QCOMPARE(preview.backgroundRect, rect);
        QCOMPARE(preview.randomBackground, random);
        // The background is the last part of the alternative text, so the end of the text is
        // compared; the text is printed if that fails.
        QVERIFY2(preview.altText.endsWith(QStringLiteral("; ") + words),
                 qPrintable(preview.altText));
    }

    void noBackgroundList()
    {
        PreviewInputs inputs = sampleInputs();
        // No list at all is something other than a number outside a list, and the words differ:
        // the number is kept, but there is no count to set it against.
        inputs.backgrounds.reset();
        const LevelPreview preview =
            levelPreview(levelWith(level(QStringLiteral("Bg"), false, {{20, "2"}}), {}), inputs);
        QVERIFY(preview.backgroundImage.isEmpty());
        QVERIFY(preview.altText.endsWith(QStringLiteral("background 2, no background list")));
        QVERIFY(hasNoteWith(preview, QStringLiteral("no background list")));
    }

    void noBallTypeFile()
    {
        PreviewInputs inputs = sampleInputs();
        inputs.ballTypes.reset();
        const LevelPreview preview = levelPreview(
            levelWith(level(QStringLiteral("T")),
                      {QStringLiteral("B 1,1,3,0,0,0"), QStringLiteral("B 2,2,3,0,0,0")}),
            inputs);
        QCOMPARE(preview.balls.size(), 2);
        for (const PreviewBall &ball : preview.balls) {
            QVERIFY(ball.image.isEmpty());
            // Size 3 has a picture in the sample, but without the ball type file its name cannot
            // be made, so a circle is drawn.
            QCOMPARE(ball.rect.width(), circleDiameter(3) * 2);
        }
        // Two balls share the cause and the note comes once, not once per ball.
        QCOMPARE(preview.notes.count(QStringLiteral("No ball type file: balls drawn as circles.")),
                 1);
    }

    // Balls over the top and the ball drop region stand in a strip over the area, as high as
    // the highest of them and never higher than the area.
    void stripOverTheArea()
    {
        // Fields 7 and 8 are the limits in x and fields 9 and 10 those in y. Here field 10 lies
        // above field 9.
        const QString drop = level(QStringLiteral("D"), true,
                                   {{7, "20"}, {8, "300"}, {9, "-50"}, {10, "-400"}});
        const LevelPreview withDrop = levelPreview(levelWith(drop, {}), sampleInputs());
        QCOMPARE(withDrop.stripHeight, 400);
        // The rectangle is put in order, with -400 as its top whichever limit came first. The
        // strip has to reach that top, hence 400.
        QCOMPARE(withDrop.drop->region, QRectF(QPointF(20, -400), QPointF(300, -50)));
        // The whole picture starts at the top of the strip and ends at the foot of the area: 400
        // and 600 make 1000.
        QCOMPARE(withDrop.pictureRect(), QRectF(0, -400, 800, 1000));

        const LevelPreview ballAbove = levelPreview(
            levelWith(level(QStringLiteral("U")), {QStringLiteral("B 10,-30,4,0,0,0"),
                                                  QStringLiteral("B 10,5,4,0,0,0")}),
            sampleInputs());
        // The ball at y -30 sets the height. The one at y 5 lies inside the area and adds nothing.
        QCOMPARE(ballAbove.stripHeight, 30);

        const LevelPreview none = levelPreview(
            levelWith(level(QStringLiteral("N")), {QStringLiteral("B 10,5,4,0,0,0")}),
            sampleInputs());
        QCOMPARE(none.stripHeight, 0);

        const LevelPreview farAbove = levelPreview(
            levelWith(level(QStringLiteral("F")), {QStringLiteral("B 10,-5000,4,-10,1,0")}),
            sampleInputs());
        // The area is 600 high, so the strip stops at 600 instead of 5000, and the ball is drawn
        // at its top edge.
        QCOMPARE(farAbove.stripHeight, 600);
        QCOMPARE(farAbove.balls.first().rect.top(), -600.0);
        // The arrow has to move along with a ball that was brought down into the strip.
        QCOMPARE(farAbove.balls.first().arrow.p1(), farAbove.balls.first().rect.center());
        // Description and picture part ways here: the words give the y of the line, and a note
        // tells why the ball is drawn elsewhere.
        QVERIFY(farAbove.balls.first().description.contains(QStringLiteral("-5000")));
        QVERIFY(hasNoteWith(farAbove, QStringLiteral("top of the strip")));
    }

    void ballDrop()
    {
        // The limits in x are given the wrong way round, 300 before 20. Field 3 is the time
        // between drops and 23 its variation, 5 and 6 are the sizes, 24 is the type, and 556556 in
        // field 4 makes the direction random.
        const QString on = level(QStringLiteral("D"), true,
                                 {{3, "8000"}, {4, "556556"}, {5, "2"}, {6, "3"}, {7, "300"},
                                  {8, "20"}, {9, "-10"}, {10, "40"}, {23, "1000"}, {24, "1"}});
        const LevelPreview preview = levelPreview(levelWith(on, {}), sampleInputs());
        QVERIFY(preview.drop);
        // The region runs from the smaller x to the greater one, while the alternative text below
        // keeps the order of the line, "from x 300 to 20".
        QCOMPARE(preview.drop->region, QRectF(QPointF(20, -10), QPointF(300, 40)));
        QCOMPARE(preview.drop->caption,
                 QStringLiteral("Ball drop every 8000 ms, varied by 1000 ms, sizes 2 to 3, type 1, "
                                "random direction"));
        QVERIFY(preview.altText.contains(QStringLiteral(
            "ball drop every 8000 ms, varied by 1000 ms, sizes 2 to 3, type 1, random direction, "
            "from x 300 to 20 and y -10 to 40")));

        const LevelPreview off = levelPreview(levelWith(level(QStringLiteral("D")), {}),
                                              sampleInputs());
        QVERIFY(!off.drop);
        QVERIFY(off.altText.contains(QStringLiteral("; no ball drop; ")));

        // One limit that is no number leaves the region out altogether, as there is no rectangle
        // to draw, and a note says so.
        const QString badLimits = level(QStringLiteral("D"), true, {{9, "top"}});
        const LevelPreview unreadable = levelPreview(levelWith(badLimits, {}), sampleInputs());
        QVERIFY(!unreadable.drop);
        QVERIFY(hasNoteWith(unreadable, QStringLiteral("Ball drop not drawn")));
    }

    void altText_data()
    {
        QTest::addColumn<QStringList>("balls");
        QTest::addColumn<QString>("text");
        // The order is fixed: the name, the number of balls, the balls in the order of their
        // lines, the drop, the background. They are separated by semicolons, except for the colon
        // before the first ball.
        QTest::newRow("three balls")
            << QStringList{QStringLiteral("B 50,50,4,-10,1,0"),
                           QStringLiteral("B 100,20,3,-5,-1,0"),
                           QStringLiteral("B 200,-20,2,0,0,0")}
            << "Level Harlans Level: 3 balls: size 4 at 50, 50 moving right; size 3 at 100, 20 "
               "moving left; size 2 at 200, -20 not moving sideways; no ball drop; background 2 "
               "of 5, sky.gif";
        QTest::newRow("one ball") << QStringList{QStringLiteral("B 50,50,4,-10,1,0")}
                                  << "Level Harlans Level: 1 ball: size 4 at 50, 50 moving right; "
                                     "no ball drop; background 2 of 5, sky.gif";
        QTest::newRow("no balls") << QStringList()
                                  << "Level Harlans Level: 0 balls; no ball drop; background 2 of "
                                     "5, sky.gif";
        QTest::newRow("stray lines are no balls; unreadable balls are named")
            << QStringList{QString(), QStringLiteral("X 1,2,3"),
                           QStringLiteral("B a,50,4,-10,1,0")}
            << "Level Harlans Level: 1 ball: line 4 not readable; no ball drop; background 2 of "
               "5, sky.gif";
    }

    void altText()
    {
        QFETCH(QStringList, balls);
        QFETCH(QString, text);
        // The background is set to 2 because the default is random and would give other words.
        const LevelPreview preview = levelPreview(
            levelWith(level(QStringLiteral("Harlans Level"), false, {{20, "2"}}), balls),
            sampleInputs());
        QCOMPARE(preview.altText, text);
        QCOMPARE(preview.name, QStringLiteral("Harlans Level"));
    }

    void progressAndName()
    {
        // Field 0 is the points and field 1 the time in milliseconds that lead to the next level;
        // -1 in either means no such limit.
        const LevelPreview limited = levelPreview(
            levelWith(level(QStringLiteral("Timed"), false, {{0, "2500"}, {1, "60000"}}), {}),
            sampleInputs());
        QCOMPARE(limited.progress, QStringLiteral("Next level: 2500 points, 60000 ms"));
        const LevelPreview endless = levelPreview(
            levelWith(level(QStringLiteral("Endless"), false, {{0, "-1"}, {1, "-1"}}), {}),
            sampleInputs());
        QCOMPARE(endless.progress, QStringLiteral("Next level: no points limit, no time limit"));

        // Without a level there is still a page, so its area is kept and a note explains the empty
        // picture.
        const LevelPreview nothing = levelPreview(ShownLines(), sampleInputs());
        QVERIFY(!nothing.hasLevel);
        QCOMPARE(nothing.area, QSize(800, 600));
        QVERIFY(hasNoteWith(nothing, QStringLiteral("No level line")));

        // A line that ends after field 0 is still a level. The missing name is empty, the missing
        // drop fields mean no drop, and the balls are drawn as usual.
        const LevelPreview shortLine =
            levelPreview(levelWith(QStringLiteral("L 100"), {QStringLiteral("B 1,1,4,0,0,0")}),
                         sampleInputs());
        QVERIFY(shortLine.hasLevel);
        QCOMPARE(shortLine.name, QString());
        QCOMPARE(shortLine.balls.size(), 1);
        QVERIFY(!shortLine.drop);
    }

    // Notes are read beside the picture while the cursor moves: each says in a few plain words
    // what the picture could not show.
    void notesAreShort()
    {
        // Counted in characters. Numbers and names put into a note count too, so longer values
        // need room within the same limit.
        constexpr qsizetype longest = 64;
        const QString plain = level(QStringLiteral("P"));
        const QString ball = QStringLiteral("B 10,5,4,0,0,0");
        PreviewInputs noPage = sampleInputs();
        noPage.page = PageValues();
        PreviewInputs unreadable = sampleInputs();
        unreadable.page.scale.reset();
        unreadable.page.backgroundColour.reset();
        unreadable.page.scaleBackground.reset();
        PreviewInputs noArea = sampleInputs();
        noArea.page.width = 0;
        PreviewInputs noLists = sampleInputs();
        noLists.backgrounds.reset();
        noLists.ballTypes.reset();
        // Each pair is made to cause at least one note: no level, page values missing or of no
        // use, missing lists, a background not found, troubled balls, an unreadable drop. The line
        // with four balls has four different causes. A new note needs a case here to have its
        // length checked.
        const QList<std::pair<ShownLines, PreviewInputs>> cases{
            {ShownLines(), sampleInputs()},
            {levelWith(plain, {}), noPage},
            {levelWith(plain, {}), unreadable},
            {levelWith(plain, {}), noArea},
            {levelWith(plain, {ball}), noLists},
            {levelWith(level(QStringLiteral("B"), false, {{20, "1"}}), {}), sampleInputs()},
            {levelWith(plain, {QStringLiteral("B 10,5,4,0,0,7"), QStringLiteral("B 10,5,1,0,0,0"),
                               QStringLiteral("B a,5,4,0,0,0"), QStringLiteral("B 1,-5000,4,0,0,0")}),
             sampleInputs()},
            {levelWith(level(QStringLiteral("D"), true, {{9, "top"}}), {}), sampleInputs()},
        };
        for (const auto &[lines, inputs] : cases) {
            const LevelPreview preview = levelPreview(lines, inputs);
            // With no notes the loop below would pass without checking a thing.
            QVERIFY(!preview.notes.isEmpty());
            for (const QString &note : preview.notes)
                QVERIFY2(note.size() <= longest, qPrintable(note));
        }
    }

    // A ball whose x, y or size is no number is drawn where it can be and cannot be moved; the
    // notes number lines as the text they stand in does.
    void unreadableBallIsDrawnFixed()
    {
        PreviewInputs inputs = sampleInputs();
        inputs.firstLineNumber = 7;
        const LevelPreview preview = levelPreview(
            levelWith(level(QStringLiteral("U")),
                      {QStringLiteral("B 1O,50,4,0,0,0"), QStringLiteral("B 10,50,4,0,0,0")}),
            inputs);
        QCOMPARE(preview.balls.size(), 2);
        QVERIFY(!preview.balls.at(0).movable);
        // The unreadable x becomes 0 while the y of 50 is kept, so the ball stays at the right
        // height.
        QCOMPARE(preview.balls.at(0).position, QPoint(0, 50));
        // One bad ball does not hold the others fast.
        QVERIFY(preview.balls.at(1).movable);
        QCOMPARE(preview.balls.at(1).position, QPoint(10, 50));
        QVERIFY(hasNoteWith(preview, QStringLiteral("Line 8: x, y or size is no whole number")));
        QVERIFY(preview.altText.contains(QStringLiteral("line 8 not readable")));
    }

    void ballImageNames()
    {
        QCOMPARE(ballImageName({QStringLiteral("images/balls/Ball-0"), QStringLiteral(".gif")}, 4),
                 QStringLiteral("images/balls/Ball-0-4.gif"));
        // Name and ending may be empty and a negative size is written as it is: the first dash
        // separates and the second is the minus sign.
        QCOMPARE(ballImageName({QString(), QString()}, -2), QStringLiteral("--2"));
    }
};

// Runs without a GUI application: the preview consists of sizes, rectangles and texts, and nothing
// is painted here.
QTEST_GUILESS_MAIN(TestLevelPreview)
#include "test_level_preview.moc"
