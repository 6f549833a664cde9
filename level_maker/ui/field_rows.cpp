#include "field_rows.h"

#include "help_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

// The fields' width at normal text; larger text widens them to hold their default values.
constexpr int fieldWidth = 100;

// Room for `text` in `edit`, with the field's frame and margins, and beside the icon of a mark
// on the field where `markRoom` asks for it: a line edit gives an action at its end the small
// icon size, 6 pixels and a margin of a quarter icon.
int widthFor(const QLineEdit *edit, const QString &text, FieldRows::MarkRoom markRoom)
{
    const QMargins margins = edit->textMargins();
    int width = edit->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 16;
    if (markRoom == FieldRows::MarkRoom::BesideDefaults) {
        const int icon = edit->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, edit);
        width += icon + 6 + icon / 4;
    }
    return width;
}

} // namespace

FieldRows::FieldRows(QWidget *page, MarkRoom markRoom)
    : m_page(page)
    , m_grid(new QGridLayout(page))
    , m_markRoom(markRoom)
    , m_width(fieldWidth)
{
    m_grid->setColumnStretch(2, 1);
}

QLineEdit *FieldRows::field(const FieldTexts &texts, const QString &objectName)
{
    auto *caption = new QLabel(texts.label, m_page);
    auto *edit = new QLineEdit(texts.defaultText, m_page);
    edit->setObjectName(objectName);
    edit->setAccessibleDescription(texts.help);
    caption->setBuddy(edit);
    m_grid->addWidget(caption, m_row, 0);
    return edit;
}

QLineEdit *FieldRows::add(const FieldTexts &texts, const QString &objectName)
{
    QLineEdit *edit = field(texts, objectName);
    // One width for the column, wide enough for every default value in it.
    const int wanted = widthFor(edit, texts.defaultText, m_markRoom);
    if (wanted > m_width) {
        m_width = wanted;
        for (QLineEdit *earlier : std::as_const(m_narrow))
            earlier->setFixedWidth(m_width);
    }
    edit->setFixedWidth(m_width);
    m_narrow.append(edit);
    m_grid->addWidget(edit, m_row, 1);
    m_grid->addWidget(new HelpText(texts.help, m_page), m_row, 2);
    ++m_row;
    return edit;
}

QLineEdit *FieldRows::addWide(const FieldTexts &texts, const QString &objectName)
{
    QLineEdit *edit = field(texts, objectName);
    edit->setMinimumWidth(widthFor(edit, texts.defaultText, m_markRoom));
    m_grid->addWidget(edit, m_row, 1, 1, 2);
    ++m_row;
    m_grid->addWidget(new HelpText(texts.help, m_page), m_row, 1, 1, 2);
    ++m_row;
    return edit;
}

} // namespace kolabrix::level_maker
