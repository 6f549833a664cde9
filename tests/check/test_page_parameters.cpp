/*
 * Tests how a page's text is turned into an AppletPage: which value the game takes for each
 * parameter, what it leaves over, and at which line and column the value stands. Pages come either
 * from composePage, to show that writing and reading agree, or from short texts written by hand,
 * to show single reading rules. Both kinds go through readAppletPage, and the tests then look
 * parameters up by name. Lines and columns count from 1, and a quoted value starts at its opening
 * quote.
 */
#include "applet_page.h"
#include "game_settings.h"
#include "page_parameters.h"
#include "text_file.h"

#include <QTest>

using namespace kolabrix;
using namespace kolabrix::config;

namespace {

// Goes through the bytes of the file rather than the composed text alone, so the encoding and
// decoding are tested along with the reader.
AppletPage readComposed(const GameSettings &settings)
{
    return readAppletPage(fromFileBytes(composePage(settings)));
}

// The value the game reads for a parameter, or "(none)".
QString valueOf(const AppletPage &page, const QString &name)
{
    // A name may occur more than once; the first one found is taken. A parameter that is absent
    // and one without a value attribute both end up as "(none)", while an empty value stays an
    // empty string.
    const QList<const PageParameter *> found = page.parametersNamed(name);
    if (found.isEmpty() || !found.first()->value)
        return QStringLiteral("(none)");
    return found.first()->value->text;
}

QString wrapped(const QString &tags)
{
    return QStringLiteral("<html>\r\n<applet code=K.class width=1 height=2>\r\n") + tags
           + QStringLiteral("\r\n</applet>\r\n</html>\r\n");
}

} // namespace

