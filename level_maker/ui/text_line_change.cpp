/*
 * Turns changes given in whole lines into character edits on a QTextDocument. applyLineChanges
 * works on a sorted copy of the list and hands each change to apply inside one edit block. Line
 * numbers are block numbers counted from 0, and apply picks the range so that a line's break comes
 * and goes with it.
 */
#include "text_line_change.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

const QChar lineBreak = QLatin1Char('\n'); // QTextCursor::insertText makes it a new block

// length() counts the block separator: a block at position 10 holding "abc" has length 4 and ends
// at 13, before its break.
int endOf(const QTextBlock &block)
{
    return block.position() + block.length() - 1;
}

void apply(QTextDocument *document, QTextCursor &cursor, const LineChange &change)
{
    const QString inserted = change.inserted.join(lineBreak);
    if (change.removed <= 0) {
        const QTextBlock at = document->findBlockByNumber(change.first);
        if (at.isValid()) {
            cursor.setPosition(at.position());
            cursor.insertText(inserted + lineBreak);
        } else {
            // A line number past the last block appends, so the break has to come before the new
            // text.
            cursor.setPosition(endOf(document->lastBlock()));
            cursor.insertText(lineBreak + inserted);
        }
        return;
    }
    const QTextBlock first = document->findBlockByNumber(change.first);
    const QTextBlock last = document->findBlockByNumber(change.first + change.removed - 1);
    // A range that reaches past the last block is dropped whole, not cut to fit.
    if (!first.isValid() || !last.isValid())
        return;
    // The last line's break stays outside the selection, so two lines can become one or three
    // without touching the line after them.
    if (!change.inserted.isEmpty()) {
        cursor.setPosition(first.position());
        cursor.setPosition(endOf(last), QTextCursor::KeepAnchor);
        cursor.insertText(inserted);
    } else if (last.next().isValid()) {
        cursor.setPosition(first.position());
        cursor.setPosition(last.next().position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else if (first.previous().isValid()) {
        // The last line has no break after it; taking the one before the range keeps an empty line
        // from staying behind.
        cursor.setPosition(endOf(first.previous()));
        cursor.setPosition(endOf(last), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
}

} // namespace

void applyLineChanges(QTextDocument *document, const QList<LineChange> &changes,
                      bool joinPrevious)
{
    if (changes.isEmpty())
        return;
    QList<LineChange> ordered = changes;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LineChange &a, const LineChange &b) { return a.first > b.first; });
    QTextCursor cursor(document);
    if (joinPrevious)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    for (const LineChange &change : std::as_const(ordered))
        apply(document, cursor, change);
    cursor.endEditBlock();
}

} // namespace kolabrix::level_maker
