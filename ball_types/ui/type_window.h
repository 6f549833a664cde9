#pragma once

#include "add_type_window.h"
#include "work_snapshot.h"

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kolabrix {
class AboutBox;
struct AboutTexts;
class WorkKeeper;
}

namespace kolabrix::balltypes {

class BodyMarks;

// The ball type editor's main window: the body text of the ball type file and its commands.
class FrmType : public QWidget
{
    Q_OBJECT

public:
    explicit FrmType(QWidget *parent = nullptr);

    // What the About window shows; --version shows its version too.
    static AboutTexts aboutTexts();

    // The Add Ball Type window while it exists (shown or hidden), else null.
    FrmAddType *addTypeWindow() const { return m_addType; }
    AboutBox *about() const { return m_about; }
    // Reads the ball type file at `path` into the body, as "Open" does once a file is chosen.
    void openFile(const QString &path);
    // Keeps the unsaved work safe from a crash; started by the program, not by the window.
    WorkKeeper *workKeeper() const { return m_keeper; }
    const QString &documentPath() const { return m_documentPath; }

    QLabel *Picture1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPlainTextEdit *TxtBody = nullptr;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdOpen = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdAbout = nullptr;
    QPushButton *CmdExit = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CmdAdd_Click();
    void CmdOpen_Click();
    void CmdSave_Click();
    // Ctrl+S: saves to the file opened or last saved, or asks where while there is none.
    void saveInPlace();
    void saveTo(const QString &path);
    // The file the body belongs to, named in the title.
    void setDocumentPath(const QString &path);
    void CmdExit_Click();
    void appendBlock(const QString &block);
    // The body as it is now counts as saved: the title's marker goes, until the next edit.
    void markSaved();
    bool hasUnsavedChanges() const;
    // The unsaved work as the recovery snapshot keeps it, and back.
    void keepWorkSafe();
    WorkFields work() const;
    void restoreWork(const WorkFields &work);

    QPointer<FrmAddType> m_addType;
    AboutBox *m_about = nullptr;
    // The file last opened or saved: the next save dialog starts with it.
    QString m_documentPath;
    BodyMarks *m_marks;
    WorkKeeper *m_keeper = nullptr;
};

} // namespace kolabrix::balltypes
