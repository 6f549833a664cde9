/*
 * Builds the two font faces through one helper, so they differ only in family and style hint, and
 * recolours a widget's text through its palette.
 */
#include "fonts.h"

#include <QPalette>
#include <QWidget>

namespace kolabrix {

namespace {

QFont namedFont(const QString &family, QFont::StyleHint hint, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    // The size must be above zero; Qt refuses any other with a warning and keeps the default size.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont fixedPitchFont(qreal pointSize, bool bold)
{
    return namedFont(QStringLiteral("Courier New"), QFont::TypeWriter, pointSize, bold);
}

QFont serifFont(qreal pointSize, bool bold)
{
    return namedFont(QStringLiteral("Times New Roman"), QFont::Serif, pointSize, bold);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // Starting from the widget's current palette keeps its other colour roles as they are.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QColor lightGrey()
{
    return QColor(192, 192, 192);
}

} // namespace kolabrix
