/*
 * Builds a tabbed form over one level line and one ball line, and reports the user's changes as
 * signals without editing a line itself. The constructor makes the pages once; showLevel and
 * showBall then refill the same fields each time a line is shown. Both raise m_showing while they
 * write, so that the handlers can tell a refill from typing and stay silent. showLevel also keeps
 * the line for mark, which checks that line and puts the findings on the line edits.
 */
#include "level_form.h"

#include "field_mark.h"
#include "field_rules.h"
#include "finding_marks.h"
#include "level_edits.h"
#include "level_lines.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kolabrix::level_maker {

namespace {

// Wraps a page so that it scrolls up and down only. The area takes ownership of the rows and takes
// no focus itself, so Tab goes straight to the fields.
QScrollArea *scrolled(QWidget *rows)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(rows);
    return area;
}

// Sets a field's text only where it differs, so the cursor of a field being typed in stays.
void showText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Three outcomes from an optional value: no value gives partly checked, otherwise the value
// decides between checked and unchecked.
Qt::CheckState checkState(QStringView text)
{
    const std::optional<bool> value = booleanValue(text);
    return !value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked;
}

} // namespace

LevelForm::LevelForm(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("FrmLevelForm"));
    setAccessibleName(QStringLiteral("Level Values"));
    addTab(levelPage(generalTabFields()), QStringLiteral("&General"));
    auto *dropPage = new QWidget;
    auto *dropLayout = new QVBoxLayout(dropPage);
    dropLayout->setContentsMargins(0, 0, 0, 0);
    ChkBallDrop = new QCheckBox(QStringLiteral("Use Ball Dr&op"), dropPage);
    ChkBallDrop->setObjectName(QStringLiteral("ChkBallDrop"));
    dropLayout->addWidget(ChkBallDrop);
    dropLayout->addWidget(levelPage(ballDropTabFields()), 1);
    addTab(dropPage, QStringLiteral("&Ball Drop Settings"));
    ballPage = ballFieldsPage();
    addTab(ballPage, QStringLiteral("Selected B&all"));
    // Clicks only: the box is also set when a line is shown.
    connect(ChkBallDrop, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_showing)
            Q_EMIT ballDropSwitched(checked);
    });
    // The empty state comes last because showLevel goes through all the fields and reads
    // ChkBallDrop, so the pages and the box must exist by then.
    showLevel(std::nullopt);
    showBall(std::nullopt);
}

// Makes one page of level fields and enters each widget in TxtArg or ChkArg under its field
// number. The other array keeps null at that number, which is how the later loops tell the two
// kinds apart. The two calls together must cover all the field numbers, or showLevel would follow
// a null pointer.
QWidget *LevelForm::levelPage(const QList<int> &fields)
{
    auto *rows = new QWidget;
    auto *form = new QFormLayout(rows);
    for (int i : fields) {
        const FieldTexts &texts = levelFields().at(i);
        if (isBooleanField(i)) {
            auto *box = new QCheckBox(texts.label, rows);
            box->setObjectName(QStringLiteral("ChkArg(%1)").arg(i));
            box->setToolTip(texts.help);
            box->setAccessibleDescription(texts.help);
            ChkArg.at(i) = box;
            form->addRow(box);
            connect(box, &QCheckBox::clicked, this, [this, i, box] {
                if (m_showing)
                    return;
                // A click on a partly checked box settles it as checked.
                const bool value = box->checkState() != Qt::Unchecked;
                // Showing a partly checked state turns on the box's tristate cycle, which then
                // stays on. A later click on an unchecked box therefore lands on partly checked,
                // and this line turns that into checked before the signal goes out.
                box->setCheckState(value ? Qt::Checked : Qt::Unchecked);
                Q_EMIT levelFieldEdited(i, booleanText(value));
            });
            continue;
        }
        auto *edit = new QLineEdit(rows);
        edit->setObjectName(QStringLiteral("TxtArg(%1)").arg(i));
        edit->setToolTip(texts.help);
        edit->setAccessibleDescription(texts.help);
        auto *caption = new QLabel(texts.label, rows);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        TxtArg.at(i) = edit;
        // textChanged also comes from setText, so without the m_showing test each refill would
        // come back as an edit by the user.
        connect(edit, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (!m_showing)
                Q_EMIT levelFieldEdited(i, text);
        });
    }
    return scrolled(rows);
}

