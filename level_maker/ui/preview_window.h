#pragma once

#include "preview_picture.h"
#include "preview_sources.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace kolabrix::level_maker {

// The Level Preview window: a sketch of the level under the cursor in the levels text, from the
// files the game reads, redrawn as the cursor moves and the text or those files change.
class FrmPreview : public QWidget
{
    Q_OBJECT

public:
    // `levels` and `typeFile` are the main window's levels text and "Type File" field;
    // `scenarioPath` gives the scenario path, whose folder is the game folder.
    FrmPreview(QPlainTextEdit *levels, QLineEdit *typeFile,
               std::function<QString()> scenarioPath, QWidget *parent);

    QLabel *LblHelp;
    PreviewPicture *PicPreview;
    QLabel *LblLevel;
    QLabel *LblNotes;
    QListWidget *LstFindings;
    QPushButton *CmdSavePicture;
    QPushButton *CmdHide;

    // Redraws now instead of at the next pass of the event loop.
    void refresh();
    // How many times the preview was drawn anew: at most once per pass of the event loop.
    int refreshCount() const { return m_refreshCount; }

public Q_SLOTS:
    void CmdSavePicture_Click();
    // Puts the levels text's cursor on the finding's line and column, in front.
    void LstFindings_Activated(QListWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void schedule();
    void showFindings(const ShownLines &lines);

    QPointer<QPlainTextEdit> m_levels;
    QPointer<QLineEdit> m_typeFile;
    std::function<QString()> m_scenarioPath;
    PreviewSources *m_sources;
    bool m_scheduled = false;
    int m_refreshCount = 0;
};

} // namespace kolabrix::level_maker
