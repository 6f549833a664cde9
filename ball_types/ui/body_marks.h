#pragma once

#include "line_marks.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

namespace kolabrix::balltypes {

// The body's first line is the file's second: the header comes before it.
inline constexpr int firstBodyLine = 2;

// The live check of the ball type editor: in the body text's shown lines, a block with the wrong
// number of lines, a value the game cannot read, text outside the blocks and a ball image missing
// from the game folder of the body's file (before the first save, of the file Save offers) are
// underlined, the finding as tooltip. The folder and its sub-folders are watched, so that the
// images are judged again as their files come and go. Each shown line looks at its own block
// only, found within a block's length around it.
class BodyMarks : public QObject
{
    Q_OBJECT

public:
    BodyMarks(QPlainTextEdit *body, QObject *parent);

    // The body was opened from or saved to `path`, or will be saved there: images are looked
    // for in its game folder.
    void setDocumentPath(const QString &path);

    LineMarker *lineMarker() const { return m_lines; }

private:
    QList<LineMark> marksOf(const QTextBlock &block) const;
    void watchFolders();
    void folderChanged();

    QString m_gameFolder;
    LineMarker *m_lines;
    QFileSystemWatcher m_watcher;
    QTimer m_folderSettle;
};

} // namespace kolabrix::balltypes
