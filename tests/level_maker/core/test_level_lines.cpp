/*
 * Checks how level and ball lines are written, read back and recognised, how the text of a loaded
 * file is joined onto what is there, and which level line a parsed scenario reports as its last.
 * Writing and reading are tested against the same default texts, and one test runs a line through
 * both. The ball drop ties the two sides together: levelLine writes placeholders when it is off,
 * and readLevelLine works out the check box from those same fields.
 */
#include "joining_rule.h"
#include "level_fields.h"
#include "level_lines.h"
#include "scenario_file.h"
#include "text_file.h"

#include <QTest>

using namespace kolabrix::level_maker;
namespace lm = kolabrix::level_maker;

namespace {

// Counted from 0, fields 3 and 23 hold 99999 and fields 5 and 6 hold -999, the placeholders for a
// level without ball drop. The line is spelled out so that a change to the default texts or to the
// writer shows up here.
const QString defaultLineWithoutDrop = QStringLiteral(
    "L 5000,-1,Harlans Level,99999,556556,-999,-999,20,300,-50,-400,5000,2000,false,3,false,-1,"
    "3000,0,5000,556556,556556,556556,99999,0,false");
// Differs from the line above in those four fields alone: 10000, 3, 4 and 10000.
const QString defaultLineWithDrop = QStringLiteral(
    "L 5000,-1,Harlans Level,10000,556556,3,4,20,300,-50,-400,5000,2000,false,3,false,-1,3000,0,"
    "5000,556556,556556,556556,10000,0,false");

QStringList defaultLevelTexts()
{
    QStringList texts;
    for (const FieldTexts &field : levelFields())
        texts.append(field.defaultText);
    return texts;
}

// Takes the list by value, so the caller's list stays as it was and calls can be nested to change
// two fields.
QStringList withField(QStringList texts, int index, const QString &text)
{
    texts[index] = text;
    return texts;
}

// The check box state a fill sets: -1 when it leaves the box alone.
int boxState(const LevelFill &fill)
{
    return fill.useBallDrop ? int(*fill.useBallDrop) : -1;
}

} // namespace

class TestLevelLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelLine_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("useBallDrop");
        QTest::addColumn<QString>("line");
        const QStringList defaults = defaultLevelTexts();
        QTest::newRow("defaults, no ball drop") << defaults << false << defaultLineWithoutDrop;
        QTest::newRow("defaults, ball drop") << defaults << true << defaultLineWithDrop;
        QStringList typed = defaults;
        // The four fields that get placeholders. What was typed into them must not reach the line
        // while the drop is off.
        for (int i : {3, 5, 6, 23})
            typed[i] = QStringLiteral("77");
        QTest::newRow("placeholders stand in for typed texts") << typed << false
                                                               << defaultLineWithoutDrop;
        // These fields also describe the drop but have no placeholder, so their texts go into the
        // line even when it is off.
        QStringList disabled = defaults;
        for (int i : {4, 7, 8, 9, 10, 24, 25})
            disabled[i] = QStringLiteral("7");
        QTest::newRow("other ball-drop fields written from their disabled controls")
            << disabled << false
            << QStringLiteral("L 5000,-1,Harlans Level,99999,7,-999,-999,7,7,7,7,5000,2000,false,"
                              "3,false,-1,3000,0,5000,556556,556556,556556,99999,7,7");
        // Such a line reads back with one field more, and what follows the name moves up by one.
        // The writer leaves the comma as typed.
        QTest::newRow("a comma in a field is not escaped")
            << withField(defaults, 2, QStringLiteral("Up, up")) << true
            << QString(defaultLineWithDrop).replace(QStringLiteral("Harlans Level"),
                                                    QStringLiteral("Up, up"));
        QTest::newRow("blanks and empty texts kept")
            << withField(withField(defaults, 0, QString()), 25, QStringLiteral(" true ")) << true
            << QStringLiteral("L ,-1,Harlans Level,10000,556556,3,4,20,300,-50,-400,5000,2000,"
                              "false,3,false,-1,3000,0,5000,556556,556556,556556,10000,0, true ");
    }

    void levelLine()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, useBallDrop);
        QFETCH(QString, line);
        QCOMPARE(lm::levelLine(fields, useBallDrop), line);
    }

    void ballLineOfDefaults()
    {
        QStringList texts;
        for (const FieldTexts &field : ballFields())
            texts.append(field.defaultText);
        QCOMPARE(ballLine(texts), QStringLiteral("B 50,50,4,-10,1,0"));
    }

    void stripTag_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rest");
        // The tag ends at the first blank, and just that one blank goes with it; the second
        // belongs to field 0.
        QTest::newRow("two blanks keep one") << "L  x" << " x";
        // Without a blank there is nothing after the tag, so the result is empty and not the whole
        // line.
        QTest::newRow("no blank") << "Lx" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("ball line") << "B 1,2" << "1,2";
        QTest::newRow("later blanks kept") << "L a b  c" << "a b  c";
    }

    void stripTag()
    {
        QFETCH(QString, line);
        QFETCH(QString, rest);
        QCOMPARE(lm::stripTag(line).toString(), rest);
    }

    void readLevelLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("box");
        const QStringList defaults = defaultLevelTexts();
        // What reading a line without ball drop has to give: the reader hands back the
        // placeholders as they stand and does not restore the defaults.
        QStringList placeholders = defaults;
        placeholders[3] = placeholders[23] = QStringLiteral("99999");
        placeholders[5] = placeholders[6] = QStringLiteral("-999");
        QTest::newRow("line without ball drop: placeholders back, box off")
            << defaultLineWithoutDrop << placeholders << 0;
        QTest::newRow("line with ball drop: box on") << defaultLineWithDrop << defaults << 1;
        // levelLine is called with the drop on so that it writes the given texts untouched. Field
        // 5 is -999 but field 6 is 3, which still counts as a drop.
        QTest::newRow("only both at -999 mean no drop")
            << lm::levelLine(withField(placeholders, 6, QStringLiteral("3")), true)
            << withField(placeholders, 6, QStringLiteral("3")) << 1;
        // The two fields are compared as numbers, so " -999 " and "-999.0" both switch the box
        // off, while the texts themselves keep their blanks and point.
        QTest::newRow("numbers with blanks and a point still read")
            << lm::levelLine(withField(withField(defaults, 5, QStringLiteral(" -999 ")), 6,
                                   QStringLiteral("-999.0")),
                         true)
            << withField(withField(defaults, 5, QStringLiteral(" -999 ")), 6,
                         QStringLiteral("-999.0"))
            << 0;
        // With no number in field 5 the drop can be called neither on nor off, so the box keeps
        // its state, shown here as -1.
        QTest::newRow("field 5 not a number: texts set, box left")
            << lm::levelLine(withField(defaults, 5, QStringLiteral("false")), true)
            << withField(defaults, 5, QStringLiteral("false")) << -1;
        QTest::newRow("field 6 empty: box left")
            << lm::levelLine(withField(defaults, 6, QString()), true)
            << withField(defaults, 6, QString()) << -1;
        // The tag is not checked: a ball line fills the first fields just the same. It ends before
        // field 6, so nothing can be said about the box.
        QTest::newRow("ball line fills six fields and stops")
            << "B 50,50,4,-10,1,0" << QStringList{"50", "50", "4", "-10", "1", "0"} << -1;
        // An empty field between commas keeps its place, otherwise the 3 would land in field 1.
        QTest::newRow("short level line") << "L 1,,3" << QStringList{"1", "", "3"} << -1;
        QTest::newRow("no blank changes nothing") << "L5000,-1" << QStringList{} << -1;
        QTest::newRow("empty line changes nothing") << "" << QStringList{} << -1;
        QTest::newRow("30 fields: the first 26 count")
            << defaultLineWithDrop + QStringLiteral(",a,b,c,d") << defaults << 1;
        QTest::newRow("blanks are not trimmed")
            << "L  5000 ,-1" << QStringList{" 5000 ", "-1"} << -1;
    }

    void readLevelLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QFETCH(int, box);
        const LevelFill fill = lm::readLevelLine(line);
        QCOMPARE(fill.fields, fields);
        QCOMPARE(boxState(fill), box);
    }

    void levelLineReadsBack()
    {
        QStringList typed = defaultLevelTexts();
        // Gives each field a text of its own with a blank inside, such as "v7 x", so a swapped or
        // trimmed field would be noticed. There is no comma among them, since a comma would split
        // the field on reading.
        for (int i = 0; i < levelFieldCount; ++i)
            typed[i] = QStringLiteral("v%1 x").arg(i);
        typed[5] = QStringLiteral("2");
        QCOMPARE(lm::readLevelLine(lm::levelLine(typed, true)).fields, typed);
    }

    void isLevelLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("level");
        QTest::newRow("level") << "L 1,2,3" << true;
        // The tag is what stands before the first blank, or the whole line if there is none. It
        // has to be exactly a capital L, so "LL" and a line with a leading blank fail.
        QTest::newRow("tag alone") << "L" << true;
        QTest::newRow("ball") << "B 1,2,3" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lower case") << "l 1,2,3" << false;
        QTest::newRow("longer tag") << "LL 1,2,3" << false;
        QTest::newRow("leading blank") << " L 1,2,3" << false;
    }

    void isLevelLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, level);
        QCOMPARE(lm::isLevelLine(line), level);
    }

    void joinedLines_data()
    {
        QTest::addColumn<QByteArray>("fileText");
        QTest::addColumn<bool>("ontoEmptyText");
        QTest::addColumn<QString>("joined");
        QTest::newRow("onto empty: first line is the text")
            << QByteArray("L a\r\nB b") << true << "L a\r\nB b";
        // The lines are two empty ones, "L a", an empty one, "B b" and an empty one. The first two
        // go. The rest is joined with CR LF, so the break at the end of the result is the one
        // before the last empty line.
        QTest::newRow("onto empty: leading empty lines dropped, later ones kept")
            << QByteArray("\r\n\nL a\r\rB b\r\n\r\n") << true << "L a\r\n\r\nB b\r\n";
        QTest::newRow("onto empty: only empty lines") << QByteArray("\r\n\r\n") << true << "";
        // The break at the end of the file closes its last line and opens no further one, so the
        // result ends with "B c".
        QTest::newRow("onto text: every line kept, LF and CR become CR LF")
            << QByteArray("\nB b\rB c\n") << false << "\r\nB b\r\nB c";
        QTest::newRow("CR LF lines as they are, less the last break")
            << QByteArray("L a\r\nB b\r\n\r\nB \xe9\r\n") << false << "L a\r\nB b\r\n\r\nB \u00e9";
        QTest::newRow("Latin-1 bytes") << QByteArray("L caf\xe9") << false
                                       << QStringLiteral("L caf\u00e9");
    }

    void joinedLines()
    {
        QFETCH(QByteArray, fileText);
        QFETCH(bool, ontoEmptyText);
        QFETCH(QString, joined);
        QCOMPARE(lm::joinedLines(fileText, ontoEmptyText), joined);
    }

    // Every text of up to seven characters from "a", CR and LF, in both joinings, against the
    // rule spelled out line by line: a file of CR LF breaks takes a quicker way than one with a
    // lone CR or LF anywhere, and the two must agree.
    void joinedLinesAgreeWithTheRuleLineByLine()
    {
        const char alphabet[] = {'a', '\r', '\n'};
        int checked = 0;
        for (int length = 0; length <= 7; ++length) {
            int combinations = 1;
            for (int i = 0; i < length; ++i)
                combinations *= 3;
            for (int code = 0; code < combinations; ++code) {
                QByteArray fileText;
                // Reads code as a number in base 3, lowest digit first, and takes a letter for
                // each digit. Length 2 and code 5 give the digits 2 and 1, which is LF then CR.
                // Counting code up to 3 to the power of length thus meets each text once.
                for (int i = 0, rest = code; i < length; ++i, rest /= 3)
                    fileText += alphabet[rest % 3];
                QStringList lines = kolabrix::fileLines(fileText);
                for (const bool ontoEmptyText : {false, true}) {
                    QStringList kept = lines;
                    // The rule for joining onto an empty text, written out plainly: leading empty
                    // lines are dropped, and a file of empty lines leaves nothing.
                    while (ontoEmptyText && !kept.isEmpty() && kept.constFirst().isEmpty())
                        kept.removeFirst();
                    const QString joined = lm::joinedLines(fileText, ontoEmptyText);
                    // Compared by hand so that a failure can show the input percent-encoded; raw
                    // CR and LF would not be readable in the test's output.
                    if (joined != kept.join(QStringLiteral("\r\n"))) {
                        const QString where = QStringLiteral("%1 onto %2 gave %3").arg(
                            QString::fromLatin1(fileText.toPercentEncoding()),
                            ontoEmptyText ? QStringLiteral("empty") : QStringLiteral("text"),
                            QString::fromLatin1(joined.toLatin1().toPercentEncoding()));
                        QFAIL(qPrintable(where));
                    }
                    ++checked;
                }
            }
        }
        // Guards against loops that run too seldom and so pass without testing. The lengths 0 to 7
        // give 3280 texts, and two joinings make 6560 checks.
        QCOMPARE(checked, 2 * (1 + 3 + 9 + 27 + 81 + 243 + 729 + 2187));
    }

    // The level line Load hands to the Add Level window: the last one in the file, whatever
    // follows it and whatever breaks end the lines.
    void lastLevelLine_data()
    {
        QTest::addColumn<QByteArray>("levels");
        QTest::addColumn<QString>("last");
        QTest::newRow("balls and empty lines after it")
            << QByteArray("L 1,First\r\nL 2,Second\r\nB 1,2\r\n\r\nB 3,4\r\n\r\n")
            << "L 2,Second";
        QTest::newRow("the first line") << QByteArray("L 1,Only\r\nB 1,2") << "L 1,Only";
        QTest::newRow("after leading empty lines")
            << QByteArray("\r\n\nL 1,Only\nB 1") << "L 1,Only";
        QTest::newRow("lone LF and CR breaks") << QByteArray("L 1\nL 2\rB 3\n") << "L 2";
        QTest::newRow("a bare tag") << QByteArray("L 1,First\r\nL\r\nB 1") << "L";
        // A tag that merely starts with L does not replace the level line found before it.
        QTest::newRow("a longer tag is no level line") << QByteArray("L 1\r\nLx 2\r\nLL\r\n")
                                                       << "L 1";
        QTest::newRow("no level line") << QByteArray("B 1\r\n\r\nLx\r\n") << QString();
        QTest::newRow("no lines") << QByteArray() << QString();
    }

    void lastLevelLine()
    {
        QFETCH(QByteArray, levels);
        QFETCH(QString, last);
        // parseScenario needs the lines that come before the levels, so six short ones are put in
        // front. The row's bytes then begin exactly where the levels do.
        const std::optional<Scenario> scenario =
            parseScenario("h\r\nBallType=t\r\na\r\nt\r\n3\r\n5\r\n" + levels);
        // Ends the test if the header was not accepted, before the result is used below.
        QVERIFY(scenario);
        QCOMPARE(scenario->lastLevelLine.value_or(QString()), last);
        // value_or turns a missing line into an empty text, and QString treats null and empty as
        // equal, so whether there was a line is checked on its own.
        QCOMPARE(scenario->lastLevelLine.has_value(), !last.isNull());
    }
};

QTEST_GUILESS_MAIN(TestLevelLines)
#include "test_level_lines.moc"
