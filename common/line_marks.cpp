#include "line_marks.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

namespace kolabrix {

namespace {

// The marks of a block and what they were worked out from: the block's text revision and the
// marker's generation (bumped when something outside the text changed).
class MarksData : public QTextBlockUserData
{
public:
    int revision = -1;
    int generation = -1;
    QList<LineMark> marks;
};

MarksData *marksData(const QTextBlock &block)
{
    return static_cast<MarksData *>(block.userData());
}

QTextCharFormat underline()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(QColor(220, 40, 40));
    return format;
}

} // namespace

LineMarker::LineMarker(QPlainTextEdit *edit, Checker checker)
    : QObject(edit), m_edit(edit), m_viewport(edit->viewport()), m_checker(std::move(checker))
{
    connect(edit, &QPlainTextEdit::updateRequest, this, &LineMarker::schedule);
    m_viewport->installEventFilter(this);
    schedule();
}

void LineMarker::recheck()
{
    ++m_generation;
    schedule();
}

QList<LineMark> LineMarker::marksOf(const QTextBlock &block)
{
    const MarksData *data = marksData(block);
    return data ? data->marks : QList<LineMark>();
}

void LineMarker::schedule()
{
    // Many repaints and edits in one pass of the event loop give one check of the shown lines.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        markShownLines();
    });
}

void LineMarker::markShownLines()
{
    QTextDocument *document = m_edit->document();
    const QRect shown = m_edit->viewport()->rect();
    QTextBlock block = m_edit->cursorForPosition(shown.topLeft()).block();
    const int last = m_edit->cursorForPosition(shown.bottomLeft()).block().blockNumber();
    static const QTextCharFormat format = underline();
    for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
        MarksData *data = marksData(block);
        if (data && data->revision == block.revision() && data->generation == m_generation)
            continue;
        QList<LineMark> marks = m_checker(block);
        if (!data) {
            data = new MarksData;
            block.setUserData(data);
        }
        data->revision = block.revision();
        data->generation = m_generation;
        if (marks == data->marks && block.layout()->formats().size() == marks.size())
            continue;
        QList<QTextLayout::FormatRange> ranges;
        for (const LineMark &mark : marks)
            ranges.append({mark.column, mark.length, format});
        data->marks = std::move(marks);
        block.layout()->setFormats(ranges);
        // Lays the one line out again with its new formats; its text and revision stay.
        document->markContentsDirty(block.position(), block.length());
    }
}

bool LineMarker::eventFilter(QObject *watched, QEvent *event)
{
    // Only the type is looked at first: the viewport still gets events while the field is being
    // destroyed, when the field may no longer be asked for anything.
    if (event->type() != QEvent::ToolTip || watched != m_viewport)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QTextCursor cursor = m_edit->cursorForPosition(help->pos());
    const int column = cursor.positionInBlock();
    for (const LineMark &mark : marksOf(cursor.block())) {
        if (column >= mark.column && column <= mark.column + mark.length) {
            QToolTip::showText(help->globalPos(), mark.tip, m_edit->viewport());
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

} // namespace kolabrix
