/*
 * Checks the rules that judge a level's or a ball's fields one text at a time. A test starts from
 * the default texts, overwrites some by index, runs the field check and compares the findings,
 * written as short strings that begin with the field's index. The index is thus shared by the
 * changes, the texts and the expected strings, so inserting a field moves the numbers in the data
 * rows. One test goes further and applies the offered fix to the field's text.
 */
#include "check_test_helpers.h"
#include "field_rules.h"
#include "fixes.h"
#include "level_fields.h"

#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;
using kolabrix::testing::shortly;

namespace {

// The order of the field table is kept, so a position in this list is the field number that the
// data rows use.
QStringList levelDefaults()
{
    QStringList texts;
    for (const level_maker::FieldTexts &field : level_maker::levelFields())
        texts.append(field.defaultText);
    return texts;
}

QStringList ballDefaults()
{
    QStringList texts;
    for (const level_maker::FieldTexts &field : level_maker::ballFields())
        texts.append(field.defaultText);
    return texts;
}

// "field:rule@column+length" for every finding of every field, columns within the field.
QStringList byField(const QList<QList<Finding>> &findings)
{
    // Fields without findings add nothing, so a clean set of fields gives an empty list. A
    // misspelt flag in field 13 gives "13:level-boolean@1+5".
    QStringList found;
    for (qsizetype i = 0; i < findings.size(); ++i) {
        for (const QString &each : shortly(findings.at(i)))
            found.append(QString::number(i) + u':' + each);
    }
    return found;
}

using Changes = QList<std::pair<int, QString>>;

} // namespace

class TestFieldRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelFields_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<bool>("useBallDrop");
        QTest::addColumn<int>("ballTypes");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("the defaults") << Changes{} << false << 1 << QStringList();
        QTest::newRow("the defaults with ball drop") << Changes{} << true << 1 << QStringList();
        QTest::newRow("a misspelt flag")
            << Changes{{13, "flase"}} << false << 1 << QStringList{"13:level-boolean@1+5"};
        // The whole field is marked and not just the comma: the text has 17 characters, hence
        // 1+17.
        QTest::newRow("a comma in the name")
            << Changes{{2, "Harlan, the first"}} << false << 1
            << QStringList{"2:level-field-count@1+17"};
        QTest::newRow("commas in two fields")
            << Changes{{2, "a,b"}, {17, "3,000"}} << true << 1
            << QStringList{"2:level-field-count@1+3", "17:level-field-count@1+5"};
        // The comma in field 2 must not shift the fields after it: the bad flag is still reported
        // at 13, and the letter O in field 0 is found as well.
        QTest::newRow("a comma in the name and a letter in a number")
            << Changes{{0, "5O00"}, {2, "Harlan, the first"}, {13, "flase"}} << false << 1
            << QStringList{"0:level-number@1+4", "2:level-field-count@1+17",
                           "13:level-boolean@1+5"};
        // The blank counts as part of the marked text, so " 500" has length 4.
        QTest::newRow("a number with blanks")
            << Changes{{11, " 500"}} << false << 1 << QStringList{"11:level-number@1+4"};
        QTest::newRow("the last field")
            << Changes{{25, "ture"}} << true << 1 << QStringList{"25:level-boolean@1+4"};
        // An empty text still needs a place for its finding, which is column 1 with length 0.
        QTest::newRow("an empty number field")
            << Changes{{0, ""}} << false << 1 << QStringList{"0:level-number@1+0"};
        // The fault lies between two fields, 4 against 2, so both of them carry a finding.
        QTest::newRow("drop sizes the wrong way round")
            << Changes{{5, "4"}, {6, "2"}} << true << 1
            << QStringList{"5:level-drop-sizes@1+1", "6:level-drop-sizes@1+1"};
        // Even "x", which is no number, passes here, because without ball drop these two fields
        // are left out of the line.
        QTest::newRow("drop sizes not written without ball drop")
            << Changes{{5, "x"}, {6, "2"}} << false << 1 << QStringList();
        QTest::newRow("a ball type past the end")
            << Changes{{24, "3"}} << true << 2 << QStringList{"24:level-ball-type@1+1"};
    }

    // Each field carries the findings about its own text, as the levels text would mark them
    // in the line the window adds.
    void levelFields()
    {
        // The alias is needed: the comma inside the pair type would split the macro's arguments.
        QFETCH(Changes, changes);
        QFETCH(bool, useBallDrop);
        QFETCH(int, ballTypes);
        QFETCH(QStringList, found);
        QStringList texts = levelDefaults();
        for (const auto &[index, text] : changes)
            texts[index] = text;
        // Only the number of ball types is given; the other two values stay unset.
        const ScenarioContext context{std::nullopt, ballTypes, std::nullopt};
        const QList<QList<Finding>> findings = checkLevelFields(texts, useBallDrop, context);
        // There is one entry per field, empty for a clean one, and the sizes must agree before the
        // indexes in the strings mean anything.
        QCOMPARE(findings.size(), texts.size());
        QCOMPARE(byField(findings), found);
    }

    // A fix is offered on the field's own text.
    void fixesWithinTheField()
    {
        QStringList texts = levelDefaults();
        texts[15] = QStringLiteral("flase");
        texts[17] = QStringLiteral(" 3000 ");
        const QList<QList<Finding>> findings = checkLevelFields(texts, true, {});
        // The fix's columns count from the start of the field. Columns counted along the whole
        // level line would miss the text here.
        QCOMPARE(quickFixOf(texts[15], findings[15].constFirst()).fixedText,
                 QStringLiteral("false"));
        // One fix removes the blanks on both sides.
        QCOMPARE(quickFixOf(texts[17], findings[17].constFirst()).fixedText,
                 QStringLiteral("3000"));
    }

    void ballFields_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("the defaults") << Changes{} << QStringList();
        QTest::newRow("a size that is no number")
            << Changes{{2, "big"}} << QStringList{"2:ball-number@1+3"};
        QTest::newRow("a size too big") << Changes{{2, "5"}} << QStringList{"2:ball-size@1+1"};
        QTest::newRow("a comma in x")
            << Changes{{0, "1,5"}} << QStringList{"0:ball-field-count@1+3"};
        // The test gives one ball type and types count from 0, so 1 is the first number past the
        // end.
        QTest::newRow("a type past the end") << Changes{{5, "1"}} << QStringList{"5:ball-type@1+1"};
        // A comma in field 0 leaves field 2 judged by its own text, as with the level fields.
        QTest::newRow("a comma in x and a size too big")
            << Changes{{0, "1,5"}, {2, "5"}}
            << QStringList{"0:ball-field-count@1+3", "2:ball-size@1+1"};
    }

    void ballFields()
    {
        QFETCH(Changes, changes);
        QFETCH(QStringList, found);
        QStringList texts = ballDefaults();
        for (const auto &[index, text] : changes)
            texts[index] = text;
        const QList<QList<Finding>> findings =
            checkBallFields(texts, ScenarioContext{std::nullopt, 1, std::nullopt});
        QCOMPARE(findings.size(), texts.size());
        QCOMPARE(byField(findings), found);
    }
};

QTEST_MAIN(TestFieldRules)
#include "test_field_rules.moc"
