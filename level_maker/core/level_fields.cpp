/*
 * Holds the captions, default texts and help texts of a scenario's level, ball and header fields,
 * and splits the level fields between two tabs. A level field is known by its position in
 * levelFields, and the tab lists, like the field numbers used for editing level lines, refer to
 * that position. The tables are built on the first call and live until the program ends, so the
 * returned references may be kept.
 */
#include "level_fields.h"

namespace kolabrix::level_maker {

namespace {

// Latin-1 turns each byte into one character, so the table texts should stay plain ASCII: an
// accented letter saved as UTF-8 would show as two characters.
FieldTexts field(const char *label, const char *defaultText, const char *help)
{
    return {QString::fromLatin1(label), QString::fromLatin1(defaultText), QString::fromLatin1(help)};
}

} // namespace

// The position of an entry is its field number after the tag, counted from 0, so a new entry in
// the middle would shift those behind it. The yes-or-no fields must stay at 13, 15 and 25, and the
// ball drop placeholders belong to 3, 5, 6 and 23. The defaults are also data: ballDropFields
// writes them into level lines. An entry too many does not compile, but one too few leaves empty
// texts at the end without an error.
const std::array<FieldTexts, levelFieldCount> &levelFields()
{
    // The help texts are the game's own documentation of each value, kept word for word.
    static const std::array<FieldTexts, levelFieldCount> fields = {
        field("long pointsTillNext", "5000",
              "The number of points till the player finishes the level (-1 = infinate)"),
        field("long timeTillNext", "-1",
              "The number of milliseconds till the player finishes the level (-1 = infinate)"),
        field("String name", "Harlans Level", "The title of the level"),
        field("long timeBetweenBallDrops", "10000", "The time in milliseconds between ball drops"),
        field("int direction", "556556",
              "The direction of the ball drops (1 = right, 0 = none, -1 = left, 556556 = random)"),
        field("int minSizeOfBallDrops", "3",
              "The minimum size of the ball drops (1 = small, 4 = biggest)"),
        field("int maxSizeOfBallDrops", "4",
              "The maximum size of the ball drops (1 = small, 4 = biggest)"),
        field("int minXBallDrop", "20",
              "The minimum x coordinate that the balls can be dropped from."),
        field("int maxXBallDrop", "300",
              "The maximum x coordinate that the balls can be dropped from."),
        field("int minYBallDrop", "-50",
              "The minimum y coordinate that the balls can be dropped from."),
        field("int maxYBallDrop", "-400",
              "The minimum y coordinate that the balls can be dropped from."),
        field("long pauseTime", "5000", "The number of milliseconds before the level starts"),
        field("long startPauseTime", "2000",
              "The number of milliseconds before the level starts if it is the first level"),
        field("boolean whipeBalls", "false",
              "Determins if all balls currently on the screen when the new level is loaded are "
              "destroyed or not"),
        field("int maxHarpoons", "3",
              "The maximum number of weapons allowed on the screen at one time"),
        field("boolean accumulative", "false",
              "Determins if the number of points/time till the next level is reset after the "
              "player dies"),
        field("int character1StartPos", "-1",
              "The x coordinate the player is placed at when the level loads (-1 = no change)"),
        field("int newBallPause", "3000",
              "The number of milliseconds after the new balls are added, and before they start "
              "moving"),
        field("int currentWeaponType", "0",
              "The currently selected weapon (0 = normal harpoon, 1 = solid harpoon, 2 = gun)"),
        field("int harpoonHeadFreezeTime", "5000",
              "The number of milliseconds after a solid harpoon hits the roof before it dies "
              "(ignore if you arn't using that weapon"),
        field("int backgroundIndex", "556556",
              "The background number (from the file) that you want to load.  (556556 = random)"),
        field("int startLevelSoundIndex", "556556",
              "The sound number (from the file) that you want to play when the level starts.  "
              "(556556 = random)"),
        field("int endLevelSoundIndex", "556556",
              "The sound number (from the file) that you want to play when the level ends.  "
              "(556556 = random)"),
        field("long timeVarient", "10000", "The time in milliseconds between ball drops"),
        field("int typeNo", "0", "The type number of the ball that will be dropped."),
        field("boolean dropAtStart", "false",
              "Determins wether or not a ball is droped when the level is loaded (true = yes, "
              "false = no)"),
    };
    return fields;
}

// These 15 numbers and the 11 of ballDropTabFields share none and together cover 0 to 25. A field
// added to the table has to go into one of the two lists, or neither tab's list names it.
const QList<int> &generalTabFields()
{
    static const QList<int> order = {0, 1, 2, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    return order;
}

const QList<int> &ballDropTabFields()
{
    // Field 23 stands right behind 3, out of number order; the two have the same help text and the
    // same default, 10000. Reordering this list does not change where a field stands in a level
    // line.
    static const QList<int> order = {3, 23, 4, 5, 6, 7, 8, 9, 10, 24, 25};
    return order;
}

// Depends on membership alone, so a number outside the table simply gives false.
bool isBallDropField(int index)
{
    return ballDropTabFields().contains(index);
}

// Numbered by position like levelFields, but counted separately: 5 is the ball type here and the
// minimum drop size there.
const std::array<FieldTexts, ballFieldCount> &ballFields()
{
    static const std::array<FieldTexts, ballFieldCount> fields = {
        field("X", "50", "The X coordinate of the ball"),
        field("Y", "50", "The Y coordinate of the ball (can be negative)"),
        field("Size", "4", "The size of the ball (1 = small, 4 = biggest)"),
        field("Initial Velocity", "-10", "The initial velocity of the ball (can be negative)"),
        field("Horisontal Direction", "1",
              "The direction of the ball (1 = right, 0 = none, -1 = left"),
        field("Ball Type", "0", "The type number of the ball"),
    };
    return fields;
}

// The enumerator's value is the index, so the entries must stand in the order of HeaderField;
// swapping two would give captions and defaults to the wrong field without an error. The Bonus
// Lives default is a single text with six numbers, so its commas do not separate fields here.
const FieldTexts &headerField(HeaderField which)
{
    static const std::array<FieldTexts, headerFieldCount> fields = {
        field("Type File", "type.kxbt",
              "The Type file you want to use (\"default\" will use the default one, if any)"),
        field("Author", "Anon.", "The Author tag, does nothing at the moment."),
        field("Title", "Title", "The title of the scenario"),
        field("Starting Lives", "3", "The starting number of lives"),
        field("Bonus Lives", "500,1000,3000,10000,20000,60000",
              "The points at which a character is given a bonus life "),
    };
    // A value beyond the table makes at() throw instead of reading past the end.
    return fields.at(static_cast<int>(which));
}

} // namespace kolabrix::level_maker
