#pragma once

#include "guarded_read.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <optional>

// A property that does not hold ends the run, so that libFuzzer keeps the input.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input as a program gets it: written to a file and read back through the guarded read with
// `limit`, which must give back every byte. Nothing when the read refuses the file.
inline std::optional<QByteArray> throughGuardedRead(const uint8_t *data, size_t size, qint64 limit)
{
    // One file per run, rewritten for each input and removed when the run ends.
    struct RunFile
    {
        QString path = QDir::temp().filePath(
            QStringLiteral("kolabrix-fuzz-%1").arg(QCoreApplication::applicationPid()));
        ~RunFile() { QFile::remove(path); }
    };
    static const RunFile run;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QFile file(run.path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(input) == input.size());
    file.close();
    kolabrix::FileRead read = kolabrix::readTextFile(run.path, limit);
    if (!read)
        return std::nullopt;
    check(*read.bytes == input);
    return std::move(*read.bytes);
}
