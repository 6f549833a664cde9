#pragma once

class QWidget;

namespace kolabrix {

// Gives `window` a frameless scroll area that fills it and returns the widget inside it, on which
// the window lays out its controls. Where the screen has room for them all the area shows no
// scroll bar and looks like the window itself; on a smaller screen (large text, a high-DPI
// desktop) the controls scroll, and `fitToContent` keeps the window within the screen.
QWidget *scrollingContent(QWidget *window);

// The widget that holds `window`'s controls: the one inside its scroll area, or the window.
QWidget *contentOf(QWidget *window);

} // namespace kolabrix
