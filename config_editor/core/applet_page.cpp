/*
 * Builds the whole HTML page in memory and returns it as bytes; writing them to disk is left to
 * the caller. composePage puts an applet element between a fixed head and tail, with one line for
 * each entry of appletParameters(). For each entry, parameterLine sets the spacing and quoting,
 * and parameterValue picks the text. The settings are only read, and no state is kept between
 * calls.
 */
#include "applet_page.h"

#include "newline.h"
#include "page_parameters.h"
#include "text_file.h"

#include <QStringList>

namespace kolabrix::config {

namespace {

QString quoted(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString attribute(QLatin1String name, const QString &value)
{
    return name + QLatin1Char('=') + value;
}

QString parameterValue(const AppletParameter &parameter, const GameSettings &s)
{
    // An entry without a setting carries the page's author. This test has to come first, since the
    // lines below dereference the optional.
    if (!parameter.setting)
        return pageAuthor();
    // The background option is the one setting not copied as its stored text: the page gets the
    // flag made from scalesBackground().
    if (*parameter.setting == Setting::OptBack)
        return scaleBackgroundFlag(s.scalesBackground());
    return s[*parameter.setting];
}

// The game reads these exactly as they stand, the two blanks before HarpoonFrameRate's value and
// the " > " after SoundFile's included.
QString parameterLine(const AppletParameter &parameter, const GameSettings &s)
{
    const QString value = parameterValue(parameter, s);
    // An entry without a setting compares unequal here and below, so it gets the single blank and
    // the plain ">".
    const QString gap = parameter.setting == Setting::TxtWeaponFrameRate ? QStringLiteral("  ")
                                                                         : QStringLiteral(" ");
    const QString end = parameter.setting == Setting::TxtSoundFilename ? QStringLiteral(" > ")
                                                                       : QStringLiteral(">");
    return QLatin1Char('<') + pageSyntax::parameterTag + QLatin1Char(' ')
           + attribute(pageSyntax::nameAttribute, parameter.name) + gap
           + attribute(pageSyntax::valueAttribute, parameter.quoted ? quoted(value) : value) + end;
}

} // namespace

QByteArray composePage(const GameSettings &s)
{
    const QString head = QStringList{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Kolabrix</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<h1>Kolabrix</h1>"),
        QStringLiteral("<br>"),
    }.join(newline());
    const QString tail = QStringList{
        QStringLiteral("<br>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    }.join(newline());

    // Width and height go in without quote marks, so a width of 600 ends up as =600.
    QStringList applet{QLatin1Char('<') + pageSyntax::appletTag
                       + QStringLiteral(" code=Kolabrix.class ")
                       + QStringLiteral("archive=Kolabrix.jar ")
                       + attribute(pageSyntax::widthAttribute, s[Setting::TxtWidth])
                       + QLatin1Char(' ')
                       + attribute(pageSyntax::heightAttribute, s[Setting::TxtHeight])
                       + QLatin1Char('>')};
    // The table's order is the order of the lines on the page.
    for (const AppletParameter &parameter : appletParameters())
        applet.append(parameterLine(parameter, s));
    applet.append(QStringLiteral("</") + pageSyntax::appletTag + QLatin1Char('>'));
    // Every line gets its own line break, the closing tag too, unlike the joined head and tail,
    // which end without one.
    QString appletPart;
    for (const QString &line : applet)
        appletPart += line + newline();

    // Three writes, each ending its text with a line break: the applet part already ends in
    // one, which leaves the empty line before the tail.
    return toFileBytes(head + newline() + appletPart + newline() + tail + newline());
}

} // namespace kolabrix::config
