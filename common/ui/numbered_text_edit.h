#pragma once

#include <QPlainTextEdit>

namespace kolabrix {

// A multi-line field with a margin at its left, as code editors have: each line's number, counted
// as in the file the text goes into, so that it matches the line a finding names; and beside a
// line that a LineMarker marks, the icon of its gravest mark, whose tooltip is the line's
// findings. A finding scrolled out of sight to the right, or on an empty line that has nothing
// to underline, still shows. Only the lines on screen are painted.
class NumberedTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit NumberedTextEdit(QWidget *parent = nullptr);

    // The number the first line shows: the line of the file it stands on (1 unless the file has
    // lines before the text).
    void setFirstLineNumber(int number);
    // The number a line shows.
    int lineNumber(const QTextBlock &block) const;

    // Makes the margin at least as wide as `lines` lines need, until the next reservation. A
    // text set at once reserves its lines while the field is empty: a margin that widens later
    // narrows the text's view, and Qt lays out every line of the document again at a new width.
    void reserveLines(int lines);

    // The margin's width for the number of lines the text has now, or that were reserved.
    int marginWidth() const;
    QWidget *margin() const { return m_margin; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class LineNumberMargin;

    void paintMargin(QPaintEvent *event);
    QString marginTip(const QPoint &pos) const;
    void fitMargin();
    void updateMargin(const QRect &rect, int dy);
    int iconSize() const;

    QWidget *m_margin;
    int m_firstLineNumber = 1;
    int m_reservedLines = 1;
    int m_shownWidth = -1;
};

} // namespace kolabrix
