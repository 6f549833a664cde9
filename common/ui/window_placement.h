#pragma once

class QSize;
class QWidget;

namespace kolabrix {

// The room a window may take on its screen, without its frame.
QSize roomOnScreen(const QWidget *window);

// The window's size with its frame; for a window not shown yet, whose frame is not known, with
// the frame `framed` has, where that window is shown in one, or else with room for a usual one.
QSize framedSize(const QWidget *window, const QWidget *framed = nullptr);

// Moves a window to the middle of its screen, frame included, with its title bar on the screen.
void centreOnScreen(QWidget *window);

// Puts a window that is about to be shown beside `main`, on the side with more room; where
// neither side has room for all of it, `main` moves aside as far as the screen has room for
// both, and beyond that the window overlaps `main` as little as the screen allows.
void placeBeside(QWidget *window, QWidget *main);

// placeBeside for a window that was never placed: one shown again stays where it was left.
void placeBesideOnce(QWidget *window, QWidget *main);

// Sizes a window from its layout: at least `planned` (the documented size), wider where the
// content asks for more width or where its wrapped texts would make it taller than the screen,
// and as tall as its wrapped texts need at that width. That width is also its smallest, with the
// least height its content needs there, so that no size the user can give it clips a text. A
// window whose controls scroll (`scrollingContent`) stays within its screen, frame included.
void fitToContent(QWidget *window, const QSize &planned);

// Makes a window that is about to be shown, such as a dialog of Qt's that sizes itself for a
// larger screen, no larger than its screen leaves room for with its frame, as far as its
// content can shrink.
void fitOnScreen(QWidget *window);

// Makes a window that is about to be shown no taller than its screen leaves room for, with its
// frame, where its content can scroll.
void fitScreenHeight(QWidget *window);

} // namespace kolabrix
