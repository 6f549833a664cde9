#pragma once

#include "finding.h"
#include "game_settings.h"
#include "page_parameters.h"

#include <QList>
#include <QStringView>

namespace kolabrix::check {

// The rules over one value as the page carries it: whether the game reads it whole, and whether
// it is a number where the game needs one. `name` is a parameter's name (whatever its letter
// case) or the applet's "width" or "height"; `quoted` says whether the page puts the value
// between double quotes. Findings are on line 1, columns within the value.
QList<Finding> checkPageValue(const QString &name, QStringView value, bool quoted);

// The same for a setting's text as the config editor would write it into the page; no findings
// for a setting that the page does not carry.
QList<Finding> checkSettingValue(config::Setting setting, QStringView value);

// The rules over a page as the game reads it: the applet tag and its size, each parameter there
// once, each value read whole and of its kind. The findings' `file` stays empty.
QList<Finding> checkAppletPage(const config::AppletPage &page);

} // namespace kolabrix::check
