#include "line_marks.h"

#include "accessibility.h"
#include "mark_style.h"
#include "quick_fix_edit.h"

#include <QEvent>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <array>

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

// The mark with a fix at `column` of the marks, or failing that the first with a fix; nullptr
// for none.
const LineMark *fixAt(const QList<LineMark> &marks, int column, bool anyInLine)
{
    const LineMark *first = nullptr;
    for (const LineMark &mark : marks) {
        if (mark.fix.isEmpty())
            continue;
        if (column >= mark.column && column <= mark.column + mark.length)
            return &mark;
        if (!first)
            first = &mark;
    }
    return anyInLine ? first : nullptr;
}

const QTextCharFormat &underline(MarkSeverity severity)
{
    static const std::array<QTextCharFormat, 3> formats = [] {
        std::array<QTextCharFormat, 3> result;
        for (MarkSeverity each : {MarkSeverity::Note, MarkSeverity::Warning, MarkSeverity::Error}) {
            QTextCharFormat &format = result.at(size_t(each));
            format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            format.setUnderlineColor(markColour(each));
        }
        return result;
    }();
    return formats.at(size_t(severity));
}

} // namespace

LineMarker::LineMarker(QPlainTextEdit *edit, Checker checker)
    : QObject(edit), m_edit(edit), m_viewport(edit->viewport()), m_checker(std::move(checker))
{
    connect(edit, &QPlainTextEdit::updateRequest, this, &LineMarker::schedule);
    connect(edit, &QPlainTextEdit::cursorPositionChanged, this, &LineMarker::describeCursor);
    m_viewport->installEventFilter(this);
    addQuickFixShortcut(edit, [this] { fixOrTellWhyNot(); });
    // A whole text set at once goes into the same document (setFieldText), so its edits are
    // followed from the start.
    connect(edit->document(), &QTextDocument::contentsChange, this, &LineMarker::contentsChanged);
    schedule();
}

void LineMarker::setDependents(Dependents dependents)
{
    m_dependents = std::move(dependents);
}

void LineMarker::contentsChanged(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (!m_dependents)
        return;
    const QTextDocument *document = m_edit->document();
    const QTextBlock changed = document->findBlock(position);
    const QTextBlock lastChanged = document->findBlock(position + added);
    const Lines lines = m_dependents(changed, lastChanged.isValid() ? lastChanged
                                                                    : document->lastBlock());
    // Their marks are judged again when they are next shown; the changed lines themselves have
    // a new revision already.
    for (QTextBlock block = lines.first; block.isValid(); block = block.next()) {
        if (MarksData *data = marksData(block))
            data->revision = -1;
        if (block == lines.last)
            break;
    }
    schedule();
}

bool LineMarker::fixAtCursor()
{
    const QTextCursor cursor = m_edit->textCursor();
    // Checked afresh: the fix must fit the line as it is now.
    const QList<LineMark> marks = m_checker(cursor.block());
    const LineMark *mark = fixAt(marks, cursor.positionInBlock(), true);
    if (!mark)
        return false;
    applyQuickFix(m_edit, cursor.block(), mark->fix);
    return true;
}

void LineMarker::fixOrTellWhyNot()
{
    if (fixAtCursor())
        return;
    const QTextCursor cursor = m_edit->textCursor();
    const QList<LineMark> marks = m_checker(cursor.block());
    const int column = cursor.positionInBlock();
    const LineMark *mark = marks.isEmpty() ? nullptr : &marks.constFirst();
    for (const LineMark &each : marks) {
        if (column >= each.column && column <= each.column + each.length) {
            mark = &each;
            break;
        }
    }
    tellNoFix(m_edit, m_edit->viewport()->mapToGlobal(m_edit->cursorRect().bottomLeft()),
              noFixMessage(mark));
}

bool LineMarker::showMenu(const QPoint &pos, const QPoint &globalPos)
{
    const QTextCursor at = m_edit->cursorForPosition(pos);
    const QList<LineMark> marks = m_checker(at.block());
    const LineMark *mark = fixAt(marks, at.positionInBlock(), false);
    if (!mark)
        return false;
    QMenu *menu = m_edit->createStandardContextMenu(pos);
    const QTextBlock block = at.block();
    const QuickFix fix = mark->fix;
    offerQuickFix(menu, fix, [this, block, fix] { applyQuickFix(m_edit, block, fix); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return true;
}

void LineMarker::describeCursor()
{
    if (automationMode())
        return;
    const QTextCursor cursor = m_edit->textCursor();
    const int column = cursor.positionInBlock();
    const QList<LineMark> marks = marksOf(cursor.block());
    QString described = marks.isEmpty() ? QString() : markTip(marks.constFirst());
    for (const LineMark &mark : marks) {
        if (column >= mark.column && column <= mark.column + mark.length) {
            described = markTip(mark);
            break;
        }
    }
    if (described == m_described)
        return;
    if (m_described.isEmpty())
        m_ownDescription = m_edit->accessibleDescription();
    m_described = described;
    m_edit->setAccessibleDescription(described.isEmpty() ? m_ownDescription
                                     : m_ownDescription.isEmpty()
                                         ? described
                                         : described + u'\n' + m_ownDescription);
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
    // A field on a page that is not shown has no lines on screen: it is marked when it is shown,
    // rather than laid out for lines nobody sees.
    if (!m_viewport->isVisible())
        return;
    QTextDocument *document = m_edit->document();
    const QRect shown = m_edit->viewport()->rect();
    QTextBlock block = m_edit->cursorForPosition(shown.topLeft()).block();
    const int last = m_edit->cursorForPosition(shown.bottomLeft()).block().blockNumber();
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
            ranges.append({mark.column, mark.length, underline(mark.severity)});
        data->marks = std::move(marks);
        block.layout()->setFormats(ranges);
        if (block == m_edit->textCursor().block())
            describeCursor();
        // Lays the one line out again with its new formats; its text and revision stay.
        document->markContentsDirty(block.position(), block.length());
    }
}

bool LineMarker::eventFilter(QObject *watched, QEvent *event)
{
    // Only the type is looked at first: the viewport still gets events while the field is being
    // destroyed, when the field may no longer be asked for anything.
    if (event->type() == QEvent::Show && watched == m_viewport)
        schedule();
    if (event->type() == QEvent::ContextMenu && watched == m_viewport) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        return showMenu(menu->pos(), menu->globalPos()) || QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::ToolTip || watched != m_viewport)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QTextCursor cursor = m_edit->cursorForPosition(help->pos());
    const int column = cursor.positionInBlock();
    for (const LineMark &mark : marksOf(cursor.block())) {
        if (column >= mark.column && column <= mark.column + mark.length) {
            QToolTip::showText(help->globalPos(), markTip(mark), m_edit->viewport());
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

} // namespace kolabrix
