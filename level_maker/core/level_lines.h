#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kolabrix::level_maker {

// A level line: "L " and the 26 field texts joined by ",". Without ball drop, fields 3 and 23
// carry "99999" and fields 5 and 6 carry "-999" in place of their texts; the other ball-drop
// fields are written from their texts either way. Nothing is escaped: a comma typed into a field
// becomes a separator for every reader of the line.
QString levelLine(const QStringList &fields, bool useBallDrop);

// A ball line: "B " and the six ball field texts joined by ",".
QString ballLine(const QStringList &fields);

// The line after its tag: everything after the first blank (blanks included), or nothing when
// the line has no blank.
QStringView stripTag(QStringView line);

// Every "," separates; empty fields count and nothing is trimmed. An empty text has no fields.
QList<QStringView> splitFields(QStringView text);

// Field `index` of the text split as above, read only as far as the "," after it; nothing when
// the text has fewer fields.
std::optional<QStringView> fieldAt(QStringView text, int index);

// Whether the line's tag (the text before its first blank) is the level tag "L".
bool isLevelLine(QStringView line);
// Whether it is the ball tag "B".
bool isBallLine(QStringView line);

// What reading a level line back puts into the Add Level window: the texts of the first
// fields.size() fields, and the "Use Ball Drop" state when the line settles it. A line with fewer
// than 26 fields, or whose fields 5 and 6 are not both numbers, leaves the check box alone.
struct LevelFill
{
    QStringList fields;
    std::optional<bool> useBallDrop;
};
LevelFill readLevelLine(QStringView line);

} // namespace kolabrix::level_maker
