#include "applet_page.h"

#include "newline.h"
#include "text_file.h"

#include <QStringList>

namespace kolabrix::config {

namespace {

QString quoted(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString parameter(const QString &name, const QString &value)
{
    return QStringLiteral("<param name=") + name + QStringLiteral(" value=") + value
           + QLatin1Char('>');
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

    // The game reads these exactly as they stand, odd spacing of HarpoonFrameRate and the
    // " > " after SoundFile included.
    const QStringList applet{
        QStringLiteral("<applet code=Kolabrix.class ") + QStringLiteral("archive=Kolabrix.jar ")
            + QStringLiteral("width=") + s[Setting::TxtWidth] + QStringLiteral(" height=")
            + s[Setting::TxtHeight] + QLatin1Char('>'),
        parameter(QStringLiteral("Scale"), s[Setting::TxtFactor]),
        parameter(QStringLiteral("ScaleBackground"), scaleBackgroundFlag(s.scalesBackground())),
        parameter(QStringLiteral("InitialBackgroundColour"), s[Setting::TxtBackColour]),
        parameter(QStringLiteral("HarpoonHeadLength"), s[Setting::TxtHarpHeadLength]),
        parameter(QStringLiteral("BackgroundFile"), quoted(s[Setting::TxtBackgroundFile])),
        parameter(QStringLiteral("BallFrameRate"), s[Setting::TxtBallFrameRate]),
        parameter(QStringLiteral("BallStepRate"), s[Setting::TxtBallStepRate]),
        parameter(QStringLiteral("CharacterFrameRate"), s[Setting::TxtCharacterFrameRate]),
        parameter(QStringLiteral("CharacterStepRate"), s[Setting::TxtCharacterStepRate]),
        parameter(QStringLiteral("HarpoonStepRate"), s[Setting::TxtWeaponStepRate]),
        parameter(QStringLiteral("HarpoonFrameRate "), s[Setting::TxtWeaponFrameRate]),
        parameter(QStringLiteral("HarpoonHeadLengthFrozen"),
                  s[Setting::TxtFrozenHarpoonHeadLength]),
        parameter(QStringLiteral("HarpoonFreezeTime"), s[Setting::TxtHarpoonFrozenTime]),
        parameter(QStringLiteral("AbsoluteMaxHarpoons"), s[Setting::TxtAbsoluteMaxWeapons]),
        QStringLiteral("<param name=SoundFile value=") + quoted(s[Setting::TxtSoundFilename])
            + QStringLiteral(" > "),
        parameter(QStringLiteral("Level"), s[Setting::TxtLevelFile]),
        parameter(QStringLiteral("IntroImage"), quoted(s[Setting::TxtIntro])),
        parameter(QStringLiteral("EndImage"), quoted(s[Setting::TxtEnd])),
        parameter(QStringLiteral("AlternateImages"), quoted(s[Setting::TxtAltImages])),
        parameter(QStringLiteral("BallTypes"), quoted(s[Setting::TxtBallType])),
        parameter(QStringLiteral("Author"), quoted(QStringLiteral("Harlan Quist"))),
        QStringLiteral("</applet>"),
    };
    QString appletPart;
    for (const QString &line : applet)
        appletPart += line + newline();

    // Three writes, each ending its text with a line break: the applet part already ends in
    // one, which leaves the empty line before the tail.
    return toFileBytes(head + newline() + appletPart + newline() + tail + newline());
}

} // namespace kolabrix::config
