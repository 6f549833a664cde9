#pragma once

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

    bool operator==(const LineMark &other) const = default;
};

// Underlines (a wavy spell-check line) what a checker flags in the lines a multi-line field shows,
// and shows a mark's text as the tooltip over it. Only the lines on screen are checked, each once
// per change of its text: a long text costs nothing more to load, append to or scroll through.
// The marks go into the block layouts' additional formats, never into the text or its undo
// history, and never change what the field's text is.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();

    QPlainTextEdit *m_edit;
    QWidget *m_viewport;
    Checker m_checker;
    int m_generation = 0;
    bool m_scheduled = false;
};

} // namespace kolabrix
