/*
 * Builds the widgets of a setting's row from its settingInfo entry, so name, default, caption and
 * help share one source. The field has to exist before its caption, which takes it as buddy.
 */
#include "setting_rows.h"

#include "help_text.h"
#include "setting_marks.h"

#include <QLabel>
#include <QLineEdit>

namespace kolabrix::config {

QLineEdit *makeSettingField(Setting setting, QWidget *parent, const MarkedFolder *folder)
{
    const SettingInfo &info = settingInfo(setting);
    auto *field = new QLineEdit(info.defaultText, parent);
    field->setObjectName(info.control);
    field->setAccessibleDescription(info.help);
    // Comes after the default text is in, so the first judgement already covers that default.
    markSettingValue(field, setting, folder);
    return field;
}

QLabel *makeCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setBuddy(buddy);
    return caption;
}

QLabel *makeSettingCaption(Setting setting, QWidget *buddy, QWidget *parent)
{
    return makeCaption(settingInfo(setting).caption, buddy, parent);
}

QLabel *makeHelpText(const QString &text, QWidget *parent)
{
    return new HelpText(text, parent);
}

QLabel *makeSettingHelp(Setting setting, QWidget *parent)
{
    return makeHelpText(settingInfo(setting).help, parent);
}

} // namespace kolabrix::config
