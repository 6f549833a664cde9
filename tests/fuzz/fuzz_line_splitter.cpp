// The line splitter and the guarded read's line scans over inputs of up to twice the line
// limit of the levels text, the lengths where a line length limit decides: the cursor, the count
// and the first long line agree with each other, and every count stops where it is told to.
//
// An input whose first byte is 'R' stands for its rest repeated, so that short inputs reach
// the length of that limit; besides the line limit of the levels text, each input is
// scanned against a limit of its own (its last byte times 16), so that the cases of a limit are
// found in inputs of a few kilobytes.
#include "fuzz_check.h"
#include "guarded_read.h"
#include "text_file.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

using namespace kolabrix;

namespace {

QByteArray expanded(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size < 3 || data[0] != 'R')
        return input;
    // Up to 65,535 repeats of the rest, at most twice the levels text's line limit in all.
    const qsizetype pattern = qsizetype(size) - 3;
    const qsizetype most = 2 * readLimit::levelsLine;
    const qsizetype repeats = std::min<qsizetype>(qsizetype(data[1]) << 8 | data[2],
                                                  pattern == 0 ? 0 : most / pattern);
    return input.sliced(3).repeated(repeats);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = expanded(data, size);

    qsizetype lines = 0;
    qsizetype longest = 0;
    qsizetype firstOver[4] = {0, 0, 0, 0};
    const qsizetype limits[4] = {0, 7, size > 0 ? qsizetype(data[size - 1]) * 16 : 1,
                                 readLimit::levelsLine};
    FileLineCursor cursor(bytes);
    while (const std::optional<QByteArrayView> line = cursor.next()) {
        ++lines;
        check(!line->contains('\r') && !line->contains('\n'));
        const QByteArrayView after =
            QByteArrayView(bytes).sliced(line->data() + line->size() - bytes.constData());
        check(cursor.endedWithCrLf() == after.startsWith("\r\n"));
        longest = std::max(longest, line->size());
        for (int i = 0; i < 4; ++i) {
            if (firstOver[i] == 0 && line->size() > limits[i])
                firstOver[i] = lines;
        }
    }
    check(cursor.atEnd());

    check(countLines(bytes, lines + 1) == lines);
    for (qsizetype stop : {qsizetype(1), qsizetype(2), lines / 2 + 1})
        check(countLines(bytes, stop) == std::min(lines, stop));
    for (int i = 0; i < 4; ++i)
        check(firstLineLongerThan(bytes, limits[i]).value_or(0) == firstOver[i]);
    check(!firstLineLongerThan(bytes, longest));
    return 0;
}
