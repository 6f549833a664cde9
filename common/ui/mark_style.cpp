/*
 * Turns the severity of a mark into what the user sees of it, an icon or a colour, and picks the
 * severity that stands for a whole line.
 */
#include "mark_style.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace kolabrix {

QIcon markIcon(MarkSeverity severity)
{
    switch (severity) {
    case MarkSeverity::Error:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case MarkSeverity::Warning:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case MarkSeverity::Note:
        // A note leaves the switch and gets the return below it, which thus also serves as the
        // fallback.
        break;
    }
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

QColor markColour(MarkSeverity severity)
{
    switch (severity) {
    case MarkSeverity::Error:
        return QColor(220, 40, 40);
    case MarkSeverity::Warning:
        return QColor(230, 140, 0);
    case MarkSeverity::Note:
        break;
    }
    return QColor(40, 110, 220);
}

// Compares the enumerators' values, so MarkSeverity must list graver severities later. For an
// empty list max_element gives end(), which must not be dereferenced.
MarkSeverity gravest(const QList<LineMark> &marks)
{
    return std::max_element(marks.begin(), marks.end(),
                            [](const LineMark &a, const LineMark &b) {
                                return a.severity < b.severity;
                            })
        ->severity;
}

} // namespace kolabrix
