// The guarded read through a real file over arbitrary bytes: it gives back every byte, or refuses
// exactly what asGuardedReadGives refuses (a file over its limit, a line over the line limit),
// so that the other targets may take their input from memory.
#include "fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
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
    // The limit from the first byte: at times below the input's size.
    const qint64 limit = size > 0 ? qint64(size) - 1 + data[0] % 3 : 0;
    const kolabrix::FileRead read = kolabrix::readTextFile(run.path, limit);
    const std::optional<QByteArray> expected = asGuardedReadGives(data, size, limit);
    check(read.bytes.has_value() == expected.has_value());
    check(!read.bytes || *read.bytes == input);
    check(read.bytes || !read.reason.isEmpty());
    return 0;
}
