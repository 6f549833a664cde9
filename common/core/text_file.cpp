#include "text_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace kolabrix {

QByteArray toFileBytes(const QString &text)
{
    // toLatin1 gives one '?' per UTF-16 unit; a character beyond the basic plane is still one
    // character, so its surrogate pair must become a single '?'.
    const bool hasSurrogates = std::any_of(text.cbegin(), text.cend(),
                                           [](QChar c) { return c.isSurrogate(); });
    if (!hasSurrogates)
        return text.toLatin1();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    }
    return bytes;
}

QString fromFileBytes(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

std::optional<QByteArrayView> FileLineCursor::next()
{
    const qsizetype size = m_bytes.size();
    if (m_start >= size)
        return std::nullopt;
    const char *const data = m_bytes.data();
    const auto find = [&](char c) {
        const void *hit = std::memchr(data + m_start, c, size_t(size - m_start));
        return hit ? qsizetype(static_cast<const char *>(hit) - data) : size;
    };
    // The next CR and the next LF are searched for again only once the lines have passed them:
    // a file with one kind of break is searched for the other kind once, not at every line.
    if (m_nextLf < m_start)
        m_nextLf = find('\n');
    if (m_nextCr < m_start)
        m_nextCr = find('\r');
    qsizetype end = std::min(m_nextCr, m_nextLf);
    const QByteArrayView line = m_bytes.sliced(m_start, end - m_start);
    m_crLf = end + 1 < size && data[end] == '\r' && data[end + 1] == '\n';
    if (end < size)
        end += m_crLf ? 2 : 1;
    m_start = end;
    return line;
}

QList<QByteArrayView> splitFileLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    FileLineCursor cursor(bytes);
    while (const std::optional<QByteArrayView> line = cursor.next())
        lines.append(*line);
    return lines;
}

QStringList fileLines(QByteArrayView bytes)
{
    QStringList lines;
    const QList<QByteArrayView> views = splitFileLines(bytes);
    lines.reserve(views.size());
    for (QByteArrayView view : views)
        lines.append(fromFileBytes(view));
    return lines;
}

bool isWritableTarget(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    WholeFileWriter file(path);
    file.write(bytes);
    return file.commit();
}

WholeFileWriter::WholeFileWriter(const QString &path)
    : m_file(path)
    , m_good(!path.isEmpty() && isWritableTarget(path) && m_file.open(QIODevice::WriteOnly))
{
}

bool WholeFileWriter::write(QByteArrayView piece)
{
    m_good = m_good && m_file.write(piece.data(), piece.size()) == piece.size();
    return m_good;
}

bool WholeFileWriter::commit()
{
    // The explicit flush matters: Qt 6.4's commit() ignores a failure of its own last flush, so a
    // full disk would otherwise replace the old file with a cut one and report success.
    if (!m_good || !m_file.flush()) {
        if (m_file.isOpen())
            m_file.cancelWriting();
        return false;
    }
    return m_file.commit();
}

} // namespace kolabrix
