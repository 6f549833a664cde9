/*
 * Copies object names into accessible descriptions when an environment variable asks for it.
 */
#include "accessibility.h"

#include <QWidget>

namespace kolabrix {

namespace {

void expose(QWidget *widget)
{
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return;
    widget->setAccessibleDescription(name);
}

} // namespace

bool automationMode()
{
    // An unset variable reads as an empty string, so the mode is off by default.
    return qEnvironmentVariable("KOLABRIX_ACCESSIBLE_IDS") == QLatin1String("1");
}

void exposeObjectNames(QWidget *root)
{
    if (!automationMode())
        return;
    expose(root);
    // The search covers all descendants, but widgets created later are missed.
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children)
        expose(child);
}

} // namespace kolabrix
