#pragma once

#include "ball_type_block.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kolabrix::balltypes {

// The Add Ball Type window: one ball type's fields; "Add" hands the composed block to the main
// window, "Hide" puts the window away with its texts kept.
class FrmAddType : public QWidget
{
    Q_OBJECT

public:
    explicit FrmAddType(QWidget *parent = nullptr);

    BallTypeValues values() const;

    std::array<QRadioButton *, 2> OptComplexity{};
    std::array<QLineEdit *, simpleFieldCount> TxtSimple{};
    std::array<QLineEdit *, extendedFieldCount> TxtExtended{};
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdHide = nullptr;

Q_SIGNALS:
    void blockComposed(const QString &block);

private:
    void CmdAdd_Click();
    void OptComplexity_Click();
};

} // namespace kolabrix::balltypes
