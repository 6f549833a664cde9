/*
 * Writes to a temporary file that takes the target's place only after all bytes are written and
 * flushed, so a failed write leaves the old file.
 */
#include "replace_file.h"

#include "text_file.h"

#include <QSaveFile>

namespace kolabrix::config {

bool replaceFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty() || !isWritableTarget(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kolabrix::config
