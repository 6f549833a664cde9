// The level lookup against a plain model of its rule, over a levels text cut into lines at each
// line break: only level lines count, a level line with fewer than three fields spoils the
// lookup, otherwise the last line whose name equals the typed name wins.
#include "fuzz_check.h"
#include "level_lines.h"
#include "level_lookup.h"

#include <cstdint>

using namespace kolabrix::level_maker;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nameEnd = input.indexOf(QLatin1Char('|'));
    if (nameEnd < 0)
        return 0;
    const QString name = input.left(nameEnd);
    const QStringList lines = input.mid(nameEnd + 1).split(QLatin1Char('\n'));

    bool damaged = false;
    std::optional<QString> expected;
    for (const QString &line : lines) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString tag = blank < 0 ? line : line.left(blank);
        if (tag != QLatin1String("L"))
            continue;
        const QStringList fields = blank < 0 ? QStringList() : line.mid(blank + 1).split(QLatin1Char(','));
        if (blank < 0 || fields.size() < 3) {
            damaged = true;
            break;
        }
        if (fields[2] == name)
            expected = line;
    }

    LevelLookup lookup(name);
    for (const QString &line : lines)
        lookup.feed(line);
    if (damaged) {
        check(lookup.outcome() == LevelLookup::Outcome::DamagedLine);
    } else if (expected) {
        check(lookup.outcome() == LevelLookup::Outcome::Found);
        check(lookup.match() == *expected);
    } else {
        check(lookup.outcome() == LevelLookup::Outcome::NoMatch);
    }
    return 0;
}
