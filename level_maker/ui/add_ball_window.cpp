#include "add_ball_window.h"

#include "accessibility.h"
#include "field_rows.h"
#include "field_text.h"
#include "guarded_read.h"
#include "images.h"
#include "joining_rule.h"
#include "keyboard.h"
#include "level_fields.h"
#include "level_lines.h"
#include "messages.h"
#include "scenario_file.h"
#include "window_placement.h"
#include "window_scroll.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

namespace kolabrix::level_maker {

// A dialog-type window: it stays in front of the main window and shares its task bar entry, and
// blocks nothing.
FrmAddBall::FrmAddBall(QPlainTextEdit *levels, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_levels(levels)
    , m_commFile2(Prompter::FileDialogStyle::Open, ballListFileFilter(),
                  QStringLiteral("Choose Ball List File"))
{
    setObjectName(QStringLiteral("FrmAddBall"));
    setWindowTitle(QStringLiteral("Add Ball"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    auto *rowsPage = new QWidget(this);
    FieldRows rows(rowsPage);
    rows.layout()->setContentsMargins(0, 0, 0, 0);
    const auto &fields = ballFields();
    TxtBX = rows.add(fields.at(0), QStringLiteral("TxtBX"));
    TxtBY = rows.add(fields.at(1), QStringLiteral("TxtBY"));
    TxtBSize = rows.add(fields.at(2), QStringLiteral("TxtBSize"));
    TxtBiv = rows.add(fields.at(3), QStringLiteral("TxtBiv"));
    TxtBhd = rows.add(fields.at(4), QStringLiteral("TxtBhd"));
    TxtType = rows.add(fields.at(5), QStringLiteral("TxtType"));

    CmdAddThis = new QPushButton(QStringLiteral("&Add This Ball"), this);
    CmdAddThis->setObjectName(QStringLiteral("CmdAddThis"));
    CmdAddBallList = new QPushButton(QStringLiteral("Add Ball &List File"), this);
    CmdAddBallList->setObjectName(QStringLiteral("CmdAddBallList"));
    Command1 = new QPushButton(QStringLiteral("&Done"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdAddThis);
    buttons->addWidget(CmdAddBallList);
    buttons->addWidget(Command1);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(scrollingContent(this));
    layout->addWidget(rowsPage);
    layout->addStretch();
    keepInView(this, buttons);

    connect(CmdAddThis, &QPushButton::clicked, this, &FrmAddBall::CmdAddThis_Click);
    connect(CmdAddBallList, &QPushButton::clicked, this, &FrmAddBall::CmdAddBallList_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    putAwayOnEscape(this, Command1);

    fitToContent(this, QSize(445, 261));
    TxtBX->setFocus();
    exposeObjectNames(this);
}

QStringList FrmAddBall::fieldTexts() const
{
    return {TxtBX->text(), TxtBY->text(), TxtBSize->text(),
            TxtBiv->text(), TxtBhd->text(), TxtType->text()};
}

void FrmAddBall::CmdAddThis_Click()
{
    if (m_levels)
        appendJoined(m_levels, ballLine(fieldTexts()));
}

void FrmAddBall::refuse(const QString &reason)
{
    prompter().message(fileNotReadMessage(reason), QString(), Prompter::Icon::None);
}

void FrmAddBall::CmdAddBallList_Click()
{
    const std::optional<QString> path = m_commFile2.choose();
    if (!path || !m_levels)
        return;
    const bool intoEmptyText = isFieldEmpty(m_levels);
    QString addition;
    {
        // The file's bytes go before the text reaches the widget, whose document is by far the
        // largest cost of a long list.
        const FileRead read = readTextFile(*path, textLimit::ballListFile);
        if (!read) {
            refuse(read.reason);
            return;
        }
        if (read.bytes->isEmpty())
            return;
        // The levels text must stay a scenario that Load reads back. An empty text's one empty
        // line is not kept: the list replaces it.
        const qsizetype used = intoEmptyText ? 0 : m_levels->document()->blockCount();
        const qsizetype room = levelsTextLineLimit() - used;
        if (countLines(*read.bytes, room + 1) > room) {
            refuse(QStringLiteral("the levels text would have more than %1 lines")
                       .arg(groupedNumber(levelsTextLineLimit())));
            return;
        }
        try {
            addition = joinedLines(*read.bytes, intoEmptyText);
        } catch (const std::bad_alloc &) {
            refuse(outOfMemoryReason());
            return;
        }
    }
    if (intoEmptyText) {
        // Into an empty text the list goes in one bulk set, as Load does, instead of being laid
        // out line by line in the shown document; setFieldText counts it as an unsaved change.
        setFieldText(m_levels, std::move(addition));
    } else {
        appendJoined(m_levels, addition);
    }
}

} // namespace kolabrix::level_maker
