#pragma once

#include <QString>

namespace kolabrix {

// A file in a folder: the folder text, "/" and the name, without a second "/" when the
// folder text already ends in one (the root "/").
QString joinPath(const QString &folder, const QString &name);

} // namespace kolabrix
