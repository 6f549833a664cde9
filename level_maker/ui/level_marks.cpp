#include "level_marks.h"

#include "field_mark.h"
#include "fixes.h"
#include "folder_check.h"
#include "level_fields.h"
#include "level_lines.h"
#include "scenario_rules.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

// A ball line before any level line is flagged, so each checked line needs to know whether a
// level line stands above it. Looking further up than this many lines would make a keystroke in
// a long list of ball lines cost the whole list; beyond it a level line is taken to be there.
constexpr int levelLineSearchDepth = 2000;

bool levelLineAbove(QTextBlock block)
{
    block = block.previous();
    for (int looked = 0; block.isValid() && looked < levelLineSearchDepth; ++looked) {
        if (isLevelLine(block.text()))
            return true;
        block = block.previous();
    }
    return !block.isValid() ? false : true;
}

// Marks a header field with its first finding and that finding's fix.
void markHeaderField(QLineEdit *field, const QList<check::Finding> &findings)
{
    if (findings.isEmpty())
        markField(field, QString());
    else
        markField(field, check::severityAndMessage(findings.constFirst()),
                  check::quickFixOf(field->text(), findings.constFirst()));
}

} // namespace

QString levelsTextTip(QStringView line, const check::Finding &finding)
{
    const qsizetype tagEnd = line.indexOf(QLatin1Char(' '));
    const qsizetype at = std::clamp<qsizetype>(finding.column - 1, 0, line.size());
    const qsizetype covered = std::clamp<qsizetype>(finding.length, 0, line.size() - at);
    const FieldTexts *field = nullptr;
    // A finding over more than one field (a line with the wrong number of fields) names none.
    const bool oneField = !line.sliced(at, covered).contains(QLatin1Char(','));
    if (tagEnd >= 0 && at > tagEnd && oneField) {
        const int index = int(line.sliced(tagEnd + 1, at - tagEnd - 1).count(QLatin1Char(',')));
        const QStringView tag = line.first(tagEnd);
        if (tag == QLatin1String("L") && index < levelFieldCount)
            field = &levelFields()[index];
        else if (tag == QLatin1String("B") && index < ballFieldCount)
            field = &ballFields()[index];
    }
    if (!field)
        return check::severityAndMessage(finding);
    return field->label + QLatin1Char('\n') + field->help + QLatin1Char('\n')
           + check::severityAndMessage(finding);
}

LevelMarks::LevelMarks(QPlainTextEdit *levels, HeaderFields header, const QString &scenarioPath,
                       QObject *parent)
    : QObject(parent), m_levels(levels), m_header(header), m_scenarioPath(scenarioPath),
      m_lines(new LineMarker(levels, [this](const QTextBlock &block) { return marksOf(block); }))
{
    connect(m_header.typeFile, &QLineEdit::textChanged, this, &LevelMarks::scheduleFolderRead);
    connect(m_header.startingLives, &QLineEdit::textChanged, this, &LevelMarks::markHeader);
    connect(m_header.bonusLives, &QLineEdit::textChanged, this, &LevelMarks::markHeader);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LevelMarks::scheduleFolderRead);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &LevelMarks::scheduleFolderRead);
    readFolder();
}

void LevelMarks::setScenarioPath(const QString &path)
{
    m_scenarioPath = path;
    scheduleFolderRead();
}

QList<LineMark> LevelMarks::marksOf(const QTextBlock &block) const
{
    const QString line = block.text();
    QList<LineMark> marks;
    const int lineNumber = check::firstLevelsLine + block.blockNumber();
    for (const check::Finding &finding :
         check::checkScenarioLine(line, lineNumber, m_context, levelLineAbove(block))) {
        if (finding.severity == check::Severity::Note && line.isEmpty())
            continue;
        marks.append({finding.column - 1, std::max(1, finding.length),
                      levelsTextTip(line, finding), check::quickFixOf(line, finding)});
    }
    return marks;
}

void LevelMarks::scheduleFolderRead()
{
    // A burst of changes (typing a name, a program saving several files) reads the folder once.
    if (m_folderReadScheduled)
        return;
    m_folderReadScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_folderReadScheduled = false;
        readFolder();
    });
}

void LevelMarks::readFolder()
{
    m_folder.emplace(check::GameFolder::ofScenario(m_scenarioPath));
    const QString typeFile = m_header.typeFile->text();
    m_context = m_folder->scenarioContext(typeFile);
    markHeader();
    watch();
    m_lines->recheck();
}

void LevelMarks::watch()
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    // The folder itself, so that a file that appears is seen, and every file the checks read.
    QStringList paths = m_folder->filesAsked();
    paths.append(m_folder->folder());
    for (const QString &path : std::as_const(paths)) {
        if (QFileInfo::exists(path))
            m_watcher.addPath(path);
    }
}

void LevelMarks::markHeader()
{
    markHeaderField(m_header.typeFile,
                    check::checkTypeFileName(*m_folder, m_header.typeFile->text()));
    markHeaderField(m_header.startingLives,
                    check::checkStartingLives(m_header.startingLives->text()));
    markHeaderField(m_header.bonusLives, check::checkBonusLives(m_header.bonusLives->text()));
}

} // namespace kolabrix::level_maker
