#pragma once

#include "folder_check.h"

#include <QList>
#include <QString>

#include <functional>

namespace kolabrix::check {

// What --fix did to one file: the fixes it made, or why it left the file alone.
struct FileFixes
{
    QString path;
    QList<Fix> applied;
    QString problem; // empty when the file was fixed
};

// A step run on the file a fix rewrites, after its new bytes are written and before they take its
// place: what a test uses to change the file at that moment.
using FixStep = std::function<void(const QString &path)>;

// Applies every fix of a run to its file, in place: each file is read again and, when its bytes
// are still those the run checked, rewritten whole and atomically with the fixes made, every
// other byte kept, and its owner, group and mode kept. The file is compared once more just
// before the new one takes its place: a file changed on disk since it was checked, even during
// the rewrite, is left alone. In file order.
QList<FileFixes> fixFiles(const CheckRun &run, const FixStep &beforeReplace = {});

} // namespace kolabrix::check
