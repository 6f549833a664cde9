#pragma once

class QSize;
class QWidget;

namespace kolabrix {

// What a window system's frame adds to a window (a title bar and borders), allowed for while a
// window that was never shown has no frame to measure.
QSize frameAllowance();

// The room a window may take on its screen, less the frame allowance.
QSize roomOnScreen(const QWidget *window);

// Moves a window that is about to be shown to the middle of its screen, frame included.
void centreOnScreen(QWidget *window);

// Sizes a window from its layout: at least `planned` (the documented size), wider where the
// content asks for more width or where its wrapped texts would make it taller than the screen,
// and as tall as its wrapped texts need at that width. That width is also its smallest, with the
// least height its content needs there, so that no size the user can give it clips a text.
void fitToContent(QWidget *window, const QSize &planned);

// Makes a window that is about to be shown no taller than its screen leaves room for, with its
// frame, where its content can scroll.
void fitScreenHeight(QWidget *window);

} // namespace kolabrix
