#pragma once

class QWidget;

namespace kolabrix::config {

// Moves a window that is about to be shown to the middle of the screen.
void centreOnScreen(QWidget *window);

} // namespace kolabrix::config
