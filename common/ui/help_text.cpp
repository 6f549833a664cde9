#include "help_text.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace kolabrix {

namespace {

// Narrower than this, a help text would stand as a tall column of single words.
constexpr int minimumCharacters = 18;
// A longer help text wraps at about this many characters, which reads well.
constexpr int preferredCharacters = 32;

} // namespace

HelpText::HelpText(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void HelpText::forgetSizes() const
{
    m_measured = false;
    m_words.clear();
    m_sizeHint = QSize();
    m_minimumSizeHint = QSize();
    m_heightForWidth.clear();
}

// The text is shaped once and broken at every place a word wrap may break it, as on a line of no
// width: each piece is measured there without the blanks after it, which a line's end drops;
// the blanks are measured apart, once for each run of them the text has.
const QList<HelpText::Word> &HelpText::words() const
{
    if (m_measured && m_measuredText == text())
        return m_words;
    forgetSizes();
    m_measured = true;
    m_measuredText = text();
    QString shaped = m_measuredText;
    shaped.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetricsF metrics(font());
    QHash<QString, qreal> blankWidths;
    QTextLayout layout(shaped, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal blanksBefore = 0;
    bool breakBefore = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0);
        const qsizetype start = line.textStart();
        const qsizetype end = start + line.textLength();
        qsizetype wordEnd = end;
        while (wordEnd > start && shaped.at(wordEnd - 1).isSpace())
            --wordEnd;
        // A line's width takes in what its last glyph reaches beyond its advance ("f", "/"), as
        // does the width of a piece measured without blanks after it; within a line, the next
        // piece covers that.
        const qreal overhang =
            wordEnd > start ? std::max<qreal>(0, -metrics.rightBearing(shaped.at(wordEnd - 1))) : 0;
        const qreal advance = line.naturalTextWidth() - (wordEnd == end ? overhang : 0);
        m_words.append({start, end, advance, overhang, blanksBefore, breakBefore});
        const QString blanks = shaped.sliced(wordEnd, end - wordEnd);
        breakBefore = blanks.contains(QChar::LineSeparator);
        auto width = blankWidths.constFind(blanks);
        if (width == blankWidths.cend())
            width = blankWidths.insert(blanks, metrics.horizontalAdvance(blanks));
        blanksBefore = *width;
    }
    layout.endLayout();
    return m_words;
}

// Fills each line with as many words as fit, as a word wrap does; a word wider than the width
// stands on a line of its own.
QList<HelpText::Line> HelpText::wrap(qreal textWidth, qreal *widest) const
{
    QList<Line> lines;
    qreal lineWidth = 0;
    qreal widestLine = 0;
    for (const Word &word : words()) {
        if (lines.isEmpty() || word.startsLine
            || lineWidth + word.spaceBefore + word.width + word.overhang > textWidth) {
            lines.append({word.start, word.end});
            lineWidth = word.width;
        } else {
            lines.last().end = word.end;
            lineWidth += word.spaceBefore + word.width;
        }
        widestLine = std::max(widestLine, lineWidth + word.overhang);
    }
    if (widest)
        *widest = widestLine;
    return lines;
}

int HelpText::linesHeight(qsizetype lines) const
{
    const QFontMetrics metrics = fontMetrics();
    return metrics.height() + int(std::max<qsizetype>(lines - 1, 0)) * metrics.lineSpacing();
}

QMargins HelpText::textMargins() const
{
    const int around = margin();
    return contentsMargins() + QMargins(around, around, around, around);
}

QSize HelpText::sizeHint() const
{
    words();
    if (!m_sizeHint.isValid()) {
        const QMargins margins = textMargins();
        qreal widest = 0;
        wrap(fontMetrics().averageCharWidth() * preferredCharacters, &widest);
        const int width = std::max(minimumSizeHint().width(),
                                   qCeil(widest) + margins.left() + margins.right());
        m_sizeHint = QSize(width, heightForWidth(width));
    }
    return m_sizeHint;
}

QSize HelpText::minimumSizeHint() const
{
    const QList<Word> &measured = words();
    if (!m_minimumSizeHint.isValid()) {
        qreal widestWord = 0;
        for (const Word &word : measured)
            widestWord = std::max(widestWord, word.width + word.overhang);
        const QMargins margins = textMargins();
        m_minimumSizeHint =
            QSize(std::max(qCeil(widestWord), fontMetrics().averageCharWidth() * minimumCharacters)
                      + margins.left() + margins.right(),
                  linesHeight(1) + margins.top() + margins.bottom());
    }
    return m_minimumSizeHint;
}

int HelpText::heightForWidth(int width) const
{
    words();
    auto known = m_heightForWidth.constFind(width);
    if (known == m_heightForWidth.cend()) {
        const QMargins margins = textMargins();
        const qsizetype lines = wrap(width - margins.left() - margins.right()).size();
        known = m_heightForWidth.insert(width, linesHeight(lines) + margins.top() + margins.bottom());
    }
    return *known;
}

void HelpText::changeEvent(QEvent *event)
{
    // A new font or style wraps the text differently.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetSizes();
    QLabel::changeEvent(event);
}

void HelpText::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QList<Line> lines = wrap(area.width());
    const QFontMetrics metrics = fontMetrics();
    // The lines stand together, left-aligned, in the middle of the height.
    int top = area.top() + std::max(0, (area.height() - linesHeight(lines.size())) / 2);
    QPainter painter(this);
    for (const Line &line : lines) {
        const QRect lineArea(area.left(), top, area.width(), metrics.height());
        // The blanks and the break that end a line are not drawn.
        const QString lineText =
            m_measuredText.sliced(line.start, line.end - line.start).trimmed();
        style()->drawItemText(&painter, lineArea, int(Qt::AlignLeft | Qt::AlignVCenter), palette(),
                              isEnabled(), lineText, foregroundRole());
        top += metrics.lineSpacing();
    }
}

} // namespace kolabrix
