#pragma once

#include <QString>

namespace kolabrix {

// Turns a dialog filter written as description|patterns pairs ("Text (*.txt)|*.txt;*.text|...")
// into Qt's form ("Text (*.txt *.text);;..."). "*.*" means every file, so it becomes "*" (on this
// platform "*.*" would skip names without a dot).
QString toQtFileFilter(const QString &pairs);

// The extension of the filter's first pattern ("kxbt" for "...|*.kxbt|..."), or the empty text
// when that pattern is no plain "*.extension".
QString firstPatternSuffix(const QString &pairs);

} // namespace kolabrix
