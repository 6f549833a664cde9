#pragma once

#include "line_marks.h"

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace kolabrix::balltypes {

// The body's first line is the file's second: the header comes before it.
inline constexpr int firstBodyLine = 2;

// The live check of the ball type editor: in the body text's shown lines, a block with the wrong
// number of lines, a value the game cannot read, text outside the blocks and, once the body
// belongs to a file, a ball image missing beside it are underlined, the finding as tooltip. Each
// shown line looks at its own block only, found within a block's length around it.
class BodyMarks : public QObject
{
    Q_OBJECT

public:
    BodyMarks(QPlainTextEdit *body, QObject *parent);

    // The body was opened from or saved to `path`: images are looked for in its folder.
    void setDocumentPath(const QString &path);

    LineMarker *lineMarker() const { return m_lines; }

private:
    QList<LineMark> marksOf(const QTextBlock &block) const;

    QString m_gameFolder;
    LineMarker *m_lines;
};

} // namespace kolabrix::balltypes
