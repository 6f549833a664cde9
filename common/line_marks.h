#pragma once

#include "quick_fix.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextBlock>

#include <functional>

class QPlainTextEdit;

namespace kolabrix {

// One thing to underline in a line of a multi-line field, and what its tooltip says.
struct LineMark
{
    int column = 0; // 0-based, in characters of the line
    int length = 1;
    QString tip;
    QuickFix fix; // the line as the fix leaves it; empty for none

    bool operator==(const LineMark &other) const = default;
};

// Underlines (a wavy spell-check line) what a checker flags in the lines a multi-line field shows,
// and shows a mark's text as the tooltip over it. Only the lines on screen are checked, each once
// per change of its text: a long text costs nothing more to load, append to or scroll through.
// The marks go into the block layouts' additional formats, never into the text or its undo
// history, and never change what the field's text is. A mark with a fix names it in its tooltip,
// offers it at the top of the context menu over it, and makes it on Ctrl+. with the text cursor
// in it (or, failing that, in its line), as one undo step; while the text cursor stands in a
// marked field, the field's accessible description leads with the mark and its fix.
class LineMarker : public QObject
{
    Q_OBJECT

public:
    using Checker = std::function<QList<LineMark>(const QTextBlock &block)>;

    // Becomes a child of `edit`.
    LineMarker(QPlainTextEdit *edit, Checker checker);

    // What the lines depend on besides their own text changed (another file, another field):
    // the shown lines are checked again.
    void recheck();

    // The marks a line shows now: nothing for a line that was never on screen.
    static QList<LineMark> marksOf(const QTextBlock &block);

    // Checks the lines on screen now instead of at the next pass of the event loop.
    void markShownLines();

    // Makes the fix of the mark at the text cursor, as Ctrl+. does; false when there is none.
    bool fixAtCursor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();
    bool showMenu(const QPoint &pos, const QPoint &globalPos);
    void describeCursor();

    QPlainTextEdit *m_edit;
    QWidget *m_viewport;
    Checker m_checker;
    int m_generation = 0;
    bool m_scheduled = false;
    QString m_ownDescription;
    QString m_described; // the mark the description leads with now
};

} // namespace kolabrix
