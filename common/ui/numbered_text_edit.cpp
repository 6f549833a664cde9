/*
 * Draws line numbers and mark icons in a separate widget that lies in the left viewport margin of
 * the text field. The widget holds no state of its own: it passes painting and tooltips back to
 * the field, which reads the marks from the text blocks. Changes of the line count, the first
 * number, the reservation or the view all lead to one width calculation, and the field's margin
 * and the widget's geometry follow from it.
 */
#include "numbered_text_edit.h"

#include "line_marks.h"
#include "mark_style.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>

namespace kolabrix {

// The margin beside the text; it paints and explains what its field tells it to.
class LineNumberMargin : public QWidget
{
public:
    explicit LineNumberMargin(NumberedTextEdit *edit) : QWidget(edit), m_edit(edit) {}

    QSize sizeHint() const override { return {m_edit->marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_edit->paintMargin(event); }

    bool event(QEvent *event) override
    {
        // Tooltips are answered here because the text depends on the line under the mouse; an
        // empty one hides a tip still showing from another line.
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = m_edit->marginTip(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }

private:
    NumberedTextEdit *m_edit;
};

namespace {

constexpr int gap = 3;

// Counts decimal digits by dividing by ten: 9 gives 1, 10 gives 2, 1000 gives 4. Zero still gives
// 1.
int digitsOf(int count)
{
    int digits = 1;
    for (int rest = count; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

} // namespace

NumberedTextEdit::NumberedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), m_margin(new LineNumberMargin(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &NumberedTextEdit::fitMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, &NumberedTextEdit::updateMargin);
    // Neither signal has fired yet, so the first width is set here.
    fitMargin();
}

void NumberedTextEdit::setFirstLineNumber(int number)
{
    m_firstLineNumber = number;
    fitMargin();
    // The numbers change even where the width does not, and then fitMargin() returns without
    // repainting.
    m_margin->update();
}

int NumberedTextEdit::lineNumber(const QTextBlock &block) const
{
    return m_firstLineNumber + block.blockNumber();
}

int NumberedTextEdit::iconSize() const
{
    return fontMetrics().height();
}

void NumberedTextEdit::reserveLines(int lines)
{
    m_reservedLines = lines;
    fitMargin();
}

int NumberedTextEdit::marginWidth() const
{
    const int lines = std::max(document()->blockCount(), m_reservedLines);
    const int digits = digitsOf(m_firstLineNumber + lines - 1);
    return gap + iconSize() + gap + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits
           + gap;
}

void NumberedTextEdit::fitMargin()
{
    // Also called on every repaint request, which follows a change of font too; when nothing
    // changed it costs a comparison.
    const int width = marginWidth();
    if (width == m_shownWidth)
        return;
    // Stored before the margins change, so that a repaint request they raise ends at the
    // comparison above.
    m_shownWidth = width;
    setViewportMargins(width, 0, 0, 0);
    const QRect area = contentsRect();
    m_margin->setGeometry(QRect(area.left(), area.top(), width, area.height()));
}

// A nonzero dy means the text was scrolled by that many pixels, and the margin moves its pixels
// along; otherwise just the strip beside the repainted text is redrawn.
void NumberedTextEdit::updateMargin(const QRect &rect, int dy)
{
    fitMargin();
    if (dy)
        m_margin->scroll(0, dy);
    else
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
}

void NumberedTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The width may be unchanged while the height is not, so the geometry is set here without
    // fitMargin()'s comparison.
    m_margin->setGeometry(QRect(area.left(), area.top(), marginWidth(), area.height()));
}

// Walks down from the first visible block, adding up block heights, until it passes the bottom of
// the area to repaint. Blocks above that area are measured but not drawn.
void NumberedTextEdit::paintMargin(QPaintEvent *event)
{
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int icon = iconSize();
    const int numberLeft = gap + icon + gap;
    const int numberWidth = m_margin->width() - numberLeft - gap;
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            // One text row high, not the block's height, so a wrapped line has its number and icon
            // beside its first row.
            const int lineHeight = fontMetrics().height();
            painter.drawText(numberLeft, top, numberWidth, lineHeight, Qt::AlignRight,
                             QString::number(lineNumber(block)));
            const QList<LineMark> marks = LineMarker::marksOf(block);
            if (!marks.isEmpty())
                markIcon(gravest(marks)).paint(&painter, gap, top, icon, lineHeight);
        }
        top += height;
        block = block.next();
    }
}

QString NumberedTextEdit::marginTip(const QPoint &pos) const
{
    // The margin and the viewport start at the same height, so the margin's y serves as the
    // viewport's y.
    const QTextBlock block = cursorForPosition(QPoint(0, pos.y())).block();
    QStringList tips;
    for (const LineMark &mark : LineMarker::marksOf(block))
        tips.append(markTip(mark));
    return tips.join(u'\n');
}

} // namespace kolabrix
