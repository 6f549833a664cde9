#pragma once

#include <QByteArray>
#include <QString>

namespace kolabrix::testing {

// A golden file from tests/fixtures, and its path.
QByteArray fixture(const QString &name);
QString fixturePath(const QString &name);

// The bytes at `path`, or an empty array when it cannot be read.
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

// Random bytes of every value but CR and LF, so one line however long; the same for one seed.
QByteArray randomLine(qsizetype size, quint32 seed);

// Copies every file under `from` into `to`, folders included; false when one fails.
bool copyFolder(const QString &from, const QString &to);

// The id of a process that has ended, as a file left by a crashed program names it.
qint64 endedProcess();

// A named pipe at `path`: what a reader must never wait on and a writer must never replace.
bool makePipe(const QString &path);

} // namespace kolabrix::testing
