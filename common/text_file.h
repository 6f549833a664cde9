#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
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
QStringList fileLines(QByteArrayView bytes);

// The whole file, or nothing when it is missing, unreadable or not a regular file (a directory
// or a device is never read).
std::optional<QByteArray> readWholeFile(const QString &path);

// Replaces the file with `bytes` through QSaveFile: either the whole new content lands, or the
// file stays as it was. A target that exists and is not a regular file is refused untouched.
// Returns true only after the commit succeeded.
bool writeWholeFile(const QString &path, const QByteArray &bytes);

// True when nothing is at `path` or it is a regular file (or a link to one): what may be written.
bool isWritableTarget(const QString &path);

} // namespace kolabrix
