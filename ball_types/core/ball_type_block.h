#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace kolabrix::balltypes {

inline constexpr int simpleFieldCount = 7;
inline constexpr int extendedFieldCount = 7;

// One field of the Add Ball Type window: the label shown beside it and its starting text.
struct BallTypeField
{
    QString label;
    QString defaultText;
};

const std::array<BallTypeField, simpleFieldCount> &simpleFields();
const std::array<BallTypeField, extendedFieldCount> &extendedFields();

// The texts of one ball type as typed; they go into the block unchanged.
struct BallTypeValues
{
    bool extended = false;
    std::array<QString, simpleFieldCount> simple;
    std::array<QString, extendedFieldCount> extra; // read only when `extended`
};

BallTypeValues defaultBallTypeValues();

// The first line of a block: "<extended>" or "<simple>".
QString blockTag(bool extended);

// A simple block is four lines, an extended one ten; no line break follows the last line.
QString ballTypeBlock(const BallTypeValues &values);

// The first line of a ball type file and the line that ends its body.
QString ballTypeHeaderLine();
QString ballTypeEndLine();

// What stands around the body in a ball type file: the header line before it, and after it the
// line break that ends the body's last line and the end line with its own.
struct FileFrame
{
    QByteArray before;
    QByteArray after;
};
FileFrame ballTypeFileFrame();

// The save dialog's filter, in description|patterns pairs.
QString ballTypeFileFilter();

// The name the save dialog offers first: the ball type file the other tools name by default.
QString ballTypeFileName();

} // namespace kolabrix::balltypes
