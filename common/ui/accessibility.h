#pragma once

class QWidget;

namespace kolabrix {

// Automation mode: the environment variable KOLABRIX_ACCESSIBLE_IDS is "1". Qt publishes no
// accessible id on Linux, so UI automation over AT-SPI finds controls by their descriptions.
bool automationMode();

// In automation mode, makes every control's accessible description its objectName ("TxtArg(3)"),
// replacing the help text a field speaks otherwise; Qt's internal "qt_" names are left alone.
// Without automation mode it does nothing. Every window calls it once its controls exist.
void exposeObjectNames(QWidget *root);

} // namespace kolabrix
