#pragma once

#include "folder_check.h"

#include <QList>
#include <QString>

namespace kolabrix::check {

// What --fix did to one file: the fixes it made, or why it left the file alone.
struct FileFixes
{
    QString path;
    QList<Fix> applied;
    QString problem; // empty when the file was fixed
};

// Applies every fix of a run to its file, in place: each file is read again and, when its bytes
// are still those the run checked, rewritten whole and atomically with the fixes made and every
// other byte kept; a file changed on disk since then is left alone. In file order.
QList<FileFixes> fixFiles(const CheckRun &run);

} // namespace kolabrix::check
