/*
 * Turns a snapshot of named texts into bytes and back. The writer puts out a version line, the
 * kind, the time, then for each field a header with its byte count followed by the text, and
 * closes with an end line. The reader goes through the same order with one forward cursor and
 * hands the content over only when the end line is the last thing in the bytes. Both public
 * readers share one function, which takes the limits as a pointer that may be null.
 */
#include "work_snapshot.h"

#include <QStringDecoder>

#include <optional>

namespace kolabrix {

namespace {

constexpr QByteArrayView magic = "KOLABRIX RECOVERY ";
constexpr QByteArrayView kindKey = "kind ";
constexpr QByteArrayView takenKey = "taken ";
constexpr QByteArrayView textKey = "text ";
constexpr QByteArrayView endLine = "end";

// Reads the snapshot front to back; every step fails on what does not match.
class SnapshotParser
{
public:
    explicit SnapshotParser(QByteArrayView bytes) : m_bytes(bytes) {}

    std::optional<QByteArrayView> line()
    {
        const qsizetype end = m_bytes.indexOf('\n', m_at);
        // A last line without its line break counts as missing, so bytes cut off within a line are
        // not taken for a whole one.
        if (end < 0)
            return std::nullopt;
        const QByteArrayView found = m_bytes.sliced(m_at, end - m_at);
        m_at = end + 1;
        return found;
    }

