#pragma once

class QWidget;

namespace kolabrix {

// Publishes every control's objectName as its accessible description, so screen readers and
// automation tools find controls by their names ("TxtArg(3)"). Qt's internal "qt_" names and
// descriptions already set are left alone. Every window calls it once its controls exist.
void exposeObjectNames(QWidget *root);

} // namespace kolabrix
