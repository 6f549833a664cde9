#pragma once

#include "game_settings.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace kolabrix::config {

class MarkedFolder;

// The pieces of a setting's row: the field with its default text and system name (its help text
// is what screen readers speak as its description), its caption (the field's buddy, so screen
// readers speak it as the field's name) and its wrapped help text. A field made with `folder`
// also shows a file it names that is not in that folder.
QLineEdit *makeSettingField(Setting setting, QWidget *parent,
                            const MarkedFolder *folder = nullptr);
QLabel *makeCaption(const QString &text, QWidget *buddy, QWidget *parent);
QLabel *makeSettingCaption(Setting setting, QWidget *buddy, QWidget *parent);
QLabel *makeHelpText(const QString &text, QWidget *parent);
QLabel *makeSettingHelp(Setting setting, QWidget *parent);

} // namespace kolabrix::config
