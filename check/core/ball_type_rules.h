#pragma once

#include "ball_type_reader.h"
#include "finding.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kolabrix::check {

// What the rules over a block need beyond its own lines.
struct BallTypeContext
{
    std::optional<int> blockCount; // blocks in the file, for the children's types; empty: unknown
    QString gameFolder;            // where the ball images are looked for; empty: they are not
};

// What a level preview needs of one ball type: where its images are and which sizes it has,
// from line 4 of its block; a size the game cannot read stays empty.
struct BallTypeLook
{
    QString imagePrefix;
    QString imageSuffix;
    std::optional<int> smallest;
    std::optional<int> largest;
};
BallTypeLook ballTypeLook(const balltypes::BallTypeBlockText &block);

// The lines of a simple and of an extended block, its tag line included: 4 and 10.
int blockLineCount(bool extended);

// The rules over one block: its number of lines, the values on each of its lines, the types of
// its children and, with a game folder, its images. The tag line's findings carry
// block.firstLine, those of block.lines[i] carry block.firstLine + 1 + i; columns count from the
// line's first character.
QList<Finding> checkBallTypeBlock(const balltypes::BallTypeBlockText &block,
                                  const BallTypeContext &context);

// For a window that checks only the lines it shows: the block that body line `index` belongs to,
// found by looking up at most one block's length for its tag line and down to the next tag line,
// at most two blocks' length. `lineAt(i)` gives body line i (0-based) of `lineCount`; the block's
// firstLine is its tag's index plus `firstLineNumber`. Nothing when no tag line stands close
// enough above: text before the first block, or a line deep inside a block far too long, whose
// tag line carries that finding. Every line of one block gives the same block: check it once.
std::optional<balltypes::BallTypeBlockText>
ballTypeBlockAt(int index, int lineCount, const std::function<QString(int)> &lineAt,
                int firstLineNumber);

// Lines of a body that belong to no block, as a window that checks the lines it shows sees them:
// the first line with text in it is flagged, or, when all are empty, the first one.
QList<Finding> checkStrayText(const balltypes::StrayText &stray);

// Every rule over a ball type file's bytes (Latin-1): the header, the end line, text outside the
// blocks and each block. The findings' `file` stays empty.
QList<Finding> checkBallTypeText(QByteArrayView bytes, const QString &gameFolder);

} // namespace kolabrix::check
