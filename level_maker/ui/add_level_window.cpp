#include "add_level_window.h"

#include "accessibility.h"
#include "field_rows.h"
#include "field_text.h"
#include "images.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kolabrix::level_maker {

FrmAddLevel::FrmAddLevel(QPlainTextEdit *levels, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_levels(levels)
{
    setObjectName(QStringLiteral("FrmAddLevel"));
    setWindowTitle(QStringLiteral("Add Level"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(tabPage(generalTabFields()), QStringLiteral("General"));
    SSTab1->addTab(tabPage(ballDropTabFields()), QStringLiteral("Ball Drop Settings"));
    SSTab1->setCurrentIndex(0);

    ChkBallDrop = new QCheckBox(QStringLiteral("Use Ball Drop"), this);
    ChkBallDrop->setObjectName(QStringLiteral("ChkBallDrop"));
    CmdAddThis = new QPushButton(QStringLiteral("Add This Level"), this);
    CmdAddThis->setObjectName(QStringLiteral("CmdAddThis"));
    Command1 = new QPushButton(QStringLiteral("Done"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdAddThis);
    buttons->addWidget(Command1);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(ChkBallDrop);
    layout->addLayout(buttons);

    connect(ChkBallDrop, &QCheckBox::toggled, this, &FrmAddLevel::ChkBallDrop_Click);
    connect(CmdAddThis, &QPushButton::clicked, this, &FrmAddLevel::CmdAddThis_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);

    fitRows(this, QSize(611, 619));
    ChkBallDrop_Click();
    exposeObjectNames(this);
}

QWidget *FrmAddLevel::tabPage(const QList<int> &fields)
{
    auto *page = new QWidget;
    FieldRows rows(page);
    for (int i : fields)
        TxtArg.at(i) = rows.add(levelFields().at(i), QStringLiteral("TxtArg(%1)").arg(i));
    rows.layout()->setRowStretch(int(fields.size()), 1);
    return page;
}

QStringList FrmAddLevel::fieldTexts() const
{
    QStringList texts;
    for (const QLineEdit *field : TxtArg)
        texts.append(field->text());
    return texts;
}

void FrmAddLevel::fill(const LevelFill &fill)
{
    for (qsizetype i = 0; i < fill.fields.size(); ++i)
        TxtArg.at(i)->setText(fill.fields.at(i));
    if (!fill.useBallDrop)
        return;
    ChkBallDrop->setChecked(*fill.useBallDrop);
    ChkBallDrop_Click();
}

void FrmAddLevel::ChkBallDrop_Click()
{
    const bool enabled = ChkBallDrop->isChecked();
    for (int i : ballDropTabFields())
        TxtArg.at(i)->setEnabled(enabled);
}

void FrmAddLevel::CmdAddThis_Click()
{
    if (m_levels)
        appendJoined(m_levels, levelLine(fieldTexts(), ChkBallDrop->isChecked()));
}

} // namespace kolabrix::level_maker
