// The relative name of a chosen file: for a clean absolute working directory and file path
// (given as two lines), the name is relative and leads from the directory back to the file.
#include "fuzz_check.h"
#include "file_choice.h"
#include "paths.h"

#include <QDir>

#include <cstdint>

using namespace kolabrix;
using namespace kolabrix::config;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineBreak = input.indexOf(QLatin1Char('\n'));
    if (lineBreak < 0)
        return 0;
    const QString folder = QDir::cleanPath(QLatin1Char('/') + input.left(lineBreak));
    const QString file = QDir::cleanPath(QLatin1Char('/') + input.mid(lineBreak + 1));
    if (folder.contains(QLatin1String("/..")) || file.contains(QLatin1String("/..")) || file == folder)
        return 0;

    const QString name = relativeName(folder, file);
    check(!name.isEmpty());
    // Not QDir::isAbsolutePath: it takes a name such as ":x" for a resource path, while here it
    // is a file of that name in the working directory.
    check(!name.startsWith(QLatin1Char('/')));
    check(QDir::cleanPath(joinPath(folder, name)) == file);
    return 0;
}
