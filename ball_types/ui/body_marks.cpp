#include "body_marks.h"

#include "ball_type_block.h"
#include "ball_type_rules.h"
#include "fixes.h"
#include "game_folder.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace kolabrix::balltypes {

namespace {

// The body's first line is the file's second: the header comes before it.
constexpr int firstBodyLine = 2;

// How far up a line without a block looks for a tag line: one found there means the line is deep
// inside a block far too long, whose tag line carries that finding; none means the line stands
// before the first block. Bounded, so a keystroke never costs the whole body.
constexpr int tagSearchDepth = 2000;

bool tagLineAbove(QTextBlock block)
{
    for (int looked = 0; block.isValid() && looked < tagSearchDepth; ++looked) {
        const QString text = block.text();
        if (text == blockTag(false) || text == blockTag(true))
            return true;
        block = block.previous();
    }
    return block.isValid();
}

} // namespace

BodyMarks::BodyMarks(QPlainTextEdit *body, QObject *parent)
    : QObject(parent),
      m_lines(new LineMarker(body, [this](const QTextBlock &block) { return marksOf(block); }))
{
}

void BodyMarks::setDocumentPath(const QString &path)
{
    const QString folder = check::GameFolder::around(path).folder();
    if (folder == m_gameFolder)
        return;
    m_gameFolder = folder;
    m_lines->recheck();
}

QList<LineMark> BodyMarks::marksOf(const QTextBlock &block) const
{
    const QTextDocument *document = block.document();
    const int index = block.blockNumber();
    const int lineNumber = index + firstBodyLine;
    QList<check::Finding> findings;
    if (const std::optional<BallTypeBlockText> found = check::ballTypeBlockAt(
            index, document->blockCount(),
            [document](int line) { return document->findBlockByNumber(line).text(); },
            firstBodyLine)) {
        // The number of blocks would take a pass over the whole body; the rule over the
        // children's types waits for the checker, which reads the file whole.
        findings = check::checkBallTypeBlock(*found, check::BallTypeContext{std::nullopt, m_gameFolder});
    } else if (!block.text().isEmpty() && !tagLineAbove(block)) {
        findings = check::checkStrayText(StrayText{lineNumber, {block.text()}});
    }
    QList<LineMark> marks;
    for (const check::Finding &finding : std::as_const(findings)) {
        if (finding.line == lineNumber && finding.length > 0)
            marks.append({finding.column - 1, finding.length, check::severityAndMessage(finding),
                          check::quickFixOf(block.text(), finding)});
    }
    return marks;
}

} // namespace kolabrix::balltypes
