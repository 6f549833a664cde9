/*
 * Pins down what the scenario checks report: which rule fires, on which column, over what length,
 * and for whole texts on which line. Most tests are table driven: a function ending in _data fills
 * rows of input and expected findings, and the slot of the same name runs once per row. Inputs
 * start from the default field texts with a few fields typed over, so a row's findings come from
 * the fields it names. Checks run on single lines, on single header values and on whole files,
 * where line numbers and the level-above state come from the text itself. Findings are mostly
 * compared as the sorted short strings of shortly, so the order in which a check emits them does
 * not matter.
 */
#include "check_test_helpers.h"
#include "finding_cap.h"
#include "level_fields.h"
#include "level_lines.h"
#include "scenario_file.h"
#include "scenario_rules.h"

#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;
using namespace kolabrix::level_maker;
using kolabrix::testing::fieldColumn;
using kolabrix::testing::shortly;

// Lets ScenarioContext be a column type for addColumn and QFETCH. The macro specializes a Qt
// template, so it has to stand outside any namespace and name the type in full.
Q_DECLARE_METATYPE(kolabrix::check::ScenarioContext)

namespace {

// A text's position in this list is the field number used in the rows and, counted from 0, in the
// messages. Reordering levelFields therefore moves the meaning of every index typed in this file.
QStringList defaultLevelTexts()
{
    QStringList texts;
    for (const FieldTexts &field : levelFields())
        texts.append(field.defaultText);
    return texts;
}

QStringList defaultBallTexts()
{
    QStringList texts;
    for (const FieldTexts &field : ballFields())
        texts.append(field.defaultText);
    return texts;
}

// A level line from the defaults with some fields typed over.
QString level(std::initializer_list<std::pair<int, QString>> typed, bool ballDrop = true)
{
    QStringList texts = defaultLevelTexts();
    // Each index must lie inside the list, as operator[] does not grow it. If an index is given
    // twice, the later text wins.
    for (const auto &[index, text] : typed)
        texts[index] = text;
    // Ball drop is passed beside the texts, not typed as one of them, so a row can type over a
    // drop field and still switch ball drop off.
    return levelLine(texts, ballDrop);
}

// The ball line counterpart of level: it takes its indexes from ballFields, so index 5 here is the
// ball's type, while the same index in a level line is the smallest drop size.
QString ball(std::initializer_list<std::pair<int, QString>> typed)
{
    QStringList texts = defaultBallTexts();
    for (const auto &[index, text] : typed)
        texts[index] = text;
    return ballLine(texts);
}

// The finding of `rule` over field `index` of `line`.
QString at(const QString &rule, const QString &line, int index, qsizetype length)
{
    // The column is counted from the commas in the finished line, independently of the checker.
    // Fields before `index` must hold no comma: a name such as "a,b" in field 2 would shift the
    // column of every later field.
    return rule + u'@' + QString::number(fieldColumn(line, index)) + u'+'
           + QString::number(length);
}

// Counts, in order, of backgrounds, ball type blocks and sounds. Entries are numbered from 0, so
// the last valid numbers are 2, 1 and 3, and the rows use 3, 2 and 4 as the first ones past the
// end. Changing a count here means changing those rows and the texts that quote the ranges.
const ScenarioContext known{3, 2, 4};

QByteArray scenarioBytes(const QString &levels, ScenarioHeader header = defaultScenarioHeader())
{
    ScenarioWriter writer(header, levels.size());
    writer.addLevels(levels, u'\n');
    return writer.bytes();
}

} // namespace

