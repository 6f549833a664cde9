/*
 * Builds the window in which one ball type is filled in and turns its fields into a block of text.
 * The constructor creates one line edit per entry of simpleFields() and extendedFields(), so a
 * field's index means the same here as in ballTypeBlock. A click on Add gathers the texts through
 * values(), composes the block and emits it as blockComposed; the window itself never touches the
 * body text. The Simple option is the one state that decides both which fields can be edited and
 * which kind of block comes out.
 */
#include "add_type_window.h"

#include "accessibility.h"
#include "fonts.h"
#include "images.h"
#include "keyboard.h"
#include "window_placement.h"
#include "window_scroll.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kolabrix::balltypes {

namespace {

// Field widths counted in digits: 4, 16 or 22, turned into pixels by makeField.
enum class Width { Narrow, Middle, Wide };

QLineEdit *makeField(const QString &name, const BallTypeField &field, bool fixedPitch,
                     Width width, QWidget *parent)
{
    auto *edit = new QLineEdit(field.defaultText, parent);
    edit->setObjectName(name);
    if (fixedPitch)
        edit->setFont(fixedPitchFont(12));
    const int characters = width == Width::Narrow ? 4 : width == Width::Middle ? 16 : 22;
    // Measured after the font is set, because the fixed-pitch face may have digits of another
    // width. With digits 8 pixels wide, a Wide field gets 22 * 8 + 14 = 190 pixels.
    const int digit = edit->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    edit->setFixedWidth(digit * characters + 14);
    return edit;
}

// The label to the right of its field, wrapping when long, and the field's accessible name.
QLabel *makeLabel(const QString &text, QLineEdit *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setBuddy(field);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The field keeps its fixed width and the label takes what is left over. In a row of two pairs
// both labels have the same stretch factor.
void addRow(QVBoxLayout *rows, std::initializer_list<std::pair<QLineEdit *, QLabel *>> pairs)
{
    auto *row = new QHBoxLayout;
    for (const auto &[field, label] : pairs) {
        row->addWidget(field, 0, Qt::AlignVCenter);
        row->addWidget(label, 1);
    }
    rows->addLayout(row);
}

// Gives names such as "TxtSimple(3)", with the index counted from 0 as in the arrays.
QString indexedName(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

} // namespace

// A dialog-type window: it stays in front of the main window and shares its task bar entry, and
// blocks nothing.
FrmAddType::FrmAddType(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmAddType"));
    setWindowTitle(QStringLiteral("Add Ball Type"));
    setWindowIcon(programIcon());
    // Closing the window destroys it together with the typed texts, while Hide keeps both. Whoever
    // holds a pointer to the window must allow for that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *complexity = new QButtonGroup(this);
    const QString optionCaptions[] = {QStringLiteral("&Simple"), QStringLiteral("&Extended")};
    // The two options speak as one group.
    auto *optionGroup = new QWidget(this);
    optionGroup->setAccessibleName(QStringLiteral("Complexity"));
    auto *options = new QHBoxLayout(optionGroup);
    options->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        OptComplexity[i] = new QRadioButton(optionCaptions[i], optionGroup);
        OptComplexity[i]->setObjectName(indexedName("OptComplexity", i));
        // The button's id equals its index: 0 is simple, 1 is extended.
        complexity->addButton(OptComplexity[i], i);
        options->addWidget(OptComplexity[i]);
    }
    options->addStretch();
    OptComplexity[0]->setChecked(true);

    // Fields shown in the fixed-pitch face: the value lists, not the sizes or file names.
    const bool simpleFixed[] = {true, true, false, false, false, false, false};
    // Indexed like simpleFields(): the two value lists are wide, the image prefix is of middle
    // width, and the sizes, the suffix and the factor are narrow.
    const Width simpleWidth[] = {Width::Wide,   Width::Wide,   Width::Narrow, Width::Narrow,
                                 Width::Middle, Width::Narrow, Width::Narrow};
    // Kept until the rows are laid out below, because some rows hold two fields and so cannot be
    // made inside the loop.
    std::array<QLabel *, simpleFieldCount> simpleLabels{};
    auto *simpleGroup = new QGroupBox(QStringLiteral("Simple Options"), this);
    simpleGroup->setObjectName(QStringLiteral("Frame2"));
    for (int i = 0; i < simpleFieldCount; ++i) {
        TxtSimple[i] = makeField(indexedName("TxtSimple", i), simpleFields()[i], simpleFixed[i],
                                 simpleWidth[i], simpleGroup);
        simpleLabels[i] = makeLabel(simpleFields()[i].label, TxtSimple[i], simpleGroup);
    }
    auto *simpleRows = new QVBoxLayout(simpleGroup);
    addRow(simpleRows, {{TxtSimple[0], simpleLabels[0]}});
    addRow(simpleRows, {{TxtSimple[1], simpleLabels[1]}});
    addRow(simpleRows, {{TxtSimple[2], simpleLabels[2]}, {TxtSimple[3], simpleLabels[3]}});
    addRow(simpleRows, {{TxtSimple[4], simpleLabels[4]}});
    addRow(simpleRows, {{TxtSimple[5], simpleLabels[5]}, {TxtSimple[6], simpleLabels[6]}});

    auto *extendedGroup = new QGroupBox(QStringLiteral("Extended Options"), this);
    extendedGroup->setObjectName(QStringLiteral("Frame1"));
    auto *extendedRows = new QVBoxLayout(extendedGroup);
    for (int i = 0; i < extendedFieldCount; ++i) {
        // Entry 1, the number of children, is the narrow one and the only extended field without
        // the fixed-pitch face. Entry 6 holds "true" by default and gets the middle width; the
        // rest are wide.
        const Width width = i == 1 ? Width::Narrow : i == 6 ? Width::Middle : Width::Wide;
        TxtExtended[i] = makeField(indexedName("TxtExtended", i), extendedFields()[i], i != 1,
                                   width, extendedGroup);
        addRow(extendedRows,
               {{TxtExtended[i], makeLabel(extendedFields()[i].label, TxtExtended[i],
                                           extendedGroup)}});
    }

    CmdAdd = new QPushButton(QStringLiteral("&Add"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    CmdHide = new QPushButton(QStringLiteral("&Hide"), this);
    CmdHide->setObjectName(QStringLiteral("CmdHide"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdAdd);
    buttons->addWidget(CmdHide);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(scrollingContent(this));
    layout->addWidget(optionGroup);
    layout->addWidget(simpleGroup);
    layout->addWidget(extendedGroup);
    layout->addStretch();
    keepInView(this, buttons);
    // Wrapped labels need more height where fonts are larger than the ones the size was made for.
    fitToContent(this, QSize(541, 530));

    connect(CmdAdd, &QPushButton::clicked, this, &FrmAddType::CmdAdd_Click);
    connect(CmdHide, &QPushButton::clicked, this, &QWidget::hide);
    putAwayOnEscape(this, CmdHide);
    // One connection is enough: the two options exclude each other, so the first one toggles
    // whenever the choice changes. Connecting both would run the slot twice per change.
    connect(OptComplexity[0], &QRadioButton::toggled, this, &FrmAddType::OptComplexity_Click);
    // Simple was checked before the connection existed, so no signal has reached the slot yet.
    // Without this call the extended fields would start out editable.
    OptComplexity_Click();
    TxtSimple[0]->setFocus();
    // Comes after the widgets above have been created and given their object names.
    exposeObjectNames(this);
}

BallTypeValues FrmAddType::values() const
{
    // For a simple block the extra texts stay empty, even if the disabled fields still hold
    // something; ballTypeBlock does not read them then.
    BallTypeValues values;
    values.extended = !OptComplexity[0]->isChecked();
    for (int i = 0; i < simpleFieldCount; ++i)
        values.simple[i] = TxtSimple[i]->text();
    if (values.extended) {
        for (int i = 0; i < extendedFieldCount; ++i)
            values.extra[i] = TxtExtended[i]->text();
    }
    return values;
}

void FrmAddType::CmdAdd_Click()
{
    // The texts go out as typed, with no check here, and the window stays open. A second click
    // with the same texts emits the same block again.
    Q_EMIT blockComposed(ballTypeBlock(values()));
}

// The extended fields are editable only for an extended block; their texts stay either way.
void FrmAddType::OptComplexity_Click()
{
    const bool simple = OptComplexity[0]->isChecked();
    for (QLineEdit *field : TxtExtended)
        field->setEnabled(!simple);
}

} // namespace kolabrix::balltypes
