#include "ball_type_reader.h"

#include "ball_type_block.h"
#include "guarded_read.h"
#include "newline.h"
#include "quoted_text.h"
#include "text_file.h"

#include <new>

namespace kolabrix::balltypes {

namespace {

constexpr int firstBodyLine = 2; // the header is line 1

BallTypeRead refused(QString reason)
{
    return {std::nullopt, std::move(reason)};
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Where the last line that is exactly the end line starts in `bytes`, which begin at the start
// of a line. The body may itself hold end lines; only the last one ends it.
std::optional<qsizetype> lastEndLine(QByteArrayView bytes)
{
    const QByteArray endLine = toFileBytes(ballTypeEndLine());
    qsizetype from = bytes.size();
    while (from >= 0) {
        const qsizetype at = bytes.lastIndexOf(endLine, from);
        if (at < 0)
            return std::nullopt;
        const qsizetype after = at + endLine.size();
        if ((at == 0 || isLineBreak(bytes[at - 1])) && (after == bytes.size() || isLineBreak(bytes[after])))
            return at;
        from = at - 1;
    }
    return std::nullopt;
}

// The body lines, each with the line break that ends it, joined by CR LF. When every line ends
// in CR LF the body is the run of bytes itself, converted in one go.
QString bodyText(QByteArrayView region)
{
    if (region.isEmpty())
        return QString();
    const QString lineBreak = newline();
    qsizetype lineCount = 0;
    qsizetype characters = 0;
    FileLineCursor count(region);
    while (const std::optional<QByteArrayView> line = count.next()) {
        ++lineCount;
        characters += line->size();
    }
    const qsizetype length = characters + lineBreak.size() * (lineCount - 1);
    // Each line break is one byte or two, and a two-byte one is CR LF.
    if (region.size() == length + lineBreak.size())
        return fromFileBytes(region.first(length));
    QString body;
    body.reserve(length);
    FileLineCursor lines(region);
    for (qsizetype i = 0; const std::optional<QByteArrayView> line = lines.next(); ++i) {
        if (i > 0)
            body += lineBreak;
        body += fromFileBytes(*line);
    }
    return body;
}

// Cuts the body into blocks and stray text in one pass. Empty lines are held back as a count
// until the next line shows whether they are inside a block or at its end.
class BlockCutter
{
public:
    explicit BlockCutter(BallTypeFile &file)
        : m_file(file)
        , m_simpleTag(toFileBytes(blockTag(false)))
        , m_extendedTag(toFileBytes(blockTag(true)))
    {
    }

    void add(QByteArrayView line, int number)
    {
        const bool simple = line == m_simpleTag;
        if (simple || line == m_extendedTag) {
            finish();
            m_block = BallTypeBlockText{!simple, number, {}};
        } else if (!m_block) {
            if (!m_stray)
                m_stray = StrayText{number, {}};
            m_stray->lines.append(fromFileBytes(line));
        } else if (line.isEmpty()) {
            if (m_emptyLines++ == 0)
                m_firstEmptyLine = number;
        } else {
            for (; m_emptyLines > 0; --m_emptyLines)
                m_block->lines.append(QString());
            m_block->lines.append(fromFileBytes(line));
        }
    }

    // Closes what is open: the stray text before the first block, or the last block and the
    // empty lines after it.
    void finish()
    {
        if (m_stray) {
            m_file.stray.append(std::move(*m_stray));
            m_stray.reset();
        }
        if (m_block) {
            m_file.blocks.append(std::move(*m_block));
            m_block.reset();
            if (m_emptyLines > 0) {
                StrayText empty{m_firstEmptyLine, {}};
                empty.lines.resize(m_emptyLines);
                m_file.stray.append(std::move(empty));
                m_emptyLines = 0;
            }
        }
    }

private:
    BallTypeFile &m_file;
    const QByteArray m_simpleTag;
    const QByteArray m_extendedTag;
    std::optional<BallTypeBlockText> m_block;
    std::optional<StrayText> m_stray;
    qsizetype m_emptyLines = 0;
    int m_firstEmptyLine = 0;
};

BallTypeFile readBody(QByteArrayView region, QByteArrayView afterEnd)
{
    BallTypeFile file;
    file.body = bodyText(region);
    BlockCutter cutter(file);
    FileLineCursor lines(region);
    int number = firstBodyLine;
    for (; const std::optional<QByteArrayView> line = lines.next(); ++number)
        cutter.add(*line, number);
    cutter.finish();

    // Text after the end line is no part of the body, and Save does not write it back; it is
    // reported with the stray text so that nothing is passed over in silence.
    FileLineCursor after(afterEnd);
    after.next(); // the end line
    StrayText trailing{number + 1, {}};
    while (const std::optional<QByteArrayView> line = after.next())
        trailing.lines.append(fromFileBytes(*line));
    if (!trailing.lines.isEmpty())
        file.stray.append(std::move(trailing));
    return file;
}

} // namespace

BallTypeRead parseBallTypeFile(QByteArrayView bytes)
{
    FileLineCursor cursor(bytes);
    const QString header = ballTypeHeaderLine();
    const std::optional<QByteArrayView> first = cursor.next();
    if (!first)
        return refused(QStringLiteral("it is empty; a ball type file starts with the line \"")
                       + header + u'"');
    if (*first != toFileBytes(header))
        return refused(QStringLiteral("its first line is ") + quoted(fromFileBytes(*first))
                       + QStringLiteral(", not \"") + header + u'"');

    const QByteArrayView afterHeader = cursor.rest();
    const std::optional<qsizetype> end = lastEndLine(afterHeader);
    if (!end)
        return refused(QStringLiteral("no line after the first is \"") + ballTypeEndLine()
                       + QStringLiteral("\", the line that ends a ball type file"));
    try {
        return {readBody(afterHeader.first(*end), afterHeader.sliced(*end)), QString()};
    } catch (const std::bad_alloc &) {
        return refused(outOfMemoryReason());
    }
}

BallTypeRead readBallTypeFile(const QString &path)
{
    FileRead read = readTextFile(path, textLimit::ballTypeFile);
    if (!read)
        return refused(std::move(read.reason));
    return parseBallTypeFile(*read.bytes);
}

} // namespace kolabrix::balltypes
