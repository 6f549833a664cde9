#include "body_marks.h"

#include "ball_type_block.h"
#include "ball_type_rules.h"
#include "finding_marks.h"
#include "game_folder.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace kolabrix::balltypes {

namespace {

// How far up a line without a block looks for a tag line: one found there means the line is deep
// inside a block far too long, whose tag line carries that finding; none means the line stands
// before the first block. Bounded, so a keystroke never costs the whole body.
constexpr int tagSearchDepth = 2000;

// Images stand in the game folder or in folders of it ("images/balls/Ball-0-1.gif"): folders
// this deep are watched, and no more of them than the next number, so that a game folder that is
// a home folder costs no walk through all it holds.
constexpr int watchedDepth = 2;
constexpr int watchedFolders = 64;

bool isTagLine(const QTextBlock &block)
{
    const QString text = block.text();
    return text == blockTag(false) || text == blockTag(true);
}

bool tagLineAbove(QTextBlock block)
{
    for (int looked = 0; block.isValid() && looked < tagSearchDepth; ++looked) {
        if (isTagLine(block))
            return true;
        block = block.previous();
    }
    return block.isValid();
}

// The lines whose marks read the changed ones: those of the block around them, from its tag line
// to the line before the next tag line, as far as ballTypeBlockAt looks from a line.
LineMarker::Lines blockAround(const QTextBlock &first, const QTextBlock &last)
{
    const int reach = 2 * check::blockLineCount(true);
    QTextBlock top = first;
    for (int looked = 0; looked < reach && !isTagLine(top) && top.previous().isValid(); ++looked)
        top = top.previous();
    QTextBlock bottom = last;
    for (int looked = 0; looked < reach && bottom.next().isValid() && !isTagLine(bottom.next());
         ++looked)
        bottom = bottom.next();
    return {top, bottom};
}

} // namespace

BodyMarks::BodyMarks(QPlainTextEdit *body, QObject *parent)
    : QObject(parent),
      m_lines(new LineMarker(body, [this](const QTextBlock &block) { return marksOf(block); }))
{
    // A block's line count is judged on its tag line: a line typed below it changes that mark.
    m_lines->setDependents(blockAround);
    // A burst of changes in the folders (a save of this file, images copied in) is judged once,
    // a moment after it ends, and not while the save that caused it is still under way.
    m_folderSettle.setSingleShot(true);
    m_folderSettle.setInterval(250);
    connect(&m_folderSettle, &QTimer::timeout, this, &BodyMarks::folderChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_folderSettle,
            qOverload<>(&QTimer::start));
}

void BodyMarks::setDocumentPath(const QString &path)
{
    const QString folder = check::GameFolder::around(path).folder();
    if (folder == m_gameFolder)
        return;
    m_gameFolder = folder;
    watchFolders();
    m_lines->recheck();
}

void BodyMarks::watchFolders()
{
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (m_gameFolder.isEmpty())
        return;
    QStringList folders{m_gameFolder};
    qsizetype levelStart = 0;
    for (int depth = 0; depth < watchedDepth; ++depth) {
        const qsizetype levelEnd = folders.size();
        for (qsizetype i = levelStart; i < levelEnd && folders.size() < watchedFolders; ++i) {
            QDirIterator subFolders(folders.at(i), QDir::Dirs | QDir::NoDotAndDotDot);
            while (subFolders.hasNext() && folders.size() < watchedFolders)
                folders.append(subFolders.next());
        }
        levelStart = levelEnd;
    }
    m_watcher.addPaths(folders);
}

void BodyMarks::folderChanged()
{
    // A folder made or removed is watched or let go.
    watchFolders();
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
            marks.append(check::markOf(block.text(), finding));
    }
    return marks;
}

} // namespace kolabrix::balltypes
