/*
 * File helpers for tests: they read fixtures, write and copy files, and make special inputs such
 * as pipes and long random lines. Failures show as an empty array or false, so a caller of
 * readBytes() cannot tell an unreadable file from an empty one.
 */
#include "test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace kolabrix::testing {

QString fixturePath(const QString &name)
{
    return qEnvironmentVariable("KOLABRIX_FIXTURES") + QLatin1Char('/') + name;
}

QByteArray fixture(const QString &name)
{
    return readBytes(fixturePath(name));
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray randomLine(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes) {
        byte = char(random.bounded(256));
        // Replaced rather than dropped, so the result keeps exactly `size` bytes.
        if (byte == '\r' || byte == '\n')
            byte = '\0';
    }
    return bytes;
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // Keeps the path below `from`: "/a/b/c.txt" copied from "/a" lands in "b/c.txt" under
        // `to`. QFile::copy neither creates folders nor overwrites, so the folder is made first
        // and an existing target makes the copy fail.
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The id of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start("true", QStringList{});
    if (!process.waitForStarted())
        return 999'999'999;
    // Read before waiting, because QProcess forgets the id once the process has finished.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace kolabrix::testing
