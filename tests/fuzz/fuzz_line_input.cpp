// Line input over arbitrary bytes: every line is a piece of the input without a line end, the
// pieces and the line ends between them give back the input, and Latin-1 round-trips.
#include "fuzz_check.h"
#include "text_file.h"

#include <cstdint>

using namespace kolabrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArrayView> lines = splitFileLines(bytes);

    qsizetype at = 0;
    for (QByteArrayView line : lines) {
        check(!line.contains('\r') && !line.contains('\n'));
        check(line.data() == bytes.data() + at);
        at += line.size();
        // Each line but possibly the last is followed by CR LF, CR or LF.
        if (at < bytes.size()) {
            check(bytes[at] == '\r' || bytes[at] == '\n');
            at += (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ? 2 : 1;
        }
    }
    check(at == bytes.size());

    const QStringList texts = fileLines(bytes);
    check(texts.size() == lines.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        check(toFileBytes(texts[i]) == lines[i]);
    return 0;
}
