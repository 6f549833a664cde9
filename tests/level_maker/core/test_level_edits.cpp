/*
 * Checks the edits made to level text and the index that follows them. Line edits are compared as
 * whole strings, while changes to a list of lines go through LineChange, which says where to
 * start, how many lines go and which come in. LevelIndex is handed a reader for the lines with
 * each call, so a test must change its list first and then tell the index, as followsEdits does.
 * An index rebuilt from the finished text serves there as the measure for the one that was
 * updated.
 */
#include "level_edits.h"
#include "level_fields.h"
#include "level_index.h"
#include "level_lines.h"

#include <QTest>

using namespace kolabrix::level_maker;

namespace {

// Takes the default text of the fields in levelFields() order, so a position in this list is the
// field number used throughout the tests.
QStringList defaults()
{
    QStringList fields;
    for (const FieldTexts &field : levelFields())
        fields.append(field.defaultText);
    return fields;
}

// Field 2 is the level's name. With ballDrop off, levelLine puts placeholders into some fields in
// place of the defaults.
QString level(const QString &name, bool ballDrop = false)
{
    QStringList fields = defaults();
    fields[2] = name;
    return levelLine(fields, ballDrop);
}

// Builds an index from scratch. The reader uses value(), which gives an empty string for a line
// number outside the list instead of failing.
LevelIndex indexOf(const QStringList &lines)
{
    LevelIndex index;
    index.rebuild(int(lines.size()), [&](int line) { return lines.value(line); });
    return index;
}

QList<int> levelLines(const LevelIndex &index)
{
    QList<int> lines;
    for (int i = 0; i < index.levelCount(); ++i)
        lines.append(index.levelLine(i));
    return lines;
}

} // namespace

class TestLevelEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A field gets its new text and every other character of the line stays.
    void lineWithFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ball x") << "B 50,50,4,-10,1,0" << 0 << "123" << "B 123,50,4,-10,1,0";
        QTest::newRow("ball last") << "B 50,50,4,-10,1,0" << 5 << "2" << "B 50,50,4,-10,1,2";
        // Fields are what stands between the commas, blanks included. Field 0 is " 50 " and keeps
        // its blanks, while field 1 is " 7" and is replaced together with its blank, which gives "
        // 50 ,9".
        QTest::newRow("blanks kept") << "B  50 , 7,4" << 1 << "9" << "B  50 ,9,4";
        QTest::newRow("empty field") << "B 1,,3" << 1 << "-4" << "B 1,-4,3";
        QTest::newRow("more fields than six") << "B 1,2,3,4,5,6,7,8" << 7 << "x"
                                              << "B 1,2,3,4,5,6,7,x";
        // A null QString stands for "no result": the line has fields 0 and 1, so field 2 cannot be
        // set, and it is not appended either.
        QTest::newRow("missing field") << "B 1,2" << 2 << "3" << QString();
        QTest::newRow("no tag") << "B1,2,3" << 0 << "3" << QString();
        // A tag with nothing after its blank has no field 0 to write, unlike the empty field
        // between two commas above.
        QTest::newRow("empty rest") << "B " << 0 << "3" << QString();
    }

    void lineWithFields()
    {
        QFETCH(QString, line);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<QString> changed =
            kolabrix::level_maker::lineWithFields(line, {{field, text}});
        // isNull tells a refused edit from an expected empty line, which isEmpty would not.
        QCOMPARE(changed.has_value(), !expected.isNull());
        if (changed)
            QCOMPARE(*changed, expected);
    }

    void twoFieldsAtOnce()
    {
        // The fields come in descending order and both texts change length, "50" to "-300" and
        // "50" to "7". The result shows that writing one field does not shift the place where the
        // other is written.
        QCOMPARE(*kolabrix::level_maker::lineWithFields(
                     u"B 50,50,4,-10,1,0", {{1, QStringLiteral("-300")}, {0, QStringLiteral("7")}}),
                 QStringLiteral("B 7,-300,4,-10,1,0"));
    }

    // "Use Ball Drop" in the editor writes what Add This Level writes for the same box.
    void ballDropWritesWhatAddLevelWrites_data()
    {
        QTest::addColumn<bool>("startWithDrop");
        QTest::addColumn<bool>("switchTo");
        // Both rows start from the opposite state, so the switch has to change the line to pass.
        QTest::newRow("off") << true << false;
        QTest::newRow("on") << false << true;
    }

    void ballDropWritesWhatAddLevelWrites()
    {
        QFETCH(bool, startWithDrop);
        QFETCH(bool, switchTo);
        const QString line = level(QStringLiteral("Drop"), startWithDrop);
        // ballDropFields works on the fields the line has now and returns the ones to write;
        // lineWithFields then puts them into the line. Comparing with levelLine's own output ties
        // the two ways of writing a level together.
        const QString switched = *kolabrix::level_maker::lineWithFields(
            line, ballDropFields(splitFields(stripTag(line)), switchTo));
        // Add Level with its defaults writes exactly this line.
        QCOMPARE(switched, level(QStringLiteral("Drop"), switchTo));
        QCOMPARE(readLevelLine(switched).useBallDrop, std::optional<bool>(switchTo));
    }

    // Switched on, values other than the placeholders stay.
    void ballDropOnKeepsOwnValues()
    {
        QStringList fields = defaults();
        fields[3] = QStringLiteral("99999");
        fields[5] = QStringLiteral("2");
        fields[6] = QStringLiteral("-999");
        const QString line = levelLine(fields, true);
        const QList<FieldText> written = ballDropFields(splitFields(stripTag(line)), true);
        // Field 5 holds "2", which is no placeholder, so it is left out. Field 23 already has its
        // default and is left out too. Fields 3 and 6 held 99999 and -999 and get the defaults
        // 10000 and 4. The comparison also fixes the order of the list.
        QCOMPARE(written, (QList<FieldText>{{3, QStringLiteral("10000")},
                                            {6, QStringLiteral("4")}}));
    }

    void applyLineChange_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("expected");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("replace") << abc << 1 << 1 << QStringList{"x"} << QStringList{"a", "x", "c"};
        QTest::newRow("insert before") << abc << 0 << 0 << QStringList{"x"}
                                       << QStringList{"x", "a", "b", "c"};
        // A start equal to the number of lines is valid and appends.
        QTest::newRow("insert at end") << abc << 3 << 0 << QStringList{"x"}
                                       << QStringList{"a", "b", "c", "x"};
        QTest::newRow("remove last") << abc << 2 << 1 << QStringList() << QStringList{"a", "b"};
        QTest::newRow("swap") << abc << 0 << 3 << QStringList{"c", "a", "b"}
                              << QStringList{"c", "a", "b"};
    }

    void applyLineChange()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, expected);
        // The list is changed in place, so the fetched copy is both input and result.
        kolabrix::level_maker::applyLineChange(lines, LineChange{first, removed, inserted});
        QCOMPARE(lines, expected);
    }

    void swapPutsTheLowerRunFirst()
    {
        // The two runs are neighbours of unequal length, two lines and three. A swap that assumed
        // equal lengths would lose or repeat a line here. mid() hands over copies, so changing the
        // list does not disturb what is being put back.
        QStringList lines{"L 1", "B 1", "L 2", "B 2", "B 3"};
        kolabrix::level_maker::applyLineChange(
            lines, swap(0, lines.mid(0, 2), lines.mid(2, 3)));
        QCOMPARE(lines, (QStringList{"L 2", "B 2", "B 3", "L 1", "B 1"}));
    }

    // The list of levels: where each level stands, its name and its balls.
    void levelList_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("levelLines");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("balls");
        // An empty text is still one empty line, and it gives no levels.
        QTest::newRow("empty text") << QStringList{QString()} << QList<int>() << QStringList()
                                    << QList<int>();
        QTest::newRow("levels without balls")
            << QStringList{level("One"), level("Two")} << QList<int>{0, 1}
            << QStringList{"One", "Two"} << QList<int>{0, 0};
        // The two balls above the level line belong to no level, so One counts just the ball below
        // it.
        QTest::newRow("balls before the first level")
            << QStringList{QString(), "B 1,1,4,0,0,0", "B 2,2,4,0,0,0", level("One"),
                           "B 3,3,4,0,0,0"}
            << QList<int>{3} << QStringList{"One"} << QList<int>{1};
        // A note, an empty line and an unknown tag neither count as balls nor end the level: the
        // ball after them is still One's second. The lower-case b is not counted.
        QTest::newRow("other lines")
            << QStringList{level("One"), "B 1,1,4,0,0,0", "# a note", QString(), "X 1",
                           "B 2,2,4,0,0,0", "b 3,3,4,0,0,0", level("Two")}
            << QList<int>{0, 7} << QStringList{"One", "Two"} << QList<int>{2, 0};
        QTest::newRow("damaged level line")
            << QStringList{"L 5000,-1", "B 1,1,4,0,0,0", "L5000,-1,Glued", "L  5000,-1,Blank"}
            << QList<int>{0, 3} << QStringList{QString(), "Blank"} << QList<int>{1, 0};
    }

    void levelList()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, levelLines);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, balls);
        LevelIndex index = indexOf(lines);
        // The leading colons reach the helper at namespace scope, because the fetched variable has
        // the same name.
        QCOMPARE(::levelLines(index), levelLines);
        for (int i = 0; i < index.levelCount(); ++i) {
            // No function for findings is given here; the name and the ball count are made without
            // one. The limit of 1000 lines lies far above the rows' lengths.
            const LevelSummary &summary =
                index.summary(i, [&](int line) { return lines.value(line); }, nullptr, 1000);
            QCOMPARE(summary.name, names.at(i));
            QCOMPARE(summary.balls, balls.at(i));
        }
    }

    // Edits keep the list as a fresh read of the whole text would make it, and the level of
    // every line.
    void followsEdits_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::newRow("a ball added") << 2 << 0 << QStringList{"B 9,9,4,0,0,0"};
        QTest::newRow("a level added in the middle") << 3 << 0 << QStringList{level("New")};
        QTest::newRow("a level line removed") << 3 << 1 << QStringList();
        QTest::newRow("a level line typed over") << 0 << 1 << QStringList{"B 0,0,4,0,0,0"};
        QTest::newRow("levels swapped") << 0 << 5
                                        << QStringList{level("Two"), "B 3,3,4,0,0,0",
                                                       level("One"), "B 1,1,4,0,0,0",
                                                       "B 2,2,4,0,0,0"};
        // The seven lines give way to one empty line, as a cleared text still has one.
        QTest::newRow("everything removed") << 0 << 7 << QStringList{QString()};
    }

    void followsEdits()
    {
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(QStringList, inserted);
        QStringList lines{level("One"), "B 1,1,4,0,0,0", "B 2,2,4,0,0,0", level("Two"),
                          "B 3,3,4,0,0,0", level("Three"), QString()};
        LevelIndex index = indexOf(lines);
        // A summary made before the edit is made again after it.
        for (int i = 0; i < index.levelCount(); ++i)
            index.summary(i, [&](int line) { return lines.value(line); }, nullptr, 1000);
        kolabrix::level_maker::applyLineChange(lines, LineChange{first, removed, inserted});
        // The reader has to see the text as it is after the change, so this call follows
        // applyLineChange. The index learns the size of the change from the three numbers.
        index.linesReplaced(first, removed, int(inserted.size()),
                            [&](int line) { return lines.value(line); });
        const LevelIndex fresh = indexOf(lines);
        QCOMPARE(index.lineCount(), int(lines.size()));
        QCOMPARE(::levelLines(index), ::levelLines(fresh));
        for (int line = 0; line < lines.size(); ++line)
            QCOMPARE(index.levelAt(line), fresh.levelAt(line));
        // The index made above is const, so the summaries are asked of a copy that is not.
        LevelIndex freshCopy = fresh;
        for (int i = 0; i < index.levelCount(); ++i) {
            const auto lineAt = [&](int line) { return lines.value(line); };
            QCOMPARE(index.summary(i, lineAt, nullptr, 1000).balls,
                     freshCopy.summary(i, lineAt, nullptr, 1000).balls);
            QCOMPARE(index.summary(i, lineAt, nullptr, 1000).name,
                     freshCopy.summary(i, lineAt, nullptr, 1000).name);
        }
    }

    void gravestFindingOfALevel()
    {
        const QStringList lines{level("One"), "B 1,1,4,0,0,0", "B bad", level("Two")};
        LevelIndex index = indexOf(lines);
        // Stands in for the real check of a line: 1 for the first ball, 2 for the bad one and
        // nothing elsewhere. The greater number is the graver finding.
        const auto gravest = [](int line, QStringView) -> std::optional<int> {
            return line == 1 ? std::optional<int>(1) : line == 2 ? std::optional<int>(2)
                                                                 : std::nullopt;
        };
        const auto lineAt = [&](int line) { return lines.value(line); };
        QCOMPARE(index.summary(0, lineAt, gravest, 1000).gravest, std::optional<int>(2));
        QCOMPARE(index.summary(1, lineAt, gravest, 1000).gravest, std::optional<int>());
        // Only the lines looked at count.
        LevelIndex cut = indexOf(lines);
        const LevelSummary &first = cut.summary(0, lineAt, gravest, 2);
        QCOMPARE(first.gravest, std::optional<int>(1));
        QVERIFY(first.cut);
    }
};

QTEST_GUILESS_MAIN(TestLevelEdits)
#include "test_level_edits.moc"
