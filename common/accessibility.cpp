/*
 * Copies object names into accessible descriptions for a root widget and the descendants it has at
 * the time of the call; widgets created later need another call.
 */
#include "accessibility.h"

#include <QWidget>

namespace kolabrix {

namespace {

void expose(QWidget *widget)
{
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))
        || !widget->accessibleDescription().isEmpty())
        return;
    widget->setAccessibleDescription(name);
}

} // namespace

void exposeObjectNames(QWidget *root)
{
    expose(root);
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children)
        expose(child);
}

} // namespace kolabrix
