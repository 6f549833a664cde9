#pragma once

#include "level_fields.h"
#include "level_lines.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kolabrix::level_maker {

// The Add Level window: the 26 level fields on two tabs and the "Use Ball Drop" switch. Its
// "Add This Level" appends a level line to the main window's levels text.
class FrmAddLevel : public QWidget
{
    Q_OBJECT

public:
    FrmAddLevel(QPlainTextEdit *levels, QWidget *parent);

    QStringList fieldTexts() const;
    // Puts a level line's values back into the fields, and settles the check box when the line
    // does; the ball-drop switch runs afterwards.
    void fill(const LevelFill &fill);

    QTabWidget *SSTab1;
    std::array<QLineEdit *, levelFieldCount> TxtArg{};
    QCheckBox *ChkBallDrop;
    QPushButton *CmdAddThis;
    QPushButton *Command1;

public Q_SLOTS:
    // Only with ball drop on can the ball-drop fields be edited; their texts stay either way.
    void ChkBallDrop_Click();
    void CmdAddThis_Click();

private:
    QWidget *tabPage(const QList<int> &fields);

    QPointer<QPlainTextEdit> m_levels;
};

} // namespace kolabrix::level_maker
