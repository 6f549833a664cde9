#include "setting_marks.h"

#include "field_mark.h"
#include "fixes.h"
#include "list_rules.h"
#include "page_rules.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kolabrix::config {

namespace {

void markNow(QLineEdit *edit, Setting setting)
{
    const QList<check::Finding> findings = check::checkSettingValue(setting, edit->text());
    if (findings.isEmpty())
        markField(edit, QString());
    else
        markField(edit, check::severityAndMessage(findings.constFirst()),
                  check::quickFixOf(edit->text(), findings.constFirst()));
}

} // namespace

void markSettingValue(QLineEdit *edit, Setting setting)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, setting] { markNow(edit, setting); });
    markNow(edit, setting);
}

ListMarks::ListMarks(QPlainTextEdit *list, List kind, QObject *parent)
    : QObject(parent), m_kind(kind),
      m_lines(new LineMarker(list, [this](const QTextBlock &block) { return marksOf(block); }))
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, m_lines, &LineMarker::recheck);
}

void ListMarks::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_folder = folder;
    if (!folder.isEmpty())
        m_watcher.addPath(folder);
    m_lines->recheck();
}

QList<LineMark> ListMarks::marksOf(const QTextBlock &block) const
{
    const QString line = block.text();
    // The writers end a list text that ends in a line break with one empty line, which the game
    // does not count: that line is no mistake.
    if (line.isEmpty() && !block.next().isValid())
        return {};
    const int number = block.blockNumber() + 1;
    const QList<check::Finding> findings =
        m_kind == List::Backgrounds ? check::checkBackgroundListLine(line, number, m_folder)
                                    : check::checkSoundListLine(line, number, m_folder);
    QList<LineMark> marks;
    for (const check::Finding &finding : findings)
        marks.append({finding.column - 1, std::max(1, finding.length),
                      check::severityAndMessage(finding), check::quickFixOf(line, finding)});
    return marks;
}

} // namespace kolabrix::config
