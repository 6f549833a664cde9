#pragma once

#include "level_edits.h"
#include "level_picture_view.h"
#include "preview_sources.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTextDocument;

namespace kolabrix::level_maker {

class LevelForm;
class LevelListModel;

// The Level Preview window, the level editor: the levels text's levels as a list, the level
// under the cursor in the levels text as a form and as a picture drawn from the files the game
// reads, with its balls to select, drag, nudge, add and remove. The levels text stays the one
// truth: every change made here is an edit of its lines, one step of its own undo history, and
// everything here follows the text as it changes.
class FrmPreview : public QWidget
{
    Q_OBJECT

public:
    // `levels` and `typeFile` are the main window's levels text and "Type File" field;
    // `scenarioPath` gives the scenario path, whose folder is the game folder; `newBall` gives
    // the Add Ball window's six field texts, which a ball added on the picture takes.
    FrmPreview(QPlainTextEdit *levels, QLineEdit *typeFile,
               std::function<QString()> scenarioPath, std::function<QStringList()> newBall,
               QWidget *parent);

    QPushButton *CmdHelp;
    QLabel *LblHelp;
    QListView *LstLevels;
    QPushButton *CmdMoveUp;
    QPushButton *CmdMoveDown;
    LevelForm *Form;
    PreviewPicture *PicPreview;
    QLabel *LblLevel;
    QLabel *LblStatus;
    QLabel *LblNotes;
    QListWidget *LstFindings;
    QPushButton *CmdPlayLevel;
    QPushButton *CmdSavePicture;
    QPushButton *CmdHide;

    // Redraws now instead of at the next pass of the event loop.
    void refresh();
    // How many times the preview was drawn anew: at most once per pass of the event loop.
    int refreshCount() const { return m_refreshCount; }
    LevelListModel *levelList() const { return m_list; }

Q_SIGNALS:
    // "Play Level" (F5): the shown level; with `onward` (Shift+F5), from it to the last level.
    void playLevelRequested(bool onward);

public Q_SLOTS:
    void CmdSavePicture_Click();
    void CmdMoveUp_Click();
    void CmdMoveDown_Click();
    // Puts the levels text's cursor on the finding's line and column, in front.
    void LstFindings_Activated(QListWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *levelsPanel();
    QWidget *picturePanel();
    void schedule();
    void followDocument();
    void showFindings(const ShownLines &lines);
    void showLevelList(std::optional<int> level);
    void levelChosen(const QModelIndex &index);
    void putCursorOn(int line);
    QString lineText(int line) const;
    QStringList lineTexts(int first, int end) const;
    // Makes the changes as one undo step and puts the cursor on line `cursorLine`. `edited`
    // names a form field typed into: typing on in it joins the step before.
    void change(const QList<LineChange> &changes, int cursorLine,
                std::optional<int> edited = std::nullopt);
    void moveLevel(bool up);
    void ballsMoved(const QList<BallMove> &moves);
    void handleMoved(int field, int x);
    void removeBall(int line);
    void addBall(QPoint at);
    void levelFieldEdited(int field, const QString &text);
    void ballDropSwitched(bool useBallDrop);
    void ballFieldEdited(int field, const QString &text);
    void describeSelection();
    void showPointer(std::optional<QPoint> at);
    void showDrag(int line, QPoint to);
    std::optional<int> shownLevel() const;

    QPointer<QPlainTextEdit> m_levels;
    QPointer<QLineEdit> m_typeFile;
    std::function<QString()> m_scenarioPath;
    std::function<QStringList()> m_newBall;
    PreviewSources *m_sources;
    LevelListModel *m_list;
    QSplitter *m_splitter = nullptr;
    bool m_splitPlanned = false;
    QPointer<QTextDocument> m_document;
    bool m_scheduled = false;
    bool m_syncingList = false;
    int m_refreshCount = 0;
    std::optional<NumberedLine> m_shownLevel;
    std::optional<int> m_selectedBall;
    // The form field typed into last and the undo history as that edit left it.
    struct FormEdit
    {
        int line;
        int field;
        int undoSteps;
        int revision;
    };
    std::optional<FormEdit> m_lastFormEdit;
};

} // namespace kolabrix::level_maker
