/*
 * Judges setting values and list lines by the check functions and shows the findings as marks. A
 * text change in a field, a change of the folder and the first or last line of a list text lead to
 * markNow, which judges the field's current text afresh. List lines take another path: LineMarker
 * calls back into ListMarks::marksOf for a block. MarkedFolder is shared by both paths and must
 * outlive the fields and markers that hold its pointer.
 */
#include "setting_marks.h"

#include "field_mark.h"
#include "field_text.h"
#include "finding_marks.h"
#include "folder_check.h"
#include "list_rules.h"
#include "page_rules.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kolabrix::config {

namespace {

// The list text a list file's name field is built from, where it has one.
const char *const listTextName = "kolabrix_list_text";

// A field without the property gives a null list here and counts as having no lines.
bool listHasLines(const QLineEdit *edit)
{
    const auto *list = qobject_cast<const QPlainTextEdit *>(
        edit->property(listTextName).value<QObject *>());
    return list && !isFieldEmpty(list);
}

void markNow(QLineEdit *edit, Setting setting, const MarkedFolder *folder)
{
    QList<check::Finding> findings = check::checkSettingValue(setting, edit->text());
    if (folder && !folder->path().isEmpty())
        findings += check::checkListFileName(folder->path(), setting, edit->text(),
                                             listHasLines(edit));
    markField(edit, check::marksOf(edit->text(), findings));
}

} // namespace

MarkedFolder::MarkedFolder(const QString &folder, QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &MarkedFolder::changed);
    setPath(folder);
}

void MarkedFolder::setPath(const QString &folder)
{
    // An empty folder given to the constructor equals the initial m_path, so nothing is watched or
    // signalled.
    if (folder == m_path)
        return;
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_path = folder;
    if (!folder.isEmpty())
        m_watcher.addPath(folder);
    // Comes after the path and the watch are set, because the connected slots read path() at once.
    Q_EMIT changed();
}

void markSettingValue(QLineEdit *edit, Setting setting, const MarkedFolder *folder)
{
    // With the field as context the connection ends with it, so the captured pointer does not
    // dangle.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, setting, folder] { markNow(edit, setting, folder); });
    if (folder)
        QObject::connect(folder, &MarkedFolder::changed, edit,
                         [edit, setting, folder] { markNow(edit, setting, folder); });
    markNow(edit, setting, folder);
}

void markListFileName(QLineEdit *edit, Setting setting, QPlainTextEdit *list,
                      const MarkedFolder *folder)
{
    // Must be set before the lambda below is made, since hadLines starts from listHasLines, which
    // reads this property.
    edit->setProperty(listTextName, QVariant::fromValue<QObject *>(list));
    // Judged again when the list text gets its first line or loses its last, not on every key.
    QObject::connect(list, &QPlainTextEdit::textChanged, edit,
                     [edit, setting, folder, hadLines = listHasLines(edit)]() mutable {
                         if (listHasLines(edit) == hadLines)
                             return;
                         hadLines = !hadLines;
                         markNow(edit, setting, folder);
                     });
    markNow(edit, setting, folder);
}

ListMarks::ListMarks(QPlainTextEdit *list, List kind, const MarkedFolder *folder, QObject *parent)
    : QObject(parent), m_kind(kind), m_folder(folder),
      m_lines(new LineMarker(list, [this](const QTextBlock &block) { return marksOf(block); }))
{
    connect(folder, &MarkedFolder::changed, m_lines, &LineMarker::recheck);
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
        m_kind == List::Backgrounds ? check::checkBackgroundListLine(line, number, m_folder->path())
                                    : check::checkSoundListLine(line, number, m_folder->path());
    return check::marksOf(line, findings);
}

} // namespace kolabrix::config
