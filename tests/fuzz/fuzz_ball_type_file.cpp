// The ball type reader over arbitrary bytes, and the writer and reader together: any body that
// Save can write (lines joined by CR LF, any Latin-1 characters) reads back unchanged.
#include "ball_type_block.h"
#include "ball_type_reader.h"
#include "fuzz_check.h"
#include "text_file.h"

#include <QRegularExpression>

#include <cstdint>

using namespace kolabrix;
using namespace kolabrix::balltypes;

namespace {

QByteArray saved(const QString &body)
{
    const FileFrame frame = ballTypeFileFrame();
    return frame.before + toFileBytes(body) + frame.after;
}

// The reader accepts exactly the files whose first line is the header and some later line the
// end line; the blocks and the stray text hold every line between them and after, each once,
// in file order.
void checkRead(QByteArrayView bytes)
{
    const BallTypeRead read = parseBallTypeFile(bytes);
    const QList<QByteArrayView> lines = splitFileLines(bytes);
    const QByteArray header = toFileBytes(ballTypeHeaderLine());
    const QByteArray endLine = toFileBytes(ballTypeEndLine());
    qsizetype end = lines.size() - 1;
    while (end > 0 && lines[end] != endLine)
        --end;
    const bool acceptable = !lines.isEmpty() && lines.first() == header && end > 0;
    check(read.file.has_value() == acceptable);
    check(read.reason.isEmpty() == acceptable);
    if (!read.file)
        return;

    // The body is lines 2 to end, joined by CR LF.
    if (end == 1)
        check(read.file->body.isEmpty());
    else
        check(read.file->body.count(QStringLiteral("\r\n")) + 1 == end - 1);
    qsizetype covered = 0;
    int previous = 1;
    for (const BallTypeBlockText &block : read.file->blocks) {
        check(block.firstLine > previous && block.firstLine <= end);
        check(lines[block.firstLine - 1] == toFileBytes(blockTag(block.extended)));
        previous = block.firstLine + int(block.lines.size());
        check(previous < end + 1);
        covered += 1 + block.lines.size();
    }
    for (const StrayText &stray : read.file->stray)
        covered += stray.lines.size();
    check(covered == lines.size() - 2);

    // Saving what was read and reading it again changes nothing.
    const BallTypeRead again = parseBallTypeFile(saved(read.file->body));
    check(again.file.has_value() && again.file->body == read.file->body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QByteArray> input = asGuardedReadGives(data, size, readLimit::ballTypeFile);
    if (!input)
        return 0;
    const QByteArrayView bytes(*input);
    checkRead(bytes);

    // The input as a body typed into the field: its line breaks become CR LF.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    const QString body = fromFileBytes(bytes).split(lineBreak).join(QStringLiteral("\r\n"));
    const QByteArray file = saved(body);
    const BallTypeRead read = parseBallTypeFile(file);
    check(read.file.has_value());
    check(read.file->body == body);
    check(saved(read.file->body) == file);
    checkRead(file);
    return 0;
}
