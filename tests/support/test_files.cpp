#include "test_files.h"

#include <QFile>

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

} // namespace kolabrix::testing
