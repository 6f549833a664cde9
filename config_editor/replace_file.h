#pragma once

#include <QByteArray>
#include <QString>

namespace kolabrix::config {

// Replaces the file with `bytes` the way common's writeWholeFile does (QSaveFile; a target that
// is not a regular file is refused), and also catches a failure of the last flush. Qt 6.4's
// QSaveFile::commit drops that error, so on a full disk a short file would replace the old one
// and count as written.
bool replaceFile(const QString &path, const QByteArray &bytes);

} // namespace kolabrix::config
