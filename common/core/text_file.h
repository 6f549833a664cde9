#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace kolabrix {

// Files hold 8-bit Latin-1 text: one byte per character. A character outside Latin-1 becomes '?'.
QByteArray toFileBytes(const QString &text);
QString fromFileBytes(QByteArrayView bytes);

// Line input: a line ends at CR LF, CR or LF, and none of them is part of the line. A line break
// at the very end starts no further line, so "a\r\n" is one line and "" is none.
QList<QByteArrayView> splitFileLines(QByteArrayView bytes);

// The same lines one at a time, without a list of them: a file of millions of short lines would
// otherwise cost several times its size in line views.
class FileLineCursor
{
public:
    explicit FileLineCursor(QByteArrayView bytes) : m_bytes(bytes) {}

    // The next line, or nothing after the last one.
    std::optional<QByteArrayView> next();
    bool atEnd() const { return m_start >= m_bytes.size(); }
    // What follows the lines read so far.
    QByteArrayView rest() const { return m_bytes.sliced(m_start); }
    // Whether the last line given ended with CR LF.
    bool endedWithCrLf() const { return m_crLf; }

private:
    QByteArrayView m_bytes;
    qsizetype m_start = 0;
    // Where a CR and an LF were last found (the size when none was); searched again once passed.
    qsizetype m_nextCr = -1;
    qsizetype m_nextLf = -1;
    bool m_crLf = false;
};
QStringList fileLines(QByteArrayView bytes);

// Replaces the file with `bytes` through QSaveFile: either the whole new content lands, or the
// file stays as it was. A target that exists and is not a regular file is refused untouched.
// Returns true only after the commit succeeded.
bool writeWholeFile(const QString &path, const QByteArray &bytes);

// The same for a file given piece by piece, so that no buffer of the whole file is made: each
// piece goes to the new file as it comes, and only commit() puts it in the old one's place.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString &path);

    // False once a piece could not be written (or the file could not be opened); later pieces
    // are then not written.
    bool write(QByteArrayView piece);
    // Whether the whole new file replaced the old one; otherwise the old one stays as it was.
    bool commit();

private:
    QSaveFile m_file;
    bool m_good;
};

// True when nothing is at `path` or it is a regular file (or a link to one): what may be written.
bool isWritableTarget(const QString &path);

} // namespace kolabrix
