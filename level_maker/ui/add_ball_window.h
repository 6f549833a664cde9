#pragma once

#include "file_choice.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kolabrix::level_maker {

// The Add Ball window: the six ball fields. "Add This Ball" appends a ball line to the main
// window's levels text; "Add Ball List File" appends the lines of a ball list file.
class FrmAddBall : public QWidget
{
    Q_OBJECT

public:
    FrmAddBall(QPlainTextEdit *levels, QWidget *parent);

    QStringList fieldTexts() const;

    QLineEdit *TxtBX;
    QLineEdit *TxtBY;
    QLineEdit *TxtBSize;
    QLineEdit *TxtBiv;
    QLineEdit *TxtBhd;
    QLineEdit *TxtType;
    QPushButton *CmdAddThis;
    QPushButton *CmdAddBallList;
    QPushButton *Command1;

public Q_SLOTS:
    void CmdAddThis_Click();
    void CmdAddBallList_Click();

private:
    QPointer<QPlainTextEdit> m_levels;
    FileChoice m_commFile2;
};

// Reports a scenario or ball list file that was not read, naming it.
void refuseLevelsFile(const QString &path, const QString &reason);

} // namespace kolabrix::level_maker
