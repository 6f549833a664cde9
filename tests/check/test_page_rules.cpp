/*
 * Tests which findings an applet page gets, at three levels: one value as it would be written, one
 * setting, and a whole page. Whole pages start from the composed defaults, which must give no
 * finding, and are then spoilt in one place, so that what is reported follows from that change.
 * Findings are mostly compared in the short form made by shortly, the rule followed by its place
 * and length; the page tests ask for the line as well. Suggested fixes are tested by applying them
 * to the line they belong to.
 */
#include "applet_page.h"
#include "check_test_helpers.h"
#include "fixes.h"
#include "game_settings.h"
#include "page_parameters.h"
#include "page_rules.h"
#include "text_file.h"

#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;
using namespace kolabrix::config;
using kolabrix::testing::shortly;

namespace {

// The rules work on what the reader understood, not on the raw text, so a page with a broken quote
// is judged by the parameters the reader still finds.
QList<Finding> checkPageText(const QString &page)
{
    return checkAppletPage(readAppletPage(page));
}

QString composed(const GameSettings &settings)
{
    return fromFileBytes(composePage(settings));
}

// Changes one setting and lets composePage write it, so the value stands in the page exactly as
// the program would put it there, with or without quotes.
QString withSetting(Setting setting, const QString &text)
{
    GameSettings settings;
    settings[setting] = text;
    return composed(settings);
}

} // namespace

class TestPageRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void values_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<QString>("expected");
        // The expected text is the rule, the column and the length: "page-value-cut@1+12" marks 12
        // characters from column 1. An empty one means no finding.
        const auto row = [](const char *tag, const char *name, const char *value, bool quoted,
                            const char *expected) {
            QTest::newRow(tag) << QString::fromLatin1(name) << QString::fromLatin1(value)
                               << quoted << QString::fromLatin1(expected);
        };
        row("bare name", "Level", "harlan.kxl", false, "");
        // The mark covers the whole value that was meant, all 12 characters of "my level.kxl", not
        // just the part that is lost.
        row("bare with a blank", "Level", "my level.kxl", false, "page-value-cut@1+12");
        row("bare with a tab", "Level", "a\tb", false, "page-value-cut@1+3");
        row("bare with >", "Level", "a>b", false, "page-value-cut@1+3");
        row("bare with a double quote", "Level", "a\"b", false, "page-value-cut@1+3");
        // A single quote matters at the start, where it would open a quoted value. Inside a bare
        // name it is an ordinary letter, as the next row shows.
        row("bare starting with a single quote", "Level", "'a", false, "page-value-cut@1+2");
        row("bare with an apostrophe inside", "Level", "harlan's.kxl", false, "");
        row("bare empty", "Level", "", false, "");
        // Quotes protect blanks and >, but not a double quote, which would end the value early.
        row("quoted with blanks and >", "BackgroundFile", "my <back>.kxbf", true, "");
        row("quoted with a quote", "BackgroundFile", "a\"b", true, "page-value-cut@1+3");
        row("whole number", "BallFrameRate", "140", false, "");
        row("whole number with a sign", "BallFrameRate", "-1", false, "");
        row("whole number with a point", "BallFrameRate", "140.0", false, "page-value-kind@1+5");
        row("whole number empty", "HarpoonHeadLength", "", false, "page-value-kind@1+0");
        // All digits, but above 2147483647, the largest 32-bit whole number, so it is refused like
        // a text that is no number.
        row("whole number too big", "HarpoonFreezeTime", "99999999999", false,
            "page-value-kind@1+11");
        row("colour in hexadecimal", "InitialBackgroundColour", "0xFF0000", false,
            "page-value-kind@1+8");
        // Width and height are attributes of the applet tag, yet they are checked by the same
        // function under those names.
        row("width", "width", "640", false, "");
        row("width in percent", "width", "100%", false, "page-value-kind@1+4");
        row("height empty", "height", "", false, "page-value-kind@1+0");
        row("scale", "Scale", "1.3", false, "");
        // The exponent form is read as a number, 1.3 again, while a decimal comma is not.
        row("scale with an exponent", "Scale", "13e-1", false, "");
        row("scale with a comma", "Scale", "1,3", false, "page-value-kind@1+3");
        row("scale in any letter case", "sCALE", "big", false, "page-value-kind@1+3");
        row("scale background", "ScaleBackground", "0", false, "");
        row("scale background yes", "ScaleBackground", "yes", false, "page-value-kind@1+3");
        // The game would read just "1", which is a good number, so a finding about its kind would
        // mislead. One finding is expected, for the cut.
        row("cut comes before kind", "Scale", "1 .5", false, "page-value-cut@1+4");
        row("author is free text", "Author", "Harlan Quist", true, "");
    }

    void values()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, quoted);
        QFETCH(QString, expected);
        const QStringList findings = shortly(checkPageValue(name, value, quoted));
        // The whole list is compared, so a second finding on the same value fails the row too.
        QCOMPARE(findings, expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    void cutMessageSaysWhatTheGameReads()
    {
        // The message is compared word for word because it has to name three things: the part the
        // game reads, the text that was meant and the character that ends it.
        const QList<Finding> findings =
            checkSettingValue(Setting::TxtLevelFile, QStringLiteral("my level.kxl"));
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].severity, Severity::Error);
        QCOMPARE(findings[0].message, QStringLiteral("the game reads only \"my\" of \"my level.kxl\" "
                                                     "as Level: the blank ends the value"));
    }

    void settingsCarriedAsThePageWritesThem_data()
    {
        // checkSettingValue gets no word on quoting; it has to know from the setting how the page
        // writes it. That is why "a b" is a finding for the level and none for the background
        // list.
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("findings");
        QTest::newRow("width is bare") << Setting::TxtWidth << "6 40" << 1;
        // An empty bare width lets the reader take the next attribute as its value, so it is
        // refused. An empty level does no such harm and gives no finding.
        QTest::newRow("empty width takes the height") << Setting::TxtWidth << "" << 1;
        QTest::newRow("empty level is read whole") << Setting::TxtLevelFile << "" << 0;
        QTest::newRow("height is a number") << Setting::TxtHeight << "x" << 1;
        QTest::newRow("background list is quoted") << Setting::TxtBackgroundFile << "a b" << 0;
        QTest::newRow("level is bare") << Setting::TxtLevelFile << "a b" << 1;
        QTest::newRow("frozen time is a number") << Setting::TxtHarpoonFrozenTime << "7s" << 1;
        // This text has a blank and a quote, and is still accepted, since it never gets into the
        // page.
        QTest::newRow("list text is not in the page") << Setting::TxtBackgrounds << "a b\"c" << 0;
        QTest::newRow("page name is not in the page") << Setting::TxtFilename << "a b" << 0;
    }

    void settingsCarriedAsThePageWritesThem()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, value);
        QFETCH(int, findings);
        QCOMPARE(checkSettingValue(setting, value).size(), findings);
    }

    void pages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("expected");
        const QString defaults = composed(GameSettings());
        QTest::newRow("defaults") << defaults << QStringList();
        // With no tag to point at, the finding stands at the start of the page with length 0. The
        // 7 in other rows is the length of "<applet", where a missing thing is reported.
        QTest::newRow("no applet") << "<html></html>" << QStringList{"page-no-applet@1:1+0"};
        QTest::newRow("a parameter missing")
            << QString(defaults).remove(QStringLiteral("<param name=Level value=harlan.kxl>"))
            << QStringList{"page-parameter-missing@8:1+7"};
        // A name the game does not read: a warning at it, besides the missing one's error.
        QTest::newRow("a parameter name with a letter too many")
            << QString(defaults).replace(QStringLiteral("name=BallFrameRate "),
                                         QStringLiteral("name=BallFrameRates "))
            << QStringList{"page-parameter-unknown@14:13+14", "page-parameter-missing@8:1+7"};
        // The mark includes the quotes: 11 letters and two quotes make 13.
        QTest::newRow("a quoted parameter name two letters off")
            << QString(defaults).replace(QStringLiteral("name=BallFrameRate "),
                                         QStringLiteral("name=\"BalFrameRat\" "))
            << QStringList{"page-parameter-unknown@14:13+13", "page-parameter-missing@8:1+7"};
        QTest::newRow("a parameter name between two known ones")
            << QString(defaults).replace(QStringLiteral("name=EndImage "),
                                         QStringLiteral("name=EntrImage "))
            << QStringList{"page-parameter-unknown@26:13+9", "page-parameter-missing@8:1+7"};
        QTest::newRow("a parameter the game does not know")
            << QString(defaults).replace(QStringLiteral("</applet>"),
                                         QStringLiteral("<param name=Speed value=9>\r\n</applet>"))
            << QStringList{"page-parameter-unknown@30:13+5"};
        QTest::newRow("a known name in other letters' case")
            << QString(defaults).replace(QStringLiteral("name=BallFrameRate "),
                                         QStringLiteral("name=ballframerate "))
            << QStringList();
        // Names are compared without regard to letter case, so level repeats Level. The later tag
        // is marked, at the 6 characters of "<param".
        QTest::newRow("a parameter twice")
            << QString(defaults).replace(QStringLiteral("</applet>"),
                                         QStringLiteral("<param name=level value=x>\r\n</applet>"))
            << QStringList{"page-parameter-twice@30:1+6"};
        QTest::newRow("a parameter without value")
            << QString(defaults).replace(QStringLiteral("name=Scale value=1.3"),
                                         QStringLiteral("name=Scale"))
            << QStringList{"page-value-missing@9:1+6"};
        QTest::newRow("no height")
            << QString(defaults).replace(QStringLiteral(" height=480"), QString())
            << QStringList{"page-size-missing@8:1+7"};
        QTest::newRow("a cut value") << withSetting(Setting::TxtLevelFile, QStringLiteral("my level.kxl"))
                                     << QStringList{"page-value-cut@24:25+12"};
        QTest::newRow("a value cut at >") << withSetting(Setting::TxtLevelFile, QStringLiteral("a>b"))
                                          << QStringList{"page-value-cut@24:25+3"};
        // The length is that of the written value: 7 characters of text and the two quotes around
        // them make 9.
        QTest::newRow("a quote in a quoted value")
            << withSetting(Setting::TxtIntro, QStringLiteral("a\"b.gif"))
            << QStringList{"page-value-cut@25:30+9"};
        QTest::newRow("a quote in a bare value")
            << withSetting(Setting::TxtBallFrameRate, QStringLiteral("1\"4"))
            << QStringList{"page-value-cut@14:33+3"};
        QTest::newRow("a number that is none")
            << withSetting(Setting::TxtFactor, QStringLiteral("big"))
            << QStringList{"page-value-kind@9:25+3"};
        // The tag reads "width= height=480", so the reader skips the blank and takes "height=480"
        // as the width: 10 characters from column 57. That is no number, and no height is left,
        // hence two findings.
        QTest::newRow("an empty width")
            << withSetting(Setting::TxtWidth, QString())
            << QStringList{"page-value-kind@8:57+10", "page-size-missing@8:1+7"};
        QTest::newRow("a width that is none")
            << withSetting(Setting::TxtWidth, QStringLiteral("wide"))
            << QStringList{"page-value-kind@8:56+4"};
        QTest::newRow("scale background") << QString(defaults).replace(
            QStringLiteral("ScaleBackground value=1"), QStringLiteral("ScaleBackground value=2"))
                                          << QStringList{"page-value-kind@10:35+1"};
        QTest::newRow("a quote that is never closed")
            << withSetting(Setting::TxtWidth, QStringLiteral("\"640"))
            << QStringList{"page-value-cut@8:56+16", "page-size-missing@8:1+7",
                           "page-parameter-missing@8:1+7", "page-parameter-missing@8:1+7",
                           "page-parameter-missing@8:1+7", "page-parameter-missing@8:1+7",
                           "page-parameter-missing@8:1+7"};
    }

    void pages()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, expected);
        // Sorting lets a row list its findings in whatever order reads best. It works as long as
        // shortly gives its list in sorted order too.
        expected.sort();
        QCOMPARE(shortly(checkPageText(page), true), expected);
    }

    // The fix of a misspelt name is the one known name within two letters of it.
    void misspeltParameterNames_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("fixed"); // empty: no fix
        QTest::newRow("a letter too many") << "name=BallFrameRates" << "name=BallFrameRate";
        QTest::newRow("two letters out, quoted") << "name=\"BalFrameRat\"" << "name=\"BallFrameRate\"";
        // Two swapped letters count as two changes, which is still within the limit.
        QTest::newRow("two letters swapped") << "name=BlalFrameRate" << "name=BallFrameRate";
        // BFrameRat lacks four letters of BallFrameRate, more than a fix may bridge.
        QTest::newRow("three letters off") << "name=BFrameRat" << "";
        // EntrImage is two changes from EndImage, a t for the d and an r added, but another known
        // name is just as near. With no single best name there is a finding and no fix.
        QTest::newRow("as near to two names") << "name=EntrImage" << "";
    }

    void misspeltParameterNames()
    {
        QFETCH(QString, written);
        QFETCH(QString, fixed);
        const QString line = QStringLiteral("<param ") + written + QStringLiteral(" value=1>");
        QList<Finding> findings;
        for (const Finding &found : checkPageText(QStringLiteral("<applet width=1 height=1>\n")
                                                  + line + QStringLiteral("\n</applet>"))) {
            // This small page lacks nearly all parameters, so it gives many other findings, which
            // are left aside here.
            if (found.rule == QLatin1String("page-parameter-unknown"))
                findings.append(found);
        }
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].severity, Severity::Warning);
        QCOMPARE(findings[0].line, 2);
        QCOMPARE(findings[0].fix.has_value(), !fixed.isEmpty());
        // The fix is applied to the tag's line alone, without the rest of the page. The whole line
        // is compared, so text around the name and quotes the author used must survive.
        if (findings[0].fix)
            QCOMPARE(applyFix(line, *findings[0].fix),
                     QStringLiteral("<param ") + fixed + QStringLiteral(" value=1>"));
    }

    void everyParameterOnce()
    {
        const QString defaults = composed(GameSettings());
        for (const AppletParameter &parameter : appletParameters()) {
            // The blank after the name matters: without it the search for Scale could stop at
            // ScaleBackground.
            const qsizetype start = defaults.indexOf(QStringLiteral("<param name=") + parameter.name
                                                     + u' ');
            // Needed before the removal, since a start of -1 would count from the end of the text
            // and spoil another place.
            QVERIFY(start >= 0);
            // Each round takes a new copy of the defaults, so exactly one tag is gone, from its <
            // to the first > after it. This holds as long as no default value contains a >.
            const QString page = QString(defaults).remove(start, defaults.indexOf(u'>', start) - start + 1);
            const QList<Finding> findings = checkPageText(page);
            QCOMPARE(findings.size(), 1);
            QCOMPARE(findings[0].message,
                     QStringLiteral("parameter ") + parameter.name + QStringLiteral(" is missing"));
        }
    }
};

QTEST_APPLESS_MAIN(TestPageRules)
#include "test_page_rules.moc"