class TestPageParameters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void composedPageReadsBackEverySetting()
    {
        GameSettings settings;
        // These values differ in kind on purpose: whole number, fraction, flag, path and empty
        // text. The settings not touched keep their defaults and are compared as well.
        settings[Setting::TxtWidth] = QStringLiteral("800");
        settings[Setting::TxtFactor] = QStringLiteral("2.5");
        settings[Setting::OptBack] = scaleBackgroundFlag(false);
        settings[Setting::TxtLevelFile] = QStringLiteral("levels/first.kxl");
        settings[Setting::TxtAltImages] = QString();
        const AppletPage page = readComposed(settings);
        QVERIFY(page.hasApplet);
        QCOMPARE(page.appletLine, 8);
        QCOMPARE(page.width->text, QStringLiteral("800"));
        QCOMPARE(page.height->text, settings[Setting::TxtHeight]);
        QCOMPARE(page.parameters.size(), appletParameters().size());
        // The table of parameters leads the loop, so a parameter added to it is tested here
        // without a new line. Together with the size compared before, this also rules out extra or
        // repeated parameters in the composed page.
        for (const AppletParameter &expected : appletParameters()) {
            const QList<const PageParameter *> found = page.parametersNamed(expected.name);
            QCOMPARE(found.size(), 1);
            const PageValue &value = *found.first()->value;
            // A parameter without a setting carries the author's name. The flag is compared with
            // its written form, the others with the text of their setting.
            const QString text = !expected.setting ? pageAuthor()
                                 : expected.setting == Setting::OptBack
                                     ? scaleBackgroundFlag(false)
                                     : settings[*expected.setting];
            QCOMPARE(value.text, text);
            QCOMPARE(value.quoted, expected.quoted);
            QVERIFY2(value.leftOver.isEmpty(), qPrintable(expected.name));
            // The length covers what is written, quotes included, while the text leaves them out:
            // a quoted value of 11 characters has length 13.
            QCOMPARE(value.length, text.size() + (expected.quoted ? 2 : 0));
        }
    }

    void valuesKnowWhereTheyAreWritten()
    {
        const AppletPage page = readComposed(GameSettings());
        // Line 24 is "<param name=Level value=harlan.kxl>"; line 19 has two blanks.
        const PageValue level = *page.parametersNamed(QStringLiteral("Level")).first()->value;
        // "<param name=Level value=" is 24 characters long, so the value starts at column 25.
        QCOMPARE(level.line, 24);
        QCOMPARE(level.column, 25);
        const PageValue frame =
            *page.parametersNamed(QStringLiteral("HarpoonFrameRate")).first()->value;
        QCOMPARE(frame.line, 19);
        // The name has 16 letters: 12 characters before it, 16 for it, two blanks and "value="
        // make 36, so the value starts at column 37. With one blank it would be 36.
        QCOMPARE(frame.column, 37);
        const PageValue sounds = *page.parametersNamed(QStringLiteral("SoundFile")).first()->value;
        // Column 29 is the opening quote, not the first letter, and the length of 13 counts both
        // quotes.
        QCOMPARE(sounds.column, 29);
        QCOMPARE(sounds.length, 13);
        QCOMPARE(page.width->line, 8);
        QCOMPARE(page.width->column, 56);
    }

    void gameReading_data()
    {
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("value");   // what the game reads for "P", or "(none)"
        QTest::addColumn<QString>("leftOver");
        QTest::newRow("bare") << "<param name=P value=abc>" << "abc" << "";
        QTest::newRow("quoted with blanks and >") << "<param name=P value=\"a b>c\">"
                                                  << "a b>c" << "";
        QTest::newRow("single quotes") << "<param name=P value='a \"b'>" << "a \"b" << "";
        // A bare value ends at the first blank. What follows up to the end of the tag, with its
        // leading blank, is kept as leftOver, so that a message can show the whole text that was
        // meant.
        QTest::newRow("blank cuts a bare value") << "<param name=P value=my level.kxl>" << "my"
                                                 << " level.kxl";
        QTest::newRow("two words cut off") << "<param name=P value=a b c>" << "a" << " b c";
        // The first > closes the tag, so the left over text lies behind it. It runs up to the next
        // >, or to the end of the line when there is none, as in the row after this.
        QTest::newRow("> ends the tag early") << "<param name=P value=a>b>" << "a" << ">b";
        QTest::newRow("> ends the tag early, text after") << "<param name=P value=a>b" << "a"
                                                          << ">b";
        // The second quote closes the value. Here the left over text starts right after that
        // quote, so it holds the last quote but not the closing one.
        QTest::newRow("quote inside a quoted value") << "<param name=P value=\"a\"b\">" << "a"
                                                     << "b\"";
        QTest::newRow("blank before > is no cut") << "<param name=P value=\"s\" > " << "s" << "";
        QTest::newRow("blanks around =") << "<param name = P value = x>" << "x" << "";
        // A word followed by = is a new attribute and not a cut piece of the value before it.
        QTest::newRow("other attribute after the value") << "<param name=P value=x id=y>" << "x"
                                                         << "";
        QTest::newRow("empty bare value") << "<param name=P value=>" << "" << "";
        QTest::newRow("no value attribute") << "<param name=P>" << "(none)" << "";
        QTest::newRow("letter case of tag and names") << "<PARAM NAME=p VALUE=v>" << "v" << "";
        // Comments are skipped before tags are looked for, so a parameter inside one does not
        // exist for the game.
        QTest::newRow("commented out") << "<!-- <param name=P value=x> -->" << "(none)" << "";
        QTest::newRow("comment before") << "<!-- x --><param name=P value=y>" << "y" << "";
    }

    void gameReading()
    {
        QFETCH(QString, tags);
        QFETCH(QString, value);
        QFETCH(QString, leftOver);
        const AppletPage page = readAppletPage(wrapped(tags));
        QCOMPARE(valueOf(page, QStringLiteral("P")), value);
        const QList<const PageParameter *> found = page.parametersNamed(QStringLiteral("P"));
        // Rows that expect "(none)" have no value to ask for left over text, so the comparison is
        // skipped for them.
        if (!found.isEmpty() && found.first()->value)
            QCOMPARE(found.first()->value->leftOver, leftOver);
    }

    void onlyTheFirstAppletCounts()
    {
        // Parameters stand before, inside and after the first applet, and a second applet follows.
        // Of the four, one may remain: In, on the third line.
        const AppletPage page = readAppletPage(QStringLiteral(
            "<param name=Before value=1>\n<applet width=3 height=4>\n<param name=In value=2>\n"
            "</applet>\n<param name=After value=3>\n<applet width=5>\n<param name=Second "
            "value=4>\n"));
        QCOMPARE(page.width->text, QStringLiteral("3"));
        QCOMPARE(page.parameters.size(), 1);
        QCOMPARE(page.parameters.first().name, QStringLiteral("In"));
        QCOMPARE(page.parameters.first().line, 3);
    }

    void unclosedQuoteTakesInTheLinesAfter()
    {
        const AppletPage page = readAppletPage(
            wrapped(QStringLiteral("<param name=A value=\"x>\r\n<param name=B value=\"y\">")));
        const PageValue a = *page.parametersNamed(QStringLiteral("A")).first()->value;
        // The quote opened for A is closed by the one meant to open B's value, so B's tag becomes
        // part of A's text and B is never seen as a parameter.
        QCOMPARE(a.text, QStringLiteral("x>\r\n<param name=B value="));
        QCOMPARE(a.length, 3); // only what stands on its own line
        QVERIFY(page.parametersNamed(QStringLiteral("B")).isEmpty());
    }

    void linesEndAtCrLfCrOrLf()
    {
        const AppletPage page = readAppletPage(QStringLiteral(
            "<applet width=1\rheight=2>\n\n<param name=A value=1>\r\n\t<param name=B value=2>"));
        QCOMPARE(page.height->line, 2);
        QCOMPARE(page.height->column, 8);
        QCOMPARE(page.parametersNamed(QStringLiteral("A")).first()->line, 4);
        const PageParameter &b = *page.parametersNamed(QStringLiteral("B")).first();
        QCOMPARE(b.line, 5);
        QCOMPARE(b.column, 2);
        // The tab counts as one column: one for it and 20 for "<param name=B value=" put the value
        // at column 22.
        QCOMPARE(b.value->column, 22);
    }

    void emptyValueAtTheEndStaysOnItsLine()
    {
        const AppletPage page =
            readAppletPage(QStringLiteral("<applet width=1 height=2>\n<param name=A value=\n"));
        // The tag is never closed and its value is empty. The position must stay right behind the
        // =, at column 21, and not slip past the line end to a line with nothing on it.
        const PageValue value = *page.parametersNamed(QStringLiteral("A")).first()->value;
        QCOMPARE(value.text, QString());
        QCOMPARE(value.line, 2);
        QCOMPARE(value.column, 21);
        QCOMPARE(value.length, 0);
    }

    void noApplet()
    {
        const AppletPage page = readAppletPage(QStringLiteral("<html><param name=A value=1>"));
        QVERIFY(!page.hasApplet);
        QVERIFY(page.parameters.isEmpty());
        QVERIFY(!page.width);
    }

    void appletFlagIsNoLeftOver()
    {
        const AppletPage page =
            readAppletPage(QStringLiteral("<applet width=1 mayscript height=2 3>"));
        // mayscript stands alone as an attribute without a value, so it is not counted as cut from
        // width. The bare 3 cannot be an attribute name and is left over from height.
        QCOMPARE(page.width->leftOver, QString());
        QCOMPARE(page.height->leftOver, QStringLiteral(" 3"));
    }

    void parameterOfEverySetting()
    {
        for (const AppletParameter &parameter : appletParameters()) {
            // Addresses are compared, so the lookup has to return the table's own entry and not a
            // copy of it.
            if (parameter.setting)
                QCOMPARE(appletParameterOf(*parameter.setting), &parameter);
        }
        // The width is written in the applet tag itself, so it has no parameter.
        QCOMPARE(appletParameterOf(Setting::TxtWidth), nullptr);
        QCOMPARE(appletParameterOf(Setting::TxtBackgrounds), nullptr);
    }
};

QTEST_APPLESS_MAIN(TestPageParameters)
#include "test_page_parameters.moc"
