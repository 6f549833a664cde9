/*
 * Keeps a field's finding as the tooltip of one trailing action, which markOf finds again by
 * object name, so the mark's state lives on the field itself; markField adds, updates or deletes
 * that action and fieldFinding reads it back.
 */
#include "field_mark.h"

#include "accessibility.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>

namespace kolabrix {

namespace {

const char *const markName = "kolabrix_field_mark";
const char *const ownDescription = "kolabrix_own_description";

QAction *markOf(const QLineEdit *edit)
{
    for (QAction *action : edit->actions()) {
        if (action->objectName() == QLatin1String(markName))
            return action;
    }
    return nullptr;
}

} // namespace

void markField(QLineEdit *edit, const QString &finding)
{
    QAction *mark = markOf(edit);
    if (finding.isEmpty()) {
        if (!mark)
            return;
        // Deleting the action also takes its icon off the field.
        delete mark;
        if (!automationMode())
            edit->setAccessibleDescription(edit->property(ownDescription).toString());
        return;
    }
    if (!mark) {
        // Saved only when the mark is new: later the description already leads with a finding,
        // which would then be kept as the field's own.
        edit->setProperty(ownDescription, edit->accessibleDescription());
        mark = edit->addAction(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning),
                               QLineEdit::TrailingPosition);
        mark->setObjectName(QLatin1String(markName));
    }
    if (mark->toolTip() == finding)
        return;
    mark->setToolTip(finding);
    mark->setText(finding);
    if (!automationMode()) {
        const QString own = edit->property(ownDescription).toString();
        edit->setAccessibleDescription(own.isEmpty() ? finding : finding + QLatin1Char('\n') + own);
    }
}

QString fieldFinding(const QLineEdit *edit)
{
    const QAction *mark = markOf(edit);
    return mark ? mark->toolTip() : QString();
}

} // namespace kolabrix
