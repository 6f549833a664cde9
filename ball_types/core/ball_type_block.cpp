/*
 * Turns the texts of one ball type into the lines a ball type file holds, and supplies the fixed
 * texts around them: header, end line, file filter and default name. The order of the two field
 * tables is a contract, because ballTypeBlock picks values by index and the Add Ball Type window
 * builds its fields by the same indexes. The reader and the live marks compare whole lines with
 * the tags returned here, so changing a tag changes both what is written and what is recognised.
 */
#include "ball_type_block.h"

#include "newline.h"
#include "text_file.h"

#include <QStringList>

namespace kolabrix::balltypes {

const std::array<BallTypeField, simpleFieldCount> &simpleFields()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries 2 to 6 share one line of the block.
    static const std::array<BallTypeField, simpleFieldCount> fields{{
        {QStringLiteral("Ball points values (starting at the smallest)"),
         QStringLiteral("400,300,200,100,050")},
        {QStringLiteral("Ball bounce values (starting at the smallest)"),
         QStringLiteral("030,040,050,060,070")},
        {QStringLiteral("Size of smallest ball"), QStringLiteral("1")},
        {QStringLiteral("Size of largest ball"), QStringLiteral("5")},
        {QStringLiteral("Image file prefix (a \"-x\" is appended to the end, where x is the ball "
                        "size that is being loaded)"),
         QStringLiteral("images/balls/Ball-0")},
        {QStringLiteral("Image file suffix (the file extention)"), QStringLiteral(".gif")},
        {QStringLiteral("The factor the last correctly loaded ball will be multiplied by to get "
                        "the remain imageless balls"),
         QStringLiteral("1.5")},
    }};
    return fields;
}

const std::array<BallTypeField, extendedFieldCount> &extendedFields()
{
    static const std::array<BallTypeField, extendedFieldCount> fields{{
        {QStringLiteral("Type number of children (if it is a single number, it will apply to ALL "
                        "children"),
         QStringLiteral("0,0")},
        {QStringLiteral("Size of children (how many balls will be created when the current one "
                        "dies)"),
         QStringLiteral("2")},
        {QStringLiteral("X offset of children"), QStringLiteral("-5,+5")},
        {QStringLiteral("Y offset of children"), QStringLiteral("00,00")},
        {QStringLiteral("Horisontal Direction of children"), QStringLiteral("-1,+1")},
        {QStringLiteral("Verticle Direction of children"), QStringLiteral("+0,+0")},
        {QStringLiteral("Use the verticle direction as an offset"), QStringLiteral("true")},
    }};
    return fields;
}

BallTypeValues defaultBallTypeValues()
{
    // `extended` stays false, so these values compose a simple block although the extra texts are
    // filled in too.
    BallTypeValues values;
    for (int i = 0; i < simpleFieldCount; ++i)
        values.simple[i] = simpleFields()[i].defaultText;
    for (int i = 0; i < extendedFieldCount; ++i)
        values.extra[i] = extendedFields()[i].defaultText;
    return values;
}

QString blockTag(bool extended)
{
    return extended ? QStringLiteral("<extended>") : QStringLiteral("<simple>");
}

QString ballTypeBlock(const BallTypeValues &values)
{
    const QString lineBreak = newline();
    const auto &simple = values.simple;
    QString block = blockTag(values.extended);
    block += lineBreak + simple[0] + lineBreak + simple[1] + lineBreak;
    // With the default texts this line reads "1,5,images/balls/Ball-0,.gif,1.5".
    block += QStringList{simple[2], simple[3], simple[4], simple[5], simple[6]}.join(QLatin1Char(','));
    if (values.extended) {
        block += lineBreak;
        for (int i = 0; i < 5; ++i)
            block += values.extra[i] + lineBreak;
        // The defaults give "+0,+0 true" as the tenth line, after four simple lines and five from
        // the loop. No break follows it.
        block += values.extra[5] + QLatin1Char(' ') + values.extra[6];
    }
    return block;
}

QString ballTypeHeaderLine()
{
    return QStringLiteral("<Kolabrix BallType File v1.2>");
}

QString ballTypeEndLine()
{
    return QStringLiteral("<eof>");
}

FileFrame ballTypeFileFrame()
{
    const QString lineBreak = newline();
    // The leading break in the second part ends the body's last line, which has none of its own.
    // An empty body therefore still leaves one empty line between header and end line.
    return {toFileBytes(ballTypeHeaderLine() + lineBreak),
            toFileBytes(lineBreak + ballTypeEndLine() + lineBreak)};
}

QString ballTypeFileFilter()
{
    return QStringLiteral("Kolabrix Ball Type Files (*.kxbt)|*.kxbt|All Files (*.*)|*.*");
}

QString ballTypeFileName()
{
    return QStringLiteral("type.kxbt");
}

} // namespace kolabrix::balltypes
