#pragma once

class QWidget;

namespace kolabrix {

// Moves a window that is about to be shown to the middle of its screen, frame included.
void centreOnScreen(QWidget *window);

} // namespace kolabrix
