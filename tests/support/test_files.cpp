#include "test_files.h"

#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace kolabrix::testing {

QByteArray fixture(const QString &name)
{
    return readBytes(qEnvironmentVariable("KOLABRIX_FIXTURES") + QLatin1Char('/') + name);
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
        if (byte == '\r' || byte == '\n')
            byte = '\0';
    }
    return bytes;
}

bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace kolabrix::testing