    // `size` bytes and the line break after them.
    std::optional<QByteArrayView> block(qsizetype size)
    {
        // The size comes from the file and is checked before use. With 6 bytes left, 5 is the
        // largest size accepted, as one byte must remain for the line break. Subtracting m_at,
        // rather than adding it to size, keeps a huge size from overflowing.
        if (size < 0 || size >= m_bytes.size() - m_at || m_bytes.at(m_at + size) != '\n')
            return std::nullopt;
        const QByteArrayView found = m_bytes.sliced(m_at, size);
        m_at += size + 1;
        return found;
    }

    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    // The views handed out point into these bytes, which must outlive them; text is copied only
    // when strictUtf8 decodes it.
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error at once, instead of keeping it for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode converts only when its result is assigned to the QString, so hasError has to be asked
    // after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> valueAfter(QByteArrayView line, QByteArrayView key)
{
    if (!line.startsWith(key))
        return std::nullopt;
    return strictUtf8(line.sliced(key.size()));
}

// "text NAME SIZE" gives the name and the size of the text that follows.
bool readTextHeader(QByteArrayView line, QString *name, qsizetype *size)
{
    // The caller has already checked that the line starts with textKey; sliced needs at least that
    // length.
    const QByteArrayView rest = line.sliced(textKey.size());
    // The last blank separates the size, so a name may hold blanks itself: "text my notes 12"
    // gives "my notes" and 12. A missing blank (-1) or an empty name (0) fails.
    const qsizetype blank = rest.lastIndexOf(' ');
    if (blank <= 0)
        return false;
    bool numeric = false;
    *size = rest.sliced(blank + 1).toLongLong(&numeric);
    std::optional<QString> decoded = strictUtf8(rest.first(blank));
    if (!numeric || !decoded)
        return false;
    *name = std::move(*decoded);
    return true;
}

// Which limit the text `name` passes, or nothing.
std::optional<QString> limitPassed(const QString &name, QByteArrayView text, const TextLimits &limits)
{
    // The size is tested first, so the scans for lines below run only over text within the byte
    // limit. A text of exactly limits.bytes passes.
    if (text.size() > limits.bytes)
        return QStringLiteral("the text %1 is larger than %2 bytes").arg(name, groupedNumber(limits.bytes));
    if (countLines(text, limits.lines + 1) > limits.lines)
        return QStringLiteral("the text %1 has more than %2 lines").arg(name, groupedNumber(limits.lines));
    if (const std::optional<qsizetype> line = firstLineLongerThan(text, limits.lineLength))
        return QStringLiteral("line %1 of the text %2 is longer than %3 characters")
            .arg(groupedNumber(*line), name, groupedNumber(limits.lineLength));
    return std::nullopt;
}

// Declared ahead for the two public readers; the unnamed namespace further down is the same one,
// so this is the function defined there.
WorkSnapshotRead readSnapshot(QByteArrayView bytes, const TextLimits *limits);

} // namespace

QByteArray workSnapshotBytes(const WorkSnapshot &snapshot)
{
    QByteArray bytes;
    bytes.append(magic).append(QByteArray::number(workSnapshotFormat)).append('\n');
    bytes.append(kindKey).append(snapshot.kind.toUtf8()).append('\n');
    // Written in UTC, so the time means the same instant in whatever time zone it is read.
    bytes.append(takenKey)
        .append(snapshot.taken.toUTC().toString(Qt::ISODateWithMs).toUtf8())
        .append('\n');
    for (auto field = snapshot.fields.cbegin(); field != snapshot.fields.cend(); ++field) {
        // The size counts UTF-8 bytes, not characters: "é" is written with size 2. As the reader
        // takes the text by this count, it may hold line breaks, or even a line "end", without
        // being cut short.
        const QByteArray text = field.value().toUtf8();
        bytes.append(textKey).append(field.key().toUtf8()).append(' ');
        bytes.append(QByteArray::number(text.size())).append('\n');
        bytes.append(text).append('\n');
    }
    bytes.append(endLine).append('\n');
    return bytes;
}

WorkSnapshotRead readWorkSnapshot(QByteArrayView bytes)
{
    return readSnapshot(bytes, nullptr);
}

WorkSnapshotRead readWorkSnapshot(QByteArrayView bytes, const TextLimits &limits)
{
    return readSnapshot(bytes, &limits);
}

namespace {

WorkSnapshotRead readSnapshot(QByteArrayView bytes, const TextLimits *limits)
{
    WorkSnapshotRead read;
    SnapshotParser parser(bytes);
    const std::optional<QByteArrayView> version = parser.line();
    if (!version || !version->startsWith(magic))
        return read;
    bool numeric = false;
    const int format = version->sliced(magic.size()).toInt(&numeric);
    if (!numeric || format < 1)
        return read;
    // Decided before any further line is read, since a newer format may lay out the rest
    // differently.
    if (format > workSnapshotFormat) {
        read.status = WorkSnapshotRead::Status::NewerFormat;
        return read;
    }
    const std::optional<QByteArrayView> kindLine = parser.line();
    const std::optional<QByteArrayView> takenLine = parser.line();
    if (!kindLine || !takenLine)
        return read;
    const std::optional<QString> kind = valueAfter(*kindLine, kindKey);
    const std::optional<QString> taken = valueAfter(*takenLine, takenKey);
    if (!kind || !taken)
        return read;
    WorkSnapshot snapshot{*kind, QDateTime::fromString(*taken, Qt::ISODateWithMs), {}};
    if (!snapshot.taken.isValid())
        return read;
    for (std::optional<QByteArrayView> line = parser.line(); line; line = parser.line()) {
        if (*line == endLine) {
            // Anything behind the end line makes the whole snapshot unread.
            if (!parser.atEnd())
                return read;
            read.status = WorkSnapshotRead::Status::Read;
            read.snapshot = std::move(snapshot);
            return read;
        }
        QString name;
        qsizetype size = 0;
        // A text named twice is no snapshot this program wrote: which of them would be the work?
        if (!line->startsWith(textKey) || !readTextHeader(*line, &name, &size)
            || snapshot.fields.contains(name))
            return read;
        const std::optional<QByteArrayView> block = parser.block(size);
        if (!block)
            return read;
        // Limits are tested on the raw bytes, before the text is decoded into a copy. The first
        // text that passes one ends the reading, and no snapshot is handed over.
        if (limits) {
            if (std::optional<QString> passed = limitPassed(name, *block, *limits)) {
                read.status = WorkSnapshotRead::Status::OverLimit;
                read.reason = std::move(*passed);
                return read;
            }
        }
        std::optional<QString> text = strictUtf8(*block);
        if (!text)
            return read;
        snapshot.fields.insert(name, std::move(*text));
    }
    // The lines ran out before an end line, as in a file cut short: the fields gathered so far are
    // dropped.
    return read;
}

} // namespace

} // namespace kolabrix
