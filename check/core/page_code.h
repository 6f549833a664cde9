#pragma once

#include "finding.h"
#include "page_parameters.h"

#include <QList>
#include <QString>

namespace kolabrix::check {

// The rule of code from outside the folder, which a launch asks about on its own.
inline constexpr QLatin1String codeOutsideRule("page-code-outside");

// A place the page's applet loads its code from that is not the game folder: an address
// ("http://host/Kolabrix.jar"), an absolute name, or a name that leads out of the folder.
struct OutsideCode
{
    QString attribute;       // "archive" or "codebase"
    QString entry;           // the name as the page gives it: the codebase, or one jar
    QString where;           // the address, or the path the name leads to
    config::PageValue value; // the attribute's value, where the page has it
};

// Every place outside the game folder that the applet of `page` takes code from; empty when its
// jars and codebase all lie in `gameFolder`. Only names are looked at; nothing is read.
QList<OutsideCode> codeFromOutside(const QString &gameFolder, const config::AppletPage &page);

// The same for the page at `pagePath`, read through the guarded read: what a program asks about
// before it runs the game, naming where the code comes from. A page that cannot be read gives
// nothing: it runs no code either.
QList<OutsideCode> pageCodeFromOutside(const QString &pagePath);

// The errors about code from outside, one per place, on the page's lines.
QList<Finding> checkPageCode(const QString &gameFolder, const config::AppletPage &page);

} // namespace kolabrix::check
