#pragma once

class QLayout;
class QWidget;

namespace kolabrix {

// Gives `window` a frameless scroll area that fills it and returns the widget inside it, on which
// the window lays out its controls. Where the screen has room for them all the area shows no
// scroll bar and looks like the window itself; on a smaller screen (large text, a high-DPI
// desktop) the controls scroll, and `fitToContent` keeps the window within the screen.
QWidget *scrollingContent(QWidget *window);

// Puts `rows` under the scroll area of `window` (made by scrollingContent), in a widget that does
// not scroll: the commands stay in view when the controls above them scroll. Where nothing
// scrolls, they lie as they would as the content's last rows. Call it once the content's layout
// has its margins.
void keepInView(QWidget *window, QLayout *rows);

// A page for a tab widget whose controls scroll on their own, up and down, where the window is
// lower than they need: the tab bar above them stays in view. The page keeps room for its scroll
// bar, so that its controls never lose width when it shows. The controls go on pageContent().
QWidget *scrollingPage();
QWidget *pageContent(QWidget *page);

// The widget that holds `window`'s controls: the one inside its scroll area, or the window.
QWidget *contentOf(QWidget *window);

// The rows that `keepInView` put under the scroll area, or none.
QWidget *footOf(QWidget *window);

} // namespace kolabrix
