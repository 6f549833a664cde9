#pragma once

#include "field_texts.h"

#include <QList>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace kolabrix::level_maker {

// A column of rows, each holding a caption, its field and the field's help text, on `page`.
// The caption is the field's buddy, so screen readers speak it as the field's name, and the help
// text is the field's description.
class FieldRows
{
public:
    // Whether a field's default value stays whole beside the icon of a mark: for fields whose
    // default is marked in a fresh game folder (a ball type file not made yet).
    enum class MarkRoom { None, BesideDefaults };

    explicit FieldRows(QWidget *page, MarkRoom markRoom = MarkRoom::None);

    // The help text stands beside the field.
    QLineEdit *add(const FieldTexts &texts, const QString &objectName);
    // The field takes the width of field and help together, and its help text goes under it.
    QLineEdit *addWide(const FieldTexts &texts, const QString &objectName);

    QGridLayout *layout() const { return m_grid; }

private:
    QLineEdit *field(const FieldTexts &texts, const QString &objectName);

    QWidget *m_page;
    QGridLayout *m_grid;
    MarkRoom m_markRoom;
    int m_row = 0;
    int m_width;
    QList<QLineEdit *> m_narrow;
};

} // namespace kolabrix::level_maker
