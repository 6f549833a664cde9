#pragma once

#include "quick_fix.h"

#include <QTextBlock>

#include <functional>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QShortcut;
class QWidget;

namespace kolabrix {

// Makes a fix in a line of a multi-line field, or in a single-line field, as one undo step that
// replaces only the characters that differ; the text cursor ends after the change.
void applyQuickFix(QPlainTextEdit *edit, const QTextBlock &block, const QuickFix &fix);
void applyQuickFix(QLineEdit *edit, const QuickFix &fix);

// Puts "Fix: ..." at the top of a field's own context menu.
void offerQuickFix(QMenu *menu, const QuickFix &fix, const std::function<void()> &apply);

// Ctrl+. on the field (while it has the focus) calls `apply`, as editors offer their quick fixes.
QShortcut *addQuickFixShortcut(QWidget *field, const std::function<void()> &apply);

// Where Ctrl+. finds no fix, says so at `globalPos` of the field (under its text cursor), where
// the user looks, as a tooltip.
void tellNoFix(QWidget *field, const QPoint &globalPos, const QString &message);

} // namespace kolabrix
