#pragma once

#include <QHash>
#include <QLabel>
#include <QList>

namespace kolabrix {

// A field's help text beside or under it: wrapped at word boundaries, centred on its row, at
// least a few words wide and preferably a short line wide.
//
// Layouts ask a wrapped label for its sizes many times while they settle, and QLabel lays the
// whole text out again for each question: several times for its least size alone, once more for
// each width, and again to paint. A help text measures its words once, for its text and font,
// and wraps them for any width by adding their widths; it paints the lines it measured, so what
// it says it needs is what it draws.
class HelpText : public QLabel
{
    Q_OBJECT

public:
    HelpText(const QString &text, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A piece of the text between two places where a line may break: a word with its
    // punctuation and the blanks after it, or a part of a word that a hyphen ends.
    struct Word
    {
        qsizetype start;
        qsizetype end;      // after the blanks
        qreal width;        // its advance, without the blanks
        qreal overhang;     // what its last glyph reaches beyond, where it ends a line
        qreal spaceBefore;  // the blanks after the word before
        bool startsLine;    // the text breaks the line before it
    };
    struct Line
    {
        qsizetype start;
        qsizetype end;
    };

    // The words of the current text in the current font, measured when first needed.
    const QList<Word> &words() const;
    // The lines the words make within `textWidth`, and the widest of them.
    QList<Line> wrap(qreal textWidth, qreal *widest = nullptr) const;
    int linesHeight(qsizetype lines) const;
    QMargins textMargins() const;
    void forgetSizes() const;

    mutable QString m_measuredText;
    mutable bool m_measured = false;
    mutable QList<Word> m_words;
    mutable QSize m_sizeHint;
    mutable QSize m_minimumSizeHint;
    mutable QHash<int, int> m_heightForWidth;
};

} // namespace kolabrix
