#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace kolabrix::level_maker {

// One change of the levels text as whole lines: lines `first` to `first + removed - 1` give way
// to `inserted` (none removed: the new lines go in before line `first`; none inserted: the lines
// go). Every change the level editor makes is one of these, so that it is one step of the text's
// own undo history and every other line keeps its bytes.
struct LineChange
{
    int first = 0;
    int removed = 0;
    QStringList inserted;
};

// A field's new text: its place after the tag (0-based) and the text.
using FieldText = std::pair<int, QString>;

// The line with the fields named given new texts, the tag and every other character kept. Nothing
// when the line has no tag or lacks one of the fields.
std::optional<QString> lineWithFields(QStringView line, const QList<FieldText> &fields);

// Line `index`, holding `line`, with the fields named given new texts.
std::optional<LineChange> fieldChange(int index, QStringView line, const QList<FieldText> &fields);

// `line` goes in before line `index`.
LineChange insertion(int index, const QString &line);
LineChange removal(int index);

// Two neighbouring runs of lines trade places: `upper` starts at line `first`, `lower` follows
// it, and afterwards `lower` stands at `first` with `upper` after it.
LineChange swap(int first, const QStringList &upper, const QStringList &lower);

// The fields a level line's "Use Ball Drop" writes when it is switched on or off, as Add This
// Level writes them: off puts the placeholders into fields 3, 23, 5 and 6; on puts the Add Level
// defaults into those of them that hold a placeholder, so that the line reads back with ball
// drop. `fields` are the line's fields after its tag.
QList<FieldText> ballDropFields(const QList<QStringView> &fields, bool useBallDrop);

// The words a level line's yes-or-no fields hold.
inline constexpr int booleanFields[] = {13, 15, 25};
bool isBooleanField(int index);
QString booleanText(bool value);
// Nothing for a text that is neither word.
std::optional<bool> booleanValue(QStringView text);

// The lines as they stand after the change.
void applyLineChange(QStringList &lines, const LineChange &change);

} // namespace kolabrix::level_maker
