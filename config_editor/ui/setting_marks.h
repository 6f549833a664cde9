#pragma once

#include "game_settings.h"
#include "line_marks.h"

#include <QFileSystemWatcher>
#include <QObject>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace kolabrix::config {

// Shows on a setting's field, now and after every change of its text, what the game would make
// of it in the page: a value the page cannot carry whole, or no number where one is needed.
void markSettingValue(QLineEdit *edit, Setting setting);

// Underlines the lines of a list text that name a file the game will not find in the working
// directory (or an image or sound of a kind it does not play, or an unknown event code), and
// checks the lines shown again when the working directory changes or files come and go in it.
class ListMarks : public QObject
{
    Q_OBJECT

public:
    enum class List { Backgrounds, Sounds };

    ListMarks(QPlainTextEdit *list, List kind, QObject *parent);

    // The folder the names are resolved against: the working directory.
    void setFolder(const QString &folder);

    LineMarker *lineMarker() const { return m_lines; }

private:
    QList<LineMark> marksOf(const QTextBlock &block) const;

    List m_kind;
    QString m_folder;
    QFileSystemWatcher m_watcher;
    LineMarker *m_lines;
};

} // namespace kolabrix::config
