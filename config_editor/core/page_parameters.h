#pragma once

#include "game_settings.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::config {

// The names the page's applet part is made of, for the writer and the reader alike.
namespace pageSyntax {
inline constexpr QLatin1String appletTag("applet");
inline constexpr QLatin1String parameterTag("param");
inline constexpr QLatin1String nameAttribute("name");
inline constexpr QLatin1String valueAttribute("value");
// The applet's size: settings 1 and 2 are attributes of the applet tag, not parameters.
inline constexpr QLatin1String widthAttribute("width");
inline constexpr QLatin1String heightAttribute("height");
// Where the applet's classes come from: jar files, and the folder or address they are found in.
inline constexpr QLatin1String archiveAttribute("archive");
inline constexpr QLatin1String codebaseAttribute("codebase");
} // namespace pageSyntax

// One <param> of the applet: the name the game asks for, the setting that gives its value (none
// for Author, whose value is fixed) and whether the page puts the value between double quotes.
struct AppletParameter
{
    QString name;
    std::optional<Setting> setting;
    bool quoted = false;
};

// The parameters in page order.
const QList<AppletParameter> &appletParameters();

// The parameter a setting feeds, or nothing for a setting that is no parameter (the size, the
// list texts, the working directory and the page's own name).
const AppletParameter *appletParameterOf(Setting setting);

// The fixed value of the Author parameter.
QString pageAuthor();

// A value as the game reads it out of the page.
struct PageValue
{
    QString text;          // what the game gets
    bool quoted = false;   // written between quotes (double or single)
    int line = 0;          // where the value as written starts, its opening quote included;
    int column = 0;        // both 1-based
    int length = 0;        // characters written on that line, quotes included
    // What the writer meant to belong to the value but the game leaves out, as written from the
    // value's end on the same line: the words after a blank or after a quote inside the value
    // (which the game takes for attributes without "="), or, after a ">" inside a bare value
    // that ended the tag early, that ">" and the text up to the line's last ">". Empty when the
    // value is read whole.
    QString leftOver;
};

// A <param> inside the applet tag, in page order, with its name as written. The game looks
// names up whatever their letter case.
struct PageParameter
{
    QString name;
    int line = 0;
    int column = 0; // of the tag's "<"
    std::optional<PageValue> nameValue; // where the name is written; nothing without one
    std::optional<PageValue> value; // nothing when the tag has no value attribute
};

// What the game reads of a page: the first applet tag's size attributes and the parameters up to
// its end tag. HTML comments hide what they hold.
struct AppletPage
{
    bool hasApplet = false;
    int appletLine = 0;
    int appletColumn = 0;
    std::optional<PageValue> width;
    std::optional<PageValue> height;
    // Where the applet's code comes from: its jar files (comma-separated) and the folder or
    // address they and its classes are looked up in.
    std::optional<PageValue> archive;
    std::optional<PageValue> codebase;
    QList<PageParameter> parameters;

    // Every parameter of that name, whatever its letter case, in page order.
    QList<const PageParameter *> parametersNamed(QStringView name) const;
};

// Reads the page the way an applet viewer does: attributes separated by white space, a value
// either quoted (running to the same quote, across lines if need be) or bare (running to white
// space or ">"). Lines end at CR LF, CR or LF.
AppletPage readAppletPage(QStringView page);

} // namespace kolabrix::config
