#pragma once

#include <QString>

class QAbstractButton;
class QKeySequence;
class QWidget;

namespace kolabrix {

// Escape clicks `putAway` ("Hide", "Done", "Ok") when no control of `window` takes the key for
// itself. The key still reaches the focused control first, so a picture that records key presses
// records the Escape too.
void putAwayOnEscape(QWidget *window, QAbstractButton *putAway);

// Shows `window`, or brings it to the front where it is open. When it is put away (hidden or
// closed), the focus goes back to `opener`, the button that opened it, in its own window.
void presentFrom(QWidget *window, QWidget *opener);

// `keys` pressed in any window of the program clicks `command`, so the shortcut runs the button's
// own path, questions included, and does nothing while the button is disabled.
void clickOnShortcut(QWidget *owner, const QKeySequence &keys, QAbstractButton *command);

// `caption` with an Alt mnemonic on the first `letter` in it: "Select File", 'c' gives
// "Sele&ct File". A caption without that letter comes back unchanged.
QString withMnemonic(const QString &caption, QChar letter);

} // namespace kolabrix
