/*
 * Presents the levels of a text document as list rows and keeps them in step with its edits.
 * follow indexes the whole document once and connects contentsChange, which afterwards hands the
 * index just the replaced lines. data asks the index for a row's summary when a view wants it,
 * reading lines through lineAt. m_knownBlocks holds the block count after the last change and is
 * what turns the next change into a count of old lines.
 */
#include "level_list_model.h"

#include "level_preview.h"
#include "mark_style.h"

#include <QTextBlock>
#include <QTextDocument>

namespace kolabrix::level_maker {

LevelListModel::LevelListModel(Gravest gravest, QObject *parent)
    : QAbstractListModel(parent)
    , m_gravest(std::move(gravest))
{
}

void LevelListModel::follow(QTextDocument *document)
{
    beginResetModel();
    // Dropped first, so that edits of the previous document no longer reach the new index.
    disconnect(m_connection);
    m_document = document;
    m_index = LevelIndex();
    if (document) {
        m_knownBlocks = document->blockCount();
        // Block by block from the first: one pass, as the text was just set whole.
        QTextBlock block = document->begin();
        int at = 0;
        m_index.rebuild(m_knownBlocks, [&](int line) {
            while (at < line && block.isValid()) {
                block = block.next();
                ++at;
            }
            return block.text();
        });
        m_connection = connect(document, &QTextDocument::contentsChange, this,
                               &LevelListModel::contentsChange);
    }
    endResetModel();
}

void LevelListModel::recheck()
{
    m_index.forgetSummaries();
    // With no rows, rowCount() - 1 would be -1 and name no valid index.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

QString LevelListModel::lineAt(int line) const
{
    return m_document ? m_document->findBlockByNumber(line).text() : QString();
}

void LevelListModel::contentsChange(int position, int, int added)
{
    const int blocks = m_document->blockCount();
    const int first = m_document->findBlock(position).blockNumber();
    // A change that reaches the end of the text names a position past its last block.
    const QTextBlock lastChanged = m_document->findBlock(position + added);
    const int last = lastChanged.isValid() ? lastChanged.blockNumber() : blocks - 1;
    const int newCount = std::max(first, last) - first + 1;
    const int oldCount = newCount - (blocks - m_knownBlocks);
    m_knownBlocks = blocks;
    const int levelsBefore = m_index.levelCount();
    QTextBlock block = m_document->findBlockByNumber(first);
    int at = first;
    m_index.linesReplaced(first, oldCount, newCount, [&](int line) {
        while (at < line && block.isValid()) {
            block = block.next();
            ++at;
        }
        return block.text();
    });
    if (m_index.lineCount() != blocks) {
        // An edit the document reported in a way the count does not follow: read it again.
        follow(m_document);
        return;
    }
    if (m_index.levelCount() != levelsBefore) {
        // Rows of one height: the list lays out again without looking at any row.
        beginResetModel();
        endResetModel();
    } else if (levelsBefore > 0) {
        // The same number of levels can still mean changed names, ball counts or findings, so the
        // rows are announced as one range.
        Q_EMIT dataChanged(index(0), index(levelsBefore - 1));
    }
}

int LevelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_index.levelCount();
}

QVariant LevelListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_index.levelCount() || !m_document)
        return {};
    // Other roles leave before the summary is fetched, so asking for a font or a colour reads no
    // lines.
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::ToolTipRole
        && role != Qt::AccessibleTextRole)
        return {};
    const LevelSummary &summary =
        m_index.summary(index.row(), [this](int line) { return lineAt(line); }, m_gravest,
                        maxFollowingLines + 1);
    // Gives "1 ball" or "3 balls"; a summary that was cut gets a plus and the plural, as in "1+
    // balls".
    const QString balls = QStringLiteral("%1%2 ball%3")
                              .arg(summary.balls)
                              .arg(summary.cut ? QStringLiteral("+") : QString())
                              .arg(summary.balls == 1 && !summary.cut ? "" : "s");
    switch (role) {
    case Qt::DecorationRole:
        return summary.gravest ? QVariant(markIcon(MarkSeverity(*summary.gravest))) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: {
        // Indexed by the severity number, so the order must stay that of MarkSeverity.
        static const char *const severities[] = {"a note", "a warning", "an error"};
        return QStringLiteral("%1, %2%3")
            .arg(summary.name, balls,
                 summary.gravest ? QStringLiteral(", ") + QLatin1String(severities[*summary.gravest])
                                 : QString());
    }
    default:
        return QStringLiteral("%1 (%2)").arg(summary.name, balls);
    }
}

} // namespace kolabrix::level_maker