// Qt Test finds the private slots by name through the meta-object, so a data function must keep
// the exact name of its test plus _data. The slots share no state and do not depend on their
// order.
class TestScenarioRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds one line, the list sizes it is judged against and the exact set of findings.
    // An empty expected list is a claim too: the line must raise nothing, which guards against
    // false alarms.
    void levelLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ScenarioContext>("context");
        QTest::addColumn<QStringList>("expected");
        // Rows that give no context are judged against `known`. Only rows about unknown or empty
        // lists pass their own.
        const auto row = [](const char *name, const QString &line, const QStringList &expected,
                            ScenarioContext context = known) {
            QTest::newRow(name) << line << context << expected;
        };
        row("defaults without ball drop", level({}, false), {});
        row("defaults with ball drop", level({}, true), {});
        // The extra comma makes 27 fields out of 26 and shifts all that follow the name. A single
        // count finding over everything after the tag is expected, hence size minus 2 for "L ",
        // and no findings for the shifted fields.
        QString line = level({{2, QStringLiteral("Up, up")}});
        row("a comma in the name", line,
            {QStringLiteral("level-field-count@3+%1").arg(line.size() - 2)});
        // Three digits and two commas make the length 5, starting at column 3 after the tag and
        // its blank. The plain "L" in the row below has nothing after the tag to mark, so the tag
        // itself is marked.
        line = QStringLiteral("L 1,2,3");
        row("too few fields", line, {QStringLiteral("level-field-count@3+5")});
        row("no fields at all", QStringLiteral("L"), {QStringLiteral("level-field-count@1+1")});

        line = level({{0, QStringLiteral("50 00")}});
        row("a blank in a long", line, {at(QStringLiteral("level-number"), line, 0, 5)});
        line = level({{14, QStringLiteral("3.5")}});
        row("a decimal point in an int", line, {at(QStringLiteral("level-number"), line, 14, 3)});
        // An empty field is still reported at its place, with length 0, so code that uses a
        // finding's range must accept an empty one.
        line = level({{14, QStringLiteral("")}});
        row("an empty int", line, {at(QStringLiteral("level-number"), line, 14, 0)});
        // One above the largest 32-bit int. The row after it takes 2147483647 without a finding,
        // so the two together fix the limit exactly.
        line = level({{14, QStringLiteral("2147483648")}});
        row("an int out of range", line, {at(QStringLiteral("level-number"), line, 14, 10)});
        row("the largest int", level({{14, QStringLiteral("2147483647")}}), {});
        // Field 0 is a 64-bit long: its smallest value passes here, and the next row goes one
        // above the largest, 9223372036854775807, which must be reported.
        row("a long beyond the int range", level({{0, QStringLiteral("-9223372036854775808")}}),
            {});
        line = level({{0, QStringLiteral("9223372036854775808")}});
        row("a long out of range", line, {at(QStringLiteral("level-number"), line, 0, 19)});
        row("a plus sign", level({{0, QStringLiteral("+5")}}), {});
        row("the name is free text", level({{2, QStringLiteral("12 ; \"x\"")}}), {});

        line = level({{13, QStringLiteral("flase")}});
        row("a boolean typo", line, {at(QStringLiteral("level-boolean"), line, 13, 5)});
        // The blank belongs to the field, so the marked length is 5 and not 4. Trimming the value
        // before judging it would lose this finding.
        line = level({{25, QStringLiteral("true ")}});
        row("a boolean with a trailing blank", line,
            {at(QStringLiteral("level-boolean"), line, 25, 5)});

        line = level({{5, QStringLiteral("0")}});
        row("smallest drop below 1", line, {at(QStringLiteral("level-drop-size"), line, 5, 1)});
        line = level({{6, QStringLiteral("5")}});
        row("largest drop above 4", line, {at(QStringLiteral("level-drop-size"), line, 6, 1)});
        // Both sizes are in range on their own, so only their order is at fault. The finding
        // covers the two fields with the comma between them: "4,3" is 3 long.
        line = level({{5, QStringLiteral("4")}, {6, QStringLiteral("3")}});
        row("drop sizes the wrong way round", line,
            {QStringLiteral("level-drop-sizes@%1+3").arg(fieldColumn(line, 5))});
        // As a plain number -999 lies below the smallest drop size of 1, so the size check has to
        // let this value pass.
        row("one placeholder keeps ball drop on but is not flagged",
            level({{5, QStringLiteral("-999")}}), {});
        // As with the sizes, one finding spans the pair from the first field on: "300,20" is 6
        // long. The same values without ball drop raise nothing in the next row.
        line = level({{7, QStringLiteral("300")}, {8, QStringLiteral("20")}});
        row("min X above max X", line,
            {QStringLiteral("level-drop-x@%1+6").arg(fieldColumn(line, 7))});
        row("min X above max X without ball drop",
            level({{7, QStringLiteral("300")}, {8, QStringLiteral("20")}}, false), {});
        // Without ball drop the game reads none of the fields only ball drop uses.
        row("direction 7 without ball drop", level({{4, QStringLiteral("7")}}, false), {});
        row("ball type 5 without ball drop", level({{24, QStringLiteral("5")}}, false), {});
        row("a drop x that is no number without ball drop",
            level({{8, QStringLiteral("right")}}, false), {});
        row("drop y values that are no numbers without ball drop",
            level({{9, QStringLiteral("up")}, {10, QStringLiteral("1.5")}}, false), {});
        // The same text as in the row above, now with ball drop on, so that the silence there is
        // shown to depend on ball drop and not on the field.
        line = level({{9, QStringLiteral("up")}});
        row("a drop y that is no number with ball drop", line,
            {at(QStringLiteral("level-number"), line, 9, 2)});

        line = level({{4, QStringLiteral("2")}});
        row("direction", line, {at(QStringLiteral("level-direction"), line, 4, 1)});
        row("direction left", level({{4, QStringLiteral("-1")}}), {});
        line = level({{18, QStringLiteral("3")}});
        row("weapon", line, {at(QStringLiteral("level-weapon"), line, 18, 1)});
        row("gun", level({{18, QStringLiteral("2")}}), {});

        line = level({{20, QStringLiteral("3")}});
        row("background past the list", line, {at(QStringLiteral("level-background"), line, 20, 1)});
        line = level({{20, QStringLiteral("-1")}});
        row("background below 0", line, {at(QStringLiteral("level-background"), line, 20, 2)});
        row("last background", level({{20, QStringLiteral("2")}}), {});
        // An empty optional means that the size of the list is not known, and then no number can
        // be called past its end. The same line is reported when the size is known to be 3.
        row("background list unknown", level({{20, QStringLiteral("3")}}), {},
            ScenarioContext{std::nullopt, 2, 4});
        line = level({{21, QStringLiteral("4")}});
        row("start sound past the list", line, {at(QStringLiteral("level-sound"), line, 21, 1)});
        line = level({{22, QStringLiteral("-2")}});
        row("end sound below 0", line, {at(QStringLiteral("level-sound"), line, 22, 2)});
        row("last sound", level({{21, QStringLiteral("3")}, {22, QStringLiteral("0")}}), {});
        // Far past the four sounds of `known`, yet accepted: the range check must let this value
        // through before it compares with the list size.
        row("random sounds", level({{21, QStringLiteral("556556")}}), {});
        row("sound list unknown", level({{22, QStringLiteral("9")}}), {},
            ScenarioContext{3, 2, std::nullopt});
        line = level({{24, QStringLiteral("2")}});
        row("type past the file", line, {at(QStringLiteral("level-ball-type"), line, 24, 1)});
        row("type past the file without ball drop", level({{24, QStringLiteral("2")}}, false), {});
        row("type with the game's own file", level({{24, QStringLiteral("2")}}), {},
            ScenarioContext{3, std::nullopt, 4});
        row("first type of an empty context", level({}), {}, ScenarioContext{});
        // A count of 0 differs from an unknown count: with no blocks even type 0 does not exist.
        // The default line raises nothing else here, although the other two counts are 0 as well.
        line = level({{24, QStringLiteral("0")}});
        row("type 0 of a file without blocks", line,
            {at(QStringLiteral("level-ball-type"), line, 24, 1)}, ScenarioContext{0, 0, 0});
    }

    void levelLines()
    {
        QFETCH(QString, line);
        QFETCH(ScenarioContext, context);
        QFETCH(QStringList, expected);
        // The last argument says whether a level line came before. False is passed on purpose, as
        // a level line needs none. The line number 9 is arbitrary and only has to come back in
        // each finding; the file name stays empty, as a check of one line is not told it.
        const QList<Finding> findings = checkScenarioLine(line, 9, context, false);
        QCOMPARE(shortly(findings), expected);
        for (const Finding &finding : findings) {
            QCOMPARE(finding.line, 9);
            QVERIFY(finding.file.isEmpty());
            QVERIFY2(finding.message.contains(QStringLiteral("field"))
                         || finding.message.contains(QStringLiteral("level line")),
                     qPrintable(finding.message));
        }
    }

    void messagesNameTheFieldAndCountFromZero()
    {
        // With two blocks the valid types are 0 and 1, so 2 is the first past the end. The message
        // has to quote the field number, its name, the typed value and the range, with the field
        // number counted from 0 as in the rows.
        const QString line = level({{24, QStringLiteral("2")}});
        const QList<Finding> findings = checkScenarioLine(line, 1, known, false);
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].severity, Severity::Error);
        QCOMPARE(findings[0].message,
                 QStringLiteral("field 24 \"int typeNo\" is \"2\": not a block of the ball type "
                                "file: it has 2 blocks, counted from 0: use 0 to 1"));
        // Extra fields most likely come from a comma typed into the free text, so the message has
        // to mention that cause and name the text field, field 2.
        const QList<Finding> split =
            checkScenarioLine(level({{2, QStringLiteral("a,b")}}), 1, known, false);
        QVERIFY(split[0].message.contains(QStringLiteral("a comma inside a field")));
        QVERIFY(split[0].message.contains(QStringLiteral("String name")));
    }

    // Every number past the end of its list is the same fault, with the same severity; and a
    // flag the game reads as false where it was not written so is an error.
    void sameFaultSameSeverity_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rule");
        QTest::newRow("background") << level({{20, QStringLiteral("3")}}) << "level-background";
        QTest::newRow("start sound") << level({{21, QStringLiteral("4")}}) << "level-sound";
        QTest::newRow("end sound") << level({{22, QStringLiteral("4")}}) << "level-sound";
        QTest::newRow("level ball type") << level({{24, QStringLiteral("2")}}) << "level-ball-type";
        QTest::newRow("ball type") << ball({{5, QStringLiteral("2")}}) << "ball-type";
        QTest::newRow("flag with a blank") << level({{13, QStringLiteral("true ")}})
                                           << "level-boolean";
        QTest::newRow("misspelt flag") << level({{13, QStringLiteral("ture")}}) << "level-boolean";
    }

    void sameFaultSameSeverity()
    {
        QFETCH(QString, line);
        QFETCH(QString, rule);
        // A level above is assumed, since otherwise the ball row would also get ball-before-level
        // and the count of one would fail.
        const QList<Finding> findings = checkScenarioLine(line, 1, known, true);
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].rule, rule);
        // Comparing with the shared constant and then with Error fixes both that the rules agree
        // and what they agree on. Changing the constant alone makes this test fail.
        QCOMPARE(findings[0].severity, pastTheEnd);
        QCOMPARE(findings[0].severity, Severity::Error);
    }

    // A number past the end of its list has no fix, as only the user knows which was meant; the
    // finding says what there is to choose from, for a window to tell where no fix is offered.
    void pastTheEndSaysWhatThereIs_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ScenarioContext>("context");
        QTest::addColumn<QString>("noFix");
        QTest::newRow("background") << level({{20, QStringLiteral("3")}}) << known
                                    << "the background list has lines 0 to 2";
        QTest::newRow("sound") << level({{21, QStringLiteral("4")}}) << known
                               << "the sound list has lines 0 to 3";
        QTest::newRow("level ball type") << level({{24, QStringLiteral("2")}}) << known
                                         << "the file has types 0 to 1";
        // The range in the text follows the count: 3 blocks give "0 to 2". The two rows below
        // cover the counts where a range would read wrongly, 1 giving "type 0 only" and 0 giving
        // "no types".
        QTest::newRow("ball type") << ball({{5, QStringLiteral("5")}})
                                   << ScenarioContext{3, 3, 4} << "the file has types 0 to 2";
        QTest::newRow("one ball type") << ball({{5, QStringLiteral("1")}})
                                       << ScenarioContext{3, 1, 4} << "the file has type 0 only";
        QTest::newRow("no ball types") << ball({{5, QStringLiteral("0")}})
                                       << ScenarioContext{3, 0, 4} << "the file has no types";
    }

    void pastTheEndSaysWhatThereIs()
    {
        QFETCH(QString, line);
        QFETCH(ScenarioContext, context);
        QFETCH(QString, noFix);
        const QList<Finding> findings = checkScenarioLine(line, 1, context, true);
        QCOMPARE(findings.size(), 1);
        // The absence of a fix and the explaining text go together: a finding of this kind must
        // carry noFix, or a window would have nothing to show in place of the fix.
        QVERIFY(!findings[0].fix);
        QCOMPARE(findings[0].noFix, noFix);
    }

    // A count of fields is "1 field", "2 fields".
    void fieldCountsInWords_data()
    {
        // Only the start of each message is given, so the wording after the counts may change
        // freely. The counts 26 and 6 must follow levelFields and ballFields if a field is added.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::newRow("level line, one field") << "L 1" << "level line has 1 field, not 26";
        QTest::newRow("level line, two fields") << "L 1,2" << "level line has 2 fields, not 26";
        QTest::newRow("ball line, one field") << "B 1" << "ball line has 1 field, not 6 (x, y";
        QTest::newRow("ball line, two fields") << "B 1,2" << "ball line has 2 fields, not 6 (x, y";
    }

    void fieldCountsInWords()
    {
        QFETCH(QString, line);
        QFETCH(QString, start);
        const QList<Finding> findings = checkScenarioLine(line, 1, known, true);
        QCOMPARE(findings.size(), 1);
        QVERIFY2(findings[0].message.startsWith(start), qPrintable(findings[0].message));
    }

    void ballLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("levelAbove");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char *name, const QString &line, const QStringList &expected,
                            bool levelAbove = true) {
            QTest::newRow(name) << line << levelAbove << expected;
        };
        row("defaults", ball({}), {});
        // Only the tag is marked, as the fields themselves are fine and the fault is the line's
        // place in the file.
        row("before any level line", ball({}), {QStringLiteral("ball-before-level@1+1")}, false);
        // Five digits and four commas give the length 9 from column 3 on.
        row("too few fields", QStringLiteral("B 1,2,3,4,5"),
            {QStringLiteral("ball-field-count@3+9")});
        QString line = ball({{0, QStringLiteral("5.5")}});
        row("x not whole", line, {at(QStringLiteral("ball-number"), line, 0, 3)});
        // Velocity is a decimal field, so a point and an exponent are allowed, whereas x in field
        // 0 has to be a whole number and "5.5" is reported.
        row("velocity with a point", ball({{3, QStringLiteral("-10.5")}}), {});
        row("velocity with an exponent", ball({{3, QStringLiteral("1e3")}}), {});
        line = ball({{3, QStringLiteral("fast")}});
        row("velocity no number", line, {at(QStringLiteral("ball-number"), line, 3, 4)});
        line = ball({{2, QStringLiteral("5")}});
        row("size above 4", line, {at(QStringLiteral("ball-size"), line, 2, 1)});
        line = ball({{4, QStringLiteral("2")}});
        row("direction", line, {at(QStringLiteral("ball-direction"), line, 4, 1)});
        line = ball({{5, QStringLiteral("2")}});
        row("type past the file", line, {at(QStringLiteral("ball-type"), line, 5, 1)});
        row("last type", ball({{5, QStringLiteral("1")}}), {});
    }

    void ballLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, levelAbove);
        QFETCH(QStringList, expected);
        QCOMPARE(shortly(checkScenarioLine(line, 1, known, levelAbove)), expected);
    }

    // Lines that are neither level nor ball lines. The finding covers the text up to the first
    // blank: "X" is 1 long, but "L1,2" has no blank and is marked whole, 4 long. Tags are case
    // sensitive.
    void otherLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("other tag") << "X 1,2" << QStringList{QStringLiteral("scenario-tag@1+1")};
        QTest::newRow("tag without blank") << "L1,2"
                                           << QStringList{QStringLiteral("scenario-tag@1+4")};
        QTest::newRow("lower case tag") << "l 1" << QStringList{QStringLiteral("scenario-tag@1+1")};
        QTest::newRow("empty line") << ""
                                    << QStringList{QStringLiteral("scenario-empty-line@1+0")};
    }

    void otherLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        const QList<Finding> findings = checkScenarioLine(line, 1, known, true);
        QCOMPARE(shortly(findings), expected);
        // An empty line is only a note, an unknown tag a warning. The comparison above returns on
        // a mismatch, so findings holds one entry by the time it is indexed.
        QCOMPARE(findings[0].severity, line.isEmpty() ? Severity::Note : Severity::Warning);
    }

    void headerFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const int header = 1, type = 2, lives = 5, bonus = 6;
        QTest::newRow("header") << header << "<Kolabrix Scenario File v1.2>" << QStringList();
        QTest::newRow("older header") << header << "<Kolabrix Scenario File v1.1>"
                                      << QStringList{QStringLiteral("scenario-header@1+29")};
        QTest::newRow("type file") << type << "BallType=type.kxbt" << QStringList();
        QTest::newRow("type file empty") << type << "BallType=" << QStringList();
        QTest::newRow("type file key misspelt")
            << type << "Balltype=type.kxbt" << QStringList{QStringLiteral("scenario-type-file@1+18")};
        QTest::newRow("lives") << lives << "3" << QStringList();
        QTest::newRow("lives in words") << lives << "three"
                                        << QStringList{QStringLiteral("scenario-starting-lives@1+5")};
        QTest::newRow("lives with a blank") << lives << "3 "
                                            << QStringList{QStringLiteral("scenario-starting-lives@1+2")};
        QTest::newRow("bonus") << bonus << "500,1000,3000" << QStringList();
        QTest::newRow("no bonus") << bonus << "" << QStringList();
        // "500," takes four columns, so the missing score sits at column 5 with length 0. With a
        // blank instead, as in the next row, the blank counts as part of the score and " 1000" is
        // 5 long.
        QTest::newRow("bonus with an empty score")
            << bonus << "500,,1000" << QStringList{QStringLiteral("scenario-bonus-lives@5+0")};
        QTest::newRow("bonus with a blank")
            << bonus << "500, 1000" << QStringList{QStringLiteral("scenario-bonus-lives@5+5")};
        // Each score is compared with the one just before it, and an equal score does not count as
        // rising. The second 1000, at column 10, and the 200, at column 15, are therefore both
        // reported.
        QTest::newRow("bonus not rising")
            << bonus << "500,1000,1000,200"
            << QStringList{QStringLiteral("scenario-bonus-order@10+4"),
                           QStringLiteral("scenario-bonus-order@15+3")};
    }

    void headerFields()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Any number other than 1, 2 and 5 ends up in the bonus lives check, so a row for another
        // header line needs its own branch first.
        const QList<Finding> findings = field == 1   ? checkScenarioHeaderLine(text)
                                        : field == 2 ? checkTypeFileLine(text)
                                        : field == 5 ? checkStartingLives(text)
                                                     : checkBonusLives(text);
        QCOMPARE(shortly(findings), expected);
        for (const Finding &finding : findings)
            QCOMPARE(finding.line, field);
    }

    // A line of thousands of faulty scores reports as a file does: the budget, then one count
    // at the first score past it.
    void bonusLivesWithinTheBudget_data()
    {
        // Every score is one character and its comma another, so score n, counted from 0, starts
        // at column 2n + 1. The first row has 301 faulty scores; a budget of 200 leaves 101 to be
        // counted, the first of them at column 401. In the second row the faults start one score
        // later, which gives 403.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("lastKept");
        QTest::addColumn<int>("firstDroppedColumn");
        QTest::newRow("not numbers") << QStringLiteral("x,").repeated(300) + u'x'
                                     << QStringLiteral("scenario-bonus-lives")
                                     << QStringLiteral("bonus life score \"x\": not a whole number "
                                                       "(a sign and digits, no blanks or decimal "
                                                       "point); the scores are whole numbers "
                                                       "separated by commas")
                                     << 2 * int(FindingCap::findingsPerRule) + 1;
        // The first score rises above none: the findings start at the second.
        QTest::newRow("not rising") << QStringLiteral("5,").repeated(301) + u'5'
                                    << QStringLiteral("scenario-bonus-order")
                                    << QStringLiteral("bonus life score 5 does not rise above the "
                                                      "one before it (5)")
                                    << 2 * int(FindingCap::findingsPerRule) + 3;
    }

    void bonusLivesWithinTheBudget()
    {
        QFETCH(QString, text);
        QFETCH(QString, rule);
        QFETCH(QString, lastKept);
        QFETCH(int, firstDroppedColumn);
        const QList<Finding> findings = checkBonusLives(text);
        // The extra entry is the closing count. It carries the same rule as the kept findings, so
        // filtering by rule keeps the count together with what it sums up.
        QCOMPARE(findings.size(), FindingCap::findingsPerRule + 1);
        for (const Finding &finding : findings)
            QCOMPARE(finding.rule, rule);
        QCOMPARE(findings[FindingCap::findingsPerRule - 1].message, lastKept);
        QCOMPARE(findings.last().message, QStringLiteral("and 101 more like it"));
        QCOMPARE(findings.last().column, firstDroppedColumn);
    }

    void typeFileOfLineTwo()
    {
        QCOMPARE(typeFileOf(u"BallType=a b.kxbt"), std::optional<QString>(QStringLiteral("a b.kxbt")));
        // A line with the key but no name gives an empty text, while a line without the key gives
        // no value at all. Callers can thus tell an empty entry from a wrong line.
        QCOMPARE(typeFileOf(u"BallType="), std::optional<QString>(QString()));
        QCOMPARE(typeFileOf(u"Type=a.kxbt"), std::nullopt);
        QVERIFY(isGamesOwnTypeFile(u"default"));
        QVERIFY(!isGamesOwnTypeFile(u"Default"));
    }

    void wholeFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("defaults, no levels") << scenarioBytes(QString()) << QStringList();
        const QString levels = level({}, false) + u'\n' + ball({}) + u'\n' + level({}, true);
        QTest::newRow("defaults with levels") << scenarioBytes(levels) << QStringList();
        QTest::newRow("levels ending in a line break")
            << scenarioBytes(levels + u'\n') << QStringList{QStringLiteral("scenario-empty-line@10:1+0")};
        QTest::newRow("ball first, as Add This Ball leaves it")
            << scenarioBytes(u'\n' + ball({}) + u'\n' + level({}))
            << QStringList{QStringLiteral("ball-before-level@8:1+1"),
                           QStringLiteral("scenario-empty-line@7:1+0")};
        ScenarioHeader header = defaultScenarioHeader();
        header.startingLives = QStringLiteral("x");
        header.bonusLives = QStringLiteral("9,1");
        QTest::newRow("header values")
            << scenarioBytes(level({}), header)
            << QStringList{QStringLiteral("scenario-bonus-order@6:3+1"),
                           QStringLiteral("scenario-starting-lives@5:1+1")};
        QTest::newRow("lines ending in CR alone")
            << QByteArray("<Kolabrix Scenario File v1.2>\rBallType=t\r\r\r3\r\r") + level({}).toLatin1()
                   + "\rX"
            << QStringList{QStringLiteral("scenario-tag@8:1+1")};
        QTest::newRow("short") << QByteArray("<Kolabrix Scenario File v1.2>\r\nBallType=t\r\n")
                               << QStringList{QStringLiteral("scenario-short@2:1+0")};
        QTest::newRow("empty") << QByteArray()
                               << QStringList{QStringLiteral("scenario-short@1:1+0")};
        QTest::newRow("a level line two levels down")
            << scenarioBytes(level({}) + u'\n' + level({{18, QStringLiteral("7")}}))
            << QStringList{QStringLiteral("level-weapon@8:%1+1")
                               .arg(fieldColumn(level({{18, QStringLiteral("7")}}), 18))};
    }

    // A header short of a line says so once, where the levels start too early, and the lines
    // from there on are judged as level and ball lines, not as header values.
    void missingHeaderLines_data()
    {
        // The numbers are 0-based positions in the header. Author and title are both free text, so
        // when one is gone the message cannot tell which and has to name both.
        QTest::addColumn<QList<int>>("dropped");
        QTest::addColumn<QString>("missing");
        QTest::newRow("header line") << QList<int>{0} << "(header line)";
        QTest::newRow("ball type line") << QList<int>{1} << "(ball type file)";
        QTest::newRow("author") << QList<int>{2} << "(author or title)";
        QTest::newRow("title") << QList<int>{3} << "(author or title)";
        QTest::newRow("starting lives") << QList<int>{4} << "(starting lives)";
        QTest::newRow("bonus lives") << QList<int>{5} << "bonus lives)";
        QTest::newRow("two lines") << QList<int>{2, 3} << "(author, title)";
    }

    void missingHeaderLines()
    {
        QFETCH(QList<int>, dropped);
        QFETCH(QString, missing);
        // The header gets a real text for author, title, lives and bonus, so that a shift caused
        // by a dropped line shows and is not hidden by empty lines.
        ScenarioHeader header = defaultScenarioHeader();
        header.author = QStringLiteral("Anon.");
        header.title = QStringLiteral("A title");
        header.startingLives = QStringLiteral("3");
        header.bonusLives = QStringLiteral("500,1000,3000,10000,20000,60000");
        const QString levels = level({}) + u'\n' + ball({}) + u'\n' + level({});
        QList<QByteArray> lines = scenarioBytes(levels, header).split('\n');
        // Removes from the highest position down, as removing a lower line first would shift the
        // ones still to be dropped.
        for (qsizetype i = dropped.size() - 1; i >= 0; --i)
            lines.removeAt(dropped[i]);
        const QList<Finding> findings = checkScenarioText(lines.join('\n'), known);
        const int levelsStart = 7 - int(dropped.size());
        QCOMPARE(shortly(findings, true),
                 QStringList{QStringLiteral("scenario-header-missing@%1:1+1").arg(levelsStart)});
        QVERIFY(findings.size() <= 3);
        for (const Finding &finding : findings) {
            if (finding.rule == QLatin1String("scenario-header-missing")) {
                QCOMPARE(finding.severity, Severity::Error);
                QVERIFY2(finding.message.contains(missing), qPrintable(finding.message));
            }
        }
    }

    void wholeFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QCOMPARE(shortly(checkScenarioText(bytes, known), true), expected);
    }

    void ballListsNeedNoLevelAbove()
    {
        const QByteArray bytes = (ball({}) + QStringLiteral("\r\n") + ball({{2, QStringLiteral("9")}}))
                                     .toLatin1();
        QCOMPARE(shortly(checkBallListText(bytes, known), true),
                 QStringList{QStringLiteral("ball-size@2:%1+1")
                                 .arg(fieldColumn(ball({{2, QStringLiteral("9")}}), 2))});
    }
};

// The checks work on plain strings and bytes, so no application object is created. The class has
// Q_OBJECT and is defined in this source file, so the moc output has to be included after it.
QTEST_APPLESS_MAIN(TestScenarioRules)
#include "test_scenario_rules.moc"
