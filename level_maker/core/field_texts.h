#pragma once

#include <QString>

namespace kolabrix::level_maker {

// What one row of a window shows for a field: its caption, the text it starts with, and the help
// text beside it.
struct FieldTexts
{
    QString label;
    QString defaultText;
    QString help;
};

} // namespace kolabrix::level_maker
