#pragma once

#include "game_settings.h"
#include "line_marks.h"

#include <QFileSystemWatcher>
#include <QObject>

class QLineEdit;
class QPlainTextEdit;

namespace kolabrix::config {

// The working directory as the marks look for the files named in it, watched, so that they are
// judged again when it changes or files come and go in it.
class MarkedFolder : public QObject
{
    Q_OBJECT

public:
    MarkedFolder(const QString &folder, QObject *parent);

    const QString &path() const { return m_path; }
    void setPath(const QString &folder);

Q_SIGNALS:
    void changed();

private:
    QString m_path;
    QFileSystemWatcher m_watcher;
};

// Shows on a setting's field, now and after every change of its text, what the game would make
// of it in the page: a value the page cannot carry whole, or no number where one is needed; with
// `folder`, for a setting that names a file, also a file the game will not find there, judged
// again when the folder changes.
void markSettingValue(QLineEdit *edit, Setting setting, const MarkedFolder *folder = nullptr);

// The same for the name of a list file built from `list`: while the list text holds lines, a
// file of that name not there yet is a note that its build writes it, not a missing file.
void markListFileName(QLineEdit *edit, Setting setting, QPlainTextEdit *list,
                      const MarkedFolder *folder);

// Underlines the lines of a list text that name a file the game will not find in the folder (or
// an image or sound of a kind it does not play, or an unknown event code), and checks the lines
// shown again when the folder changes.
class ListMarks : public QObject
{
    Q_OBJECT

public:
    enum class List { Backgrounds, Sounds };

    ListMarks(QPlainTextEdit *list, List kind, const MarkedFolder *folder, QObject *parent);

    LineMarker *lineMarker() const { return m_lines; }

private:
    QList<LineMark> marksOf(const QTextBlock &block) const;

    List m_kind;
    const MarkedFolder *m_folder;
    LineMarker *m_lines;
};

} // namespace kolabrix::config
