#pragma once

#include "mark.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextBlock>

#include <functional>

class QPlainTextEdit;

namespace kolabrix {

// Underlines (a wavy spell-check line in its severity's colour) what a checker flags in the lines
// a multi-line field shows, and shows a mark's text as the tooltip over it. Only the lines on
// screen are checked, each once per change of its text or of a line its marks depend on (see
// setDependents): a long text costs nothing more to load, append to or scroll through.
// The marks go into the block layouts' additional formats, never into the text or its undo
// history, and never change what the field's text is. A mark with a fix names it in its tooltip,
// offers it at the top of the context menu over it, and makes it on Ctrl+. with the text cursor
// in it (or, failing that, in its line), as one undo step; where there is none, Ctrl+. says so; while the text cursor stands in a
// marked line, the field's accessible description leads with the mark at the cursor (failing
// that, the line's first) and its fix.
class LineMarker : public QObject
{
    Q_OBJECT

public:
    using Checker = std::function<QList<LineMark>(const QTextBlock &block)>;
    // The lines whose marks may depend on the lines from `first` to `last`, which just changed:
    // the first and last of them, a range that holds the changed lines. Bounded by what the
    // checker reads around a line, so that an edit never costs the whole text.
    struct Lines
    {
        QTextBlock first;
        QTextBlock last;
    };
    using Dependents = std::function<Lines(const QTextBlock &first, const QTextBlock &last)>;

    // Becomes a child of `edit`.
    LineMarker(QPlainTextEdit *edit, Checker checker);

    // What the lines depend on besides their own text changed (another file, another field):
    // the shown lines are checked again.
    void recheck();

    // For a checker that reads other lines than the one it judges: after an edit, the lines
    // `dependents` names are judged again too. Without it, only the changed lines are.
    void setDependents(Dependents dependents);

    // The marks a line shows now: nothing for a line that was never on screen.
    static QList<LineMark> marksOf(const QTextBlock &block);

    // Checks the lines on screen now instead of at the next pass of the event loop.
    void markShownLines();

    // Makes the fix of the mark at the text cursor; false when there is none.
    bool fixAtCursor();
    // What Ctrl+. does: the fix at the text cursor, or failing one, a tooltip under the cursor
    // that says why there is none (the mark's reason, where it gives one).
    void fixOrTellWhyNot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();
    bool showMenu(const QPoint &pos, const QPoint &globalPos);
    void describeCursor();
    void contentsChanged(int position, int removed, int added);

    QPlainTextEdit *m_edit;
    QWidget *m_viewport;
    Checker m_checker;
    Dependents m_dependents;
    int m_generation = 0;
    bool m_scheduled = false;
    QString m_ownDescription;
    QString m_described; // the mark the description leads with now
};

} // namespace kolabrix
