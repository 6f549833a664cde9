#include "level_marks.h"

#include "add_ball_window.h"
#include "add_level_window.h"
#include "field_mark.h"
#include "field_rules.h"
#include "finding_marks.h"
#include "folder_check.h"
#include "level_fields.h"
#include "level_lines.h"
#include "scenario_rules.h"

#include <QCheckBox>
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

// The lines whose marks read the changed ones: the ball lines below them, up to the next level
// line, ask whether a level line stands above them.
LineMarker::Lines ballLinesBelow(const QTextBlock &first, const QTextBlock &last)
{
    QTextBlock bottom = last;
    for (int looked = 0; looked < levelLineSearchDepth && bottom.next().isValid()
                         && !isLevelLine(bottom.next().text());
         ++looked)
        bottom = bottom.next();
    return {first, bottom};
}

// Marks a field with its findings.
void markFieldWith(QLineEdit *field, const QList<check::Finding> &findings)
{
    markField(field, check::marksOf(field->text(), findings));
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
    m_lines->setDependents(ballLinesBelow);
    readFolder();
}

void LevelMarks::markLevelFields(FrmAddLevel *window)
{
    const QList<QLineEdit *> fields(window->TxtArg.begin(), window->TxtArg.end());
    const FieldGroup group{window, fields, [window](const check::ScenarioContext &context) {
                               return check::checkLevelFields(window->fieldTexts(),
                                                              window->ChkBallDrop->isChecked(),
                                                              context);
                           }};
    connect(window->ChkBallDrop, &QCheckBox::toggled, window, [this, group] { markGroup(group); });
    markFields(group);
}

void LevelMarks::markBallFields(FrmAddBall *window)
{
    markFields({window,
                {window->TxtBX, window->TxtBY, window->TxtBSize, window->TxtBiv, window->TxtBhd,
                 window->TxtType},
                [window](const check::ScenarioContext &context) {
                    return check::checkBallFields(window->fieldTexts(), context);
                }});
}

void LevelMarks::markFields(const FieldGroup &group)
{
    // A level line is a few dozen characters: every field is judged again on every change.
    for (QLineEdit *field : group.fields)
        connect(field, &QLineEdit::textChanged, group.window, [this, group] { markGroup(group); });
    m_fieldGroups.append(group);
    markGroup(group);
}

void LevelMarks::markGroup(const FieldGroup &group) const
{
    const QList<QList<check::Finding>> findings = group.check(m_context);
    for (qsizetype i = 0; i < group.fields.size(); ++i)
        markFieldWith(group.fields.at(i), findings.value(i));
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
        LineMark mark = check::markOf(line, finding);
        mark.tip = levelsTextTip(line, finding);
        marks.append(std::move(mark));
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
    m_fieldGroups.removeIf([](const FieldGroup &group) { return !group.window; });
    for (const FieldGroup &group : std::as_const(m_fieldGroups))
        markGroup(group);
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
    markFieldWith(m_header.typeFile,
                  check::checkTypeFileName(*m_folder, m_header.typeFile->text()));
    markFieldWith(m_header.startingLives,
                  check::checkStartingLives(m_header.startingLives->text()));
    markFieldWith(m_header.bonusLives, check::checkBonusLives(m_header.bonusLives->text()));
}

} // namespace kolabrix::level_maker
