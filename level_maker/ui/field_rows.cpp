#include "field_rows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

constexpr int fieldWidth = 100;

QLabel *helpLabel(const QString &text, QWidget *parent)
{
    auto *help = new QLabel(text, parent);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return help;
}

} // namespace

FieldRows::FieldRows(QWidget *page)
    : m_page(page)
    , m_grid(new QGridLayout(page))
{
    m_grid->setColumnStretch(2, 1);
    m_grid->setVerticalSpacing(2);
}

QLineEdit *FieldRows::field(const FieldTexts &texts, const QString &objectName)
{
    auto *caption = new QLabel(texts.label, m_page);
    auto *edit = new QLineEdit(texts.defaultText, m_page);
    edit->setObjectName(objectName);
    caption->setBuddy(edit);
    m_grid->addWidget(caption, m_row, 0);
    return edit;
}

QLineEdit *FieldRows::add(const FieldTexts &texts, const QString &objectName)
{
    QLineEdit *edit = field(texts, objectName);
    edit->setFixedWidth(fieldWidth);
    m_grid->addWidget(edit, m_row, 1);
    m_grid->addWidget(helpLabel(texts.help, m_page), m_row, 2);
    ++m_row;
    return edit;
}

QLineEdit *FieldRows::addWide(const FieldTexts &texts, const QString &objectName)
{
    QLineEdit *edit = field(texts, objectName);
    m_grid->addWidget(edit, m_row, 1, 1, 2);
    ++m_row;
    m_grid->addWidget(helpLabel(texts.help, m_page), m_row, 1, 1, 2);
    ++m_row;
    return edit;
}

void fitRows(QWidget *window, const QSize &planned)
{
    const int needed = window->heightForWidth(planned.width());
    window->resize(planned.width(), std::max(planned.height(), needed));
}

} // namespace kolabrix::level_maker
