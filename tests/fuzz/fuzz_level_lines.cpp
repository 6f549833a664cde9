// Level line reading over arbitrary lines:
// - stripTag gives exactly what follows the first blank;
// - the fields split at every "," join back to the text, and fieldAt agrees with the split;
// - reading a level line back gives its first fields, at most 26, and settles "Use Ball Drop"
//   only for a line with all 26 fields whose fields 5 and 6 are numbers;
// - a level line composed from field texts without commas reads back to those texts.
#include "fuzz_check.h"
#include "level_fields.h"
#include "level_lines.h"

#include <cstdint>

using namespace kolabrix::level_maker;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QStringView rest = stripTag(line);
    check(rest == (blank < 0 ? QStringView() : QStringView(line).sliced(blank + 1)));

    const QList<QStringView> fields = splitFields(rest);
    check(rest.isEmpty() ? fields.isEmpty() : fields.size() == rest.count(QLatin1Char(',')) + 1);
    QString joined;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            joined += QLatin1Char(',');
        joined += fields[i];
    }
    check(joined == rest);
    for (int i = 0; i < 30; ++i) {
        const std::optional<QStringView> field = fieldAt(rest, i);
        check(field.has_value() == (i < fields.size()));
        if (field)
            check(*field == fields[i]);
    }

    const LevelFill fill = readLevelLine(line);
    check(fill.fields.size() == std::min<qsizetype>(fields.size(), levelFieldCount));
    for (qsizetype i = 0; i < fill.fields.size(); ++i)
        check(fill.fields[i] == fields[i]);
    if (fill.useBallDrop)
        check(fields.size() >= levelFieldCount);

    // The input's bytes as 26 comma-free field texts, cut at each 0xFF.
    QStringList texts = line.split(QChar(0xFF));
    texts.resize(levelFieldCount);
    for (QString &text : texts)
        text.remove(QLatin1Char(','));
    for (bool useBallDrop : {false, true}) {
        const QString composed = levelLine(texts, useBallDrop);
        check(isLevelLine(composed));
        const LevelFill back = readLevelLine(composed);
        check(back.fields.size() == levelFieldCount);
        for (int i = 0; i < levelFieldCount; ++i) {
            if (!useBallDrop && (i == 3 || i == 23))
                check(back.fields[i] == QLatin1String("99999"));
            else if (!useBallDrop && (i == 5 || i == 6))
                check(back.fields[i] == QLatin1String("-999"));
            else
                check(back.fields[i] == texts[i]);
        }
        if (!useBallDrop)
            check(back.useBallDrop == std::optional<bool>(false));
    }
    return 0;
}
