#pragma once

#include "game_folder.h"
#include "line_marks.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace kolabrix::level_maker {

class FrmAddBall;
class FrmAddLevel;

// The live check of the level maker: underlines in the levels text under each field a rule
// flags, with the field's label, help text and the finding as tooltip, and the finding's icon in
// each header field with a finding and in each field of the Add Level and Add Ball windows. The
// rules that look at other files (the background list, the ball type file) read them from the
// game folder of the scenario path, and check again when one of them changes on disk. Nothing is
// ever refused or changed: the marks only show.
class LevelMarks : public QObject
{
    Q_OBJECT

public:
    struct HeaderFields
    {
        QLineEdit *typeFile;
        QLineEdit *startingLives;
        QLineEdit *bonusLives;
    };

    LevelMarks(QPlainTextEdit *levels, HeaderFields header, const QString &scenarioPath,
               QObject *parent);

    // Choose File picked another scenario path: the folder the other files come from may differ.
    void setScenarioPath(const QString &path);

    LineMarker *lineMarker() const { return m_lines; }

    // Marks each field of the window with the findings about its text in the line it makes, now
    // and on every change of the fields (and of "Use Ball Drop"), while the window lives.
    void markLevelFields(FrmAddLevel *window);
    void markBallFields(FrmAddBall *window);

private:
    // The fields of a window, and the rules over them: each field's findings, by field.
    struct FieldGroup
    {
        QPointer<QWidget> window;
        QList<QLineEdit *> fields;
        std::function<QList<QList<check::Finding>>(const check::ScenarioContext &)> check;
    };

    QList<LineMark> marksOf(const QTextBlock &block) const;
    void markFields(const FieldGroup &group);
    void markGroup(const FieldGroup &group) const;
    void scheduleFolderRead();
    void readFolder();
    void markHeader();
    void watch();

    QPlainTextEdit *m_levels;
    HeaderFields m_header;
    QString m_scenarioPath;
    std::optional<check::GameFolder> m_folder;
    check::ScenarioContext m_context;
    QFileSystemWatcher m_watcher;
    LineMarker *m_lines;
    QList<FieldGroup> m_fieldGroups;
    bool m_folderReadScheduled = false;
};

// The tooltip of a finding in the levels text: the label and help text of the field it flags
// (when it flags one of a level or ball line's fields) and the finding.
QString levelsTextTip(QStringView line, const check::Finding &finding);

} // namespace kolabrix::level_maker
