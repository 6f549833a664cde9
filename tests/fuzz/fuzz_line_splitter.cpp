// The line splitter and the guarded read's line scans over inputs long enough for a line
// length limit to decide: the cursor, the count and the first long line agree with each other,
// and every count stops where it is told to.
//
// Each input is scanned against one limit, chosen by its last byte: none (0), 7, the line limit
// of the levels text, or a limit of its own (a multiple of 16 up to 1,008), so that the cases of
// a limit are found in inputs of a few kilobytes. An input whose first byte is 'R' stands for its
// rest repeated, so that short inputs pass even the levels text's limit: up to 1 KiB past its
// limit, as every scan goes over the whole text and text longer than its limit needs is only
// time lost. A rest with a line break in it has no line longer than itself however often it is
// repeated, so it is repeated to 4 KiB at most: more copies would only be more of the same lines,
// each costing every scan its own step.
#include "fuzz_check.h"
#include "guarded_read.h"
#include "text_file.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

using namespace kolabrix;

namespace {

QByteArray expanded(const uint8_t *data, size_t size, qsizetype limit)
{
    if (size < 3 || data[0] != 'R')
        return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    // Up to 65,535 repeats of the rest, at most 1 KiB past the limit in all, or 4 KiB for a
    // rest with a line break.
    const QByteArrayView rest(data + 3, qsizetype(size) - 3);
    const qsizetype pattern = rest.size();
    const bool breaks = rest.contains('\r') || rest.contains('\n');
    const qsizetype most = breaks ? std::min<qsizetype>(limit + 1024, 4096) : limit + 1024;
    const qsizetype repeats = std::min<qsizetype>(qsizetype(data[1]) << 8 | data[2],
                                                  pattern == 0 ? 0 : most / pattern);
    return rest.toByteArray().repeated(repeats);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int last = size > 0 ? data[size - 1] : 0;
    const qsizetype limits[3] = {0, 7, readLimit::levelsLine};
    const qsizetype limit = last % 4 < 3 ? limits[last % 4] : qsizetype(last / 4) * 16;
    const QByteArray bytes = expanded(data, size, limit);

    qsizetype lines = 0;
    qsizetype longest = 0;
    qsizetype firstLongest = 0;
    qsizetype firstOver = 0;
    FileLineCursor cursor(bytes);
    while (const std::optional<QByteArrayView> line = cursor.next()) {
        ++lines;
        check(!line->contains('\r') && !line->contains('\n'));
        const QByteArrayView after =
            QByteArrayView(bytes).sliced(line->data() + line->size() - bytes.constData());
        check(cursor.endedWithCrLf() == after.startsWith("\r\n"));
        if (line->size() > longest) {
            longest = line->size();
            firstLongest = lines;
        }
        if (firstOver == 0 && line->size() > limit)
            firstOver = lines;
    }
    check(cursor.atEnd());

    check(countLines(bytes, lines + 1) == lines);
    for (qsizetype stop : {qsizetype(1), qsizetype(2), lines / 2 + 1})
        check(countLines(bytes, stop) == std::min(lines, stop));
    check(firstLineLongerThan(bytes, limit).value_or(0) == firstOver);
    // The first of the longest lines is the first one longer than one character less; that
    // scan stops there, where a scan for a line longer than the longest would read it all.
    if (longest > 0)
        check(firstLineLongerThan(bytes, longest - 1) == firstLongest);
    return 0;
}
