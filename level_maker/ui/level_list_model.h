#pragma once

#include "level_index.h"

#include <QAbstractListModel>
#include <QPointer>

#include <functional>

class QTextDocument;

namespace kolabrix::level_maker {

// The levels of a levels text as a list: each row a level line, showing its name, its number of
// ball lines and the icon of the gravest finding in its lines. It follows the document edit by
// edit (an edit costs its own lines, never the whole text) and looks at a level's lines only
// when its row is drawn.
class LevelListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The gravest finding's severity (MarkSeverity as a number) of line `line` of the text.
    using Gravest = LevelIndex::Gravest;

    LevelListModel(Gravest gravest, QObject *parent);

    // Follows `document` from now on, reading it whole once.
    void follow(QTextDocument *document);
    QTextDocument *document() const { return m_document; }
    // What the findings depend on besides the lines changed: every row is looked at again.
    void recheck();

    const LevelIndex &levels() const { return m_index; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void contentsChange(int position, int removed, int added);
    QString lineAt(int line) const;

    Gravest m_gravest;
    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_connection;
    mutable LevelIndex m_index;
    int m_knownBlocks = 0;
};

} // namespace kolabrix::level_maker
