#include "add_level_window.h"

#include "accessibility.h"
#include "field_rows.h"
#include "field_text.h"
#include "images.h"
#include "keyboard.h"
#include "window_placement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

// A tab's rows, scrolling where the screen has too little height for them (with larger text the
// general tab alone is taller than many screens). It asks for the height of all its rows at the
// width they are planned to get, so the window shows them all where the screen has room, and for
// their least width with a scroll bar beside them, so that only height can run short.
class ScrolledRows : public QScrollArea
{
public:
    explicit ScrolledRows(QWidget *rows)
    {
        setFrameShape(QFrame::NoFrame);
        // Tab goes from row to row; the area scrolls to show the field that has the focus.
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(rows);
    }

    // The rows get `extra` pixels more than their least width.
    void planWidth(int extra)
    {
        m_extra = extra;
        updateGeometry();
    }

    QSize minimumSizeHint() const override
    {
        return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(),
                QScrollArea::minimumSizeHint().height()};
    }

    QSize sizeHint() const override
    {
        const int rowsWidth = std::max(widget()->sizeHint().width(),
                                       widget()->minimumSizeHint().width() + m_extra);
        return {rowsWidth + verticalScrollBar()->sizeHint().width(),
                widget()->heightForWidth(rowsWidth)};
    }

private:
    int m_extra = 0;
};

} // namespace

// A dialog-type window: it stays in front of the main window and shares its task bar entry, and
// blocks nothing.
FrmAddLevel::FrmAddLevel(QPlainTextEdit *levels, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_levels(levels)
{
    setObjectName(QStringLiteral("FrmAddLevel"));
    setWindowTitle(QStringLiteral("Add Level"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setAccessibleName(QStringLiteral("Level Settings"));
    SSTab1->addTab(tabPage(generalTabFields()), QStringLiteral("&General"));
    SSTab1->addTab(tabPage(ballDropTabFields()), QStringLiteral("&Ball Drop Settings"));
    SSTab1->setCurrentIndex(0);

    ChkBallDrop = new QCheckBox(QStringLiteral("&Use Ball Drop"), this);
    ChkBallDrop->setObjectName(QStringLiteral("ChkBallDrop"));
    CmdAddThis = new QPushButton(QStringLiteral("&Add This Level"), this);
    CmdAddThis->setObjectName(QStringLiteral("CmdAddThis"));
    Command1 = new QPushButton(QStringLiteral("&Done"), this);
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
    putAwayOnEscape(this, Command1);

    // Sized twice: the rows need less height once the width beyond the window's least is theirs.
    fitToContent(this, QSize(611, 619));
    const int extra = width() - layout->totalMinimumSize().width();
    for (int i = 0; i < SSTab1->count(); ++i)
        static_cast<ScrolledRows *>(SSTab1->widget(i))->planWidth(extra);
    SSTab1->updateGeometry();
    fitToContent(this, QSize(611, 619));
    fitScreenHeight(this);
    ChkBallDrop_Click();
    TxtArg.at(generalTabFields().constFirst())->setFocus();
    exposeObjectNames(this);
}

QWidget *FrmAddLevel::tabPage(const QList<int> &fields)
{
    auto *rowsPage = new QWidget;
    FieldRows rows(rowsPage);
    for (int i : fields)
        TxtArg.at(i) = rows.add(levelFields().at(i), QStringLiteral("TxtArg(%1)").arg(i));
    rows.layout()->setRowStretch(int(fields.size()), 1);
    return new ScrolledRows(rowsPage);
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