QWidget *LevelForm::ballFieldsPage()
{
    auto *rows = new QWidget;
    auto *form = new QFormLayout(rows);
    // Object names in the order of ballFields(); the loop reads one for each ball field, so a new
    // field needs a name here too.
    static const char *const names[] = {"TxtBX", "TxtBY", "TxtBSize", "TxtBiv", "TxtBhd",
                                        "TxtType"};
    for (int i = 0; i < ballFieldCount; ++i) {
        const FieldTexts &texts = ballFields().at(i);
        auto *edit = new QLineEdit(rows);
        edit->setObjectName(QLatin1String(names[i]));
        edit->setToolTip(texts.help);
        edit->setAccessibleDescription(texts.help);
        auto *caption = new QLabel(texts.label, rows);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        TxtBall.at(i) = edit;
        connect(edit, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (!m_showing)
                Q_EMIT ballFieldEdited(i, text);
        });
    }
    return scrolled(rows);
}

void LevelForm::showLevel(const std::optional<QString> &line)
{
    m_showing = true;
    // Kept for mark, which works from this line; after an edit the new line has to be shown before
    // the marks can follow it.
    m_level = line;
    const QList<QStringView> fields = line ? splitFields(stripTag(*line)) : QList<QStringView>();
    m_levelFieldCount = int(fields.size());
    for (int i = 0; i < levelFieldCount; ++i) {
        const QString text = fields.value(i).toString();
        // A line may hold fewer values than there are fields. With 20 values, fields 20 to 25 show
        // empty text, and a check box among them is unchecked instead of partly checked, since
        // there is no text to judge.
        if (TxtArg.at(i))
            showText(TxtArg.at(i), text);
        else
            ChkArg.at(i)->setCheckState(i < m_levelFieldCount ? checkState(text) : Qt::Unchecked);
    }
    const LevelFill fill = line ? readLevelLine(*line) : LevelFill();
    // Set before enableFields, which reads the box to decide on the ball drop fields. A line that
    // does not settle the switch shows it off.
    ChkBallDrop->setChecked(fill.useBallDrop.value_or(false));
    enableFields();
    m_showing = false;
}

void LevelForm::enableFields()
{
    // As in Add Level, the ball drop values are for a level with ball drop; a value the line
    // lacks cannot be given one here.
    const bool dropping = ChkBallDrop->isChecked();
    for (int i = 0; i < levelFieldCount; ++i) {
        QWidget *field = TxtArg.at(i) ? static_cast<QWidget *>(TxtArg.at(i)) : ChkArg.at(i);
        field->setEnabled(i < m_levelFieldCount && (dropping || !isBallDropField(i)));
    }
    // The switch needs a line with the full number of values; on a shorter one it is disabled.
    ChkBallDrop->setEnabled(m_levelFieldCount >= levelFieldCount);
}

void LevelForm::showBall(const std::optional<QString> &line)
{
    m_showing = true;
    const QList<QStringView> fields = line ? splitFields(stripTag(*line)) : QList<QStringView>();
    for (int i = 0; i < ballFieldCount; ++i) {
        showText(TxtBall.at(i), fields.value(i).toString());
        TxtBall.at(i)->setEnabled(i < fields.size());
    }
    m_showing = false;
}

// Checks the kept line, padded with empty texts or cut to exactly levelFieldCount values. Check
// boxes get no marks, though their values go into the check with the others. Without a level the
// old marks are cleared.
void LevelForm::mark(const check::ScenarioContext &context)
{
    if (!m_level) {
        for (QLineEdit *edit : TxtArg) {
            if (edit)
                markField(edit, {});
        }
        return;
    }
    QStringList texts;
    for (QStringView field : splitFields(stripTag(*m_level)))
        texts.append(field.toString());
    while (texts.size() < levelFieldCount)
        texts.append(QString());
    const QList<QList<check::Finding>> findings =
        check::checkLevelFields(texts.mid(0, levelFieldCount), ChkBallDrop->isChecked(), context);
    for (int i = 0; i < levelFieldCount; ++i) {
        if (TxtArg.at(i))
            markField(TxtArg.at(i), check::marksOf(TxtArg.at(i)->text(), findings.value(i)));
    }
}

} // namespace kolabrix::level_maker
