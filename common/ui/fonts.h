#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace kolabrix {

// The named face with a style hint, so a machine without "Courier New" or "Times New Roman"
// falls back to a fixed-pitch or serif face.
QFont fixedPitchFont(qreal pointSize, bool bold = false);   // "Courier New"
QFont serifFont(qreal pointSize, bool bold = false);        // "Times New Roman"

void setTextColour(QWidget *widget, const QColor &colour);

// The light grey (192, 192, 192) behind the main windows and the banner.
QColor lightGrey();

} // namespace kolabrix
