#pragma once

#include "add_type_window.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kolabrix {
class AboutBox;
}

namespace kolabrix::balltypes {

// The ball type editor's main window: the body text of the ball type file and its commands.
class FrmType : public QWidget
{
    Q_OBJECT

public:
    explicit FrmType(QWidget *parent = nullptr);

    // The Add Ball Type window while it exists (shown or hidden), else null.
    FrmAddType *addTypeWindow() const { return m_addType; }
    AboutBox *about() const { return m_about; }

    QLabel *Picture1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPlainTextEdit *TxtBody = nullptr;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdAbout = nullptr;
    QPushButton *CmdExit = nullptr;

private:
    void CmdAdd_Click();
    void CmdSave_Click();
    void CmdExit_Click();
    void appendBlock(const QString &block);

    QPointer<FrmAddType> m_addType;
    AboutBox *m_about = nullptr;
};

} // namespace kolabrix::balltypes
