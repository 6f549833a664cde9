#pragma once

#include <QString>

namespace kolabrix {

// The About window's hidden mark shows when everything typed on its logo in this run is exactly
// this code: any other first key press keeps it hidden until the program starts again.
inline bool accessCodeTyped(const QString &typedKeys)
{
    return typedKeys == QLatin1String("QuillFeather.dsk");
}

} // namespace kolabrix
