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

namespace kolabrix::level_maker {

namespace {

// Adds the lines of the ball list read from `path` to the levels text; a list the text has no
// room for is reported and changes nothing.
void addBallList(QPlainTextEdit *levels, const QString &path, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const bool intoEmptyText = isFieldEmpty(levels);
    BallListAddition addition =
        ballListAddition(bytes, levels->document()->blockCount(), intoEmptyText);
    if (!addition.text) {
        refuseLevelsFile(path, addition.reason);
        return;
    }
    if (intoEmptyText) {
        // Into an empty text the list goes in one bulk set, as Load does, instead of being laid
        // out line by line in the shown document; setFieldText counts it as an unsaved change.
        setFieldText(levels, std::move(*addition.text));
    } else {
        appendJoined(levels, *addition.text);
    }
}

} // namespace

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

void FrmAddBall::CmdAddBallList_Click()
{
    const std::optional<QString> path = m_commFile2.choose();
    if (!path || !m_levels)
        return;
    // The file's bytes go before the text reaches the widget, whose document is by far the
    // largest cost of a long list.
    const FileRead read = readTextFile(*path, textLimit::ballListFile);
    if (!read) {
        refuseLevelsFile(*path, read.reason);
        return;
    }
    addBallList(m_levels, *path, *read.bytes);
}

void refuseLevelsFile(const QString &path, const QString &reason)
{
    prompter().message(fileNotReadMessage(path, reason), QString(), Prompter::Icon::None);
}

} // namespace kolabrix::level_maker
