/*
 * Tests the rules for ball type files on single blocks, on the bytes of whole files, and on the
 * block found around one line of a text. Helpers build the default block and type over chosen
 * lines, so a row shows only what it changes. Most tests compare findings in the short form with
 * line, column and length, which makes the exact place part of the expectation. The image tests
 * work in a temporary folder, since the rules look for real files there; the other tests pass an
 * empty folder path.
 */
#include "ball_type_block.h"
#include "ball_type_reader.h"
#include "ball_type_rules.h"
#include "check_test_helpers.h"
#include "fixes.h"
#include "newline.h"
#include "test_files.h"
#include "text_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;
using namespace kolabrix::balltypes;
using kolabrix::testing::shortly;

namespace {

// The default block's lines with some typed over, by their line in the block (1 is the tag).
QStringList blockLines(bool extended, std::initializer_list<std::pair<int, QString>> typed = {})
{
    BallTypeValues values = defaultBallTypeValues();
    // Set before the block is built, since it decides the tag and whether 4 or 10 lines come out.
    values.extended = extended;
    QStringList lines = ballTypeBlock(values).split(newline());
    // Block lines count from 1 and the list from 0, so {4, ...} replaces lines[3], the sizes line.
    // A number past the end of the block would index outside the list.
    for (const auto &[line, text] : typed)
        lines[line - 1] = text;
    return lines;
}

BallTypeBlockText blockOf(const QStringList &lines, int firstLine = 2)
{
    BallTypeBlockText block;
    block.extended = lines.first() == blockTag(true);
    block.firstLine = firstLine;
    block.lines = lines.mid(1);
    return block;
}

QByteArray fileOf(const QString &body)
{
    const FileFrame frame = ballTypeFileFrame();
    return frame.before + toFileBytes(body) + frame.after;
}

} // namespace

class TestBallTypeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blockLengths()
    {
        // The tag is counted: a simple block is the tag and 3 lines, an extended one the tag and
        // 9.
        QCOMPARE(blockLineCount(false), 4);
        QCOMPARE(blockLineCount(true), 10);
    }

    void blocks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default simple") << blockLines(false) << QStringList();
        QTest::newRow("default extended") << blockLines(true) << QStringList();
        QTest::newRow("simple block one line short")
            << blockLines(false).mid(0, 3) << QStringList{"types-block-lines@2:1+8"};
        QTest::newRow("simple block one line long")
            << blockLines(false) + QStringList{QStringLiteral("x")}
            << QStringList{"types-block-lines@6:1+1"};
        QTest::newRow("simple block two lines long")
            << blockLines(false) + QStringList{QStringLiteral("xy"), QStringLiteral("z")}
            << QStringList{"types-block-lines@6:1+2"};
        QTest::newRow("extended block with the simple length")
            << blockLines(true).mid(0, 4) << QStringList{"types-block-lines@2:1+10"};
        QTest::newRow("sizes line with four items")
            << blockLines(false, {{4, QStringLiteral("1,5,images/Ball,.gif")}})
            << QStringList{"types-sizes-line@5:1+20"};
        // The extra comma makes six items where five belong, so no single item can be blamed and
        // all 16 characters are flagged.
        QTest::newRow("sizes line with a comma in the prefix")
            << blockLines(false, {{4, QStringLiteral("1,5,a,b,.gif,1.5")}})
            << QStringList{"types-sizes-line@5:1+16"};
        QTest::newRow("smallest size no number")
            << blockLines(false, {{2, QStringLiteral("1")}, {3, QStringLiteral("1")},
                                  {4, QStringLiteral("one,1,p,.gif,1")}})
            << QStringList{"types-size@5:1+3"};
        // A reversed range gives no number of values to expect, so the five default points and
        // bounce values add no finding of their own.
        QTest::newRow("smallest above largest")
            << blockLines(false, {{4, QStringLiteral("5,1,p,.gif,1")}})
            << QStringList{"types-sizes@5:1+3"};
        // "1,5,p,.gif," takes 11 characters, which puts the factor at column 12.
        QTest::newRow("factor no number") << blockLines(false, {{4, QStringLiteral("1,5,p,.gif,x")}})
                                          << QStringList{"types-factor@5:12+1"};
        // The second value holds a capital letter O between its digits; it starts at column 5,
        // after "400,".
        QTest::newRow("points value no whole number")
            << blockLines(false, {{2, QStringLiteral("400,3O0,200,100,050")}})
            << QStringList{"types-values@3:5+3"};
        QTest::newRow("bounce values one short")
            << blockLines(false, {{3, QStringLiteral("030,040,050,060")}})
            << QStringList{"types-values-count@4:1+15"};
        // The count follows the range and not the largest size: 3 to 4 is two sizes, so two values
        // on each line are right.
        QTest::newRow("values fit fewer sizes")
            << blockLines(false, {{2, QStringLiteral("1,2")}, {3, QStringLiteral("3,4")},
                                  {4, QStringLiteral("3,4,p,.gif,1")}})
            << QStringList();
        QTest::newRow("number of children no number")
            << blockLines(true, {{6, QStringLiteral("two")}}) << QStringList{"types-children@7:1+3"};
        // Types count from 0 and blocks() passes 2 as their number, so only 0 and 1 exist and the
        // 3 is flagged.
        QTest::newRow("child type past the file")
            << blockLines(true, {{5, QStringLiteral("0,3")}}) << QStringList{"types-child-type@6:3+1"};
        // One child type may stand for all children. The offsets have no such short form: a single
        // X offset for two children is a finding.
        QTest::newRow("one child type for all") << blockLines(true, {{5, QStringLiteral("1")}})
                                                << QStringList();
        QTest::newRow("three child types for two children")
            << blockLines(true, {{5, QStringLiteral("0,0,0")}})
            << QStringList{"types-children-count@6:1+5"};
        QTest::newRow("one X offset for two children")
            << blockLines(true, {{7, QStringLiteral("-5")}})
            << QStringList{"types-children-count@8:1+2"};
        QTest::newRow("a Y offset no number")
            << blockLines(true, {{8, QStringLiteral("00,up")}})
            << QStringList{"types-child-number@9:4+2"};
        // The flag after the space is no direction, so only "+0" is counted and marked.
        QTest::newRow("vertical directions one short")
            << blockLines(true, {{10, QStringLiteral("+0 true")}})
            << QStringList{"types-children-count@11:1+2"};
        QTest::newRow("offset flag misspelt")
            << blockLines(true, {{10, QStringLiteral("+0,+0 ture")}})
            << QStringList{"types-direction-flag@11:7+4"};
        QTest::newRow("offset flag in capitals")
            << blockLines(true, {{10, QStringLiteral("+0,+0 FALSE")}}) << QStringList();
        // A missing flag leaves no text to mark, so the finding has length 0 and sits just behind
        // the five characters, at column 6.
        QTest::newRow("no offset flag") << blockLines(true, {{10, QStringLiteral("+0,+0")}})
                                        << QStringList{"types-direction-flag@11:6+0"};
    }

    void blocks()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(shortly(checkBallTypeBlock(blockOf(lines), {2, QString()}), true), expected);
    }

    void imagesOfEachSize()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("images/balls")));
        const BallTypeBlockText block = blockOf(blockLines(false));
        for (int size = 1; size <= 3; ++size)
            QVERIFY(testing::writeBytes(
                folder.filePath(QStringLiteral("images/balls/Ball-0-%1.gif").arg(size)), "x"));
        QList<Finding> findings = checkBallTypeBlock(block, {1, folder.path()});
        // Column 5 is where the prefix starts, after "1,5,", and 19 is the length of
        // "images/balls/Ball-0". Sizes 4 and 5 have no image; the message names the first and
        // counts the other.
        QCOMPARE(shortly(findings, true), QStringList{"types-image-missing@5:5+19"});
        QCOMPARE(findings[0].severity, Severity::Note);
        QCOMPARE(findings[0].message,
                 QStringLiteral("ball image \"images/balls/Ball-0-4.gif\" and 1 more of sizes 1 to "
                                "5 do not exist; the factor scales the last image found"));
        for (int size = 4; size <= 5; ++size)
            QVERIFY(testing::writeBytes(
                folder.filePath(QStringLiteral("images/balls/Ball-0-%1.gif").arg(size)), "x"));
        QCOMPARE(shortly(checkBallTypeBlock(block, {1, folder.path()})), QStringList());
    }

    // The sizes line names the images; the folder holds Ball-0-1.gif to Ball-0-5.gif, or none.
    void imagesByTheirNames_data()
    {
        QTest::addColumn<bool>("withImages");
        QTest::addColumn<QString>("sizes");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("fixedPrefix"); // empty: no fix
        QTest::newRow("every image") << true << "1,5,images/balls/Ball-0,.gif,1.5" << QStringList()
                                     << QString();
        QTest::newRow("no image of any size")
            << false << "1,5,images/balls/Ball-0,.gif,1.5"
            << QStringList{"types-image-none@5:5+19"} << QString();
        QTest::newRow("the prefix in other letters' case")
            << true << "1,5,images/balls/ball-0,.gif,1.5" << QStringList{"file-missing@5:5+19"}
            << "images/balls/Ball-0";
        QTest::newRow("the folder in other letters' case")
            << true << "2,3,IMAGES/Balls/Ball-0,.gif,1.5" << QStringList{"file-missing@5:5+19"}
            << "images/balls/Ball-0";
        // Size 6 has no image under either spelling, yet the only finding expected is the wrong
        // case, with its fix.
        QTest::newRow("a size past the images, the prefix in other case")
            << true << "1,6,images/balls/ball-0,.gif,1.5" << QStringList{"file-missing@5:5+19"}
            << "images/balls/Ball-0";
    }

    void imagesByTheirNames()
    {
        QFETCH(bool, withImages);
        QFETCH(QString, sizes);
        QFETCH(QStringList, expected);
        QFETCH(QString, fixedPrefix);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("images/balls")));
        for (int size = 1; withImages && size <= 5; ++size)
            QVERIFY(testing::writeBytes(
                folder.filePath(QStringLiteral("images/balls/Ball-0-%1.gif").arg(size)), "x"));
        // Only the images: the points and bounce lines keep their five values.
        QList<Finding> findings =
            checkBallTypeBlock(blockOf(blockLines(false, {{4, sizes}})), {1, folder.path()});
        // The range 2 to 3 asks for two values and 1 to 6 for six, so the five default ones would
        // add count findings to these rows.
        findings.removeIf([](const Finding &found) {
            return found.rule == QLatin1String("types-values-count");
        });
        QCOMPARE(shortly(findings, true), expected);
        // The checks below read findings[0], which needs at least one finding.
        if (findings.isEmpty())
            return;
        QCOMPARE(findings[0].severity, Severity::Error);
        QCOMPARE(findings[0].fix.has_value(), !fixedPrefix.isEmpty());
        // Columns count from 1 and replace() from 0, hence 5 - 1. The 19 fits each row with a fix,
        // because the miswritten prefixes are as long as the right one.
        if (findings[0].fix)
            QCOMPARE(applyFix(sizes, *findings[0].fix), QString(sizes).replace(5 - 1, 19, fixedPrefix));
    }

    void hugeSizeRangeLooksForAHundredImages()
    {
        QTemporaryDir folder;
        const BallTypeBlockText block =
            blockOf(blockLines(false, {{2, QStringLiteral("1")}, {3, QStringLiteral("1")},
                                       {4, QStringLiteral("1,2000000000,b,.gif,1")}}));
        const QList<Finding> findings = checkBallTypeBlock(block, {1, folder.path()});
        QCOMPARE(findings.size(), 3); // points and bounce counts, and the images
        // The first missing image is named and 99 more are counted, so the search ends after 100
        // names although the range holds 2,000,000,000 sizes.
        QVERIFY(findings.last().message.contains(QStringLiteral("and 99 more")));
    }

    void files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const QString simple = blockLines(false).join(newline());
        const QString extended = blockLines(true).join(newline());
        QTest::newRow("empty body, as Save writes it") << fileOf(QString()) << QStringList();
        QTest::newRow("two blocks") << fileOf(simple + newline() + extended) << QStringList();
        // The finding marks whatever stands in the header's place, here the 8 characters of
        // "<simple>"; in the empty file of the next row that is nothing, so its length is 0.
        QTest::newRow("no header") << toFileBytes(simple + newline() + QStringLiteral("<eof>"))
                                   << QStringList{"types-header@1:1+8"};
        QTest::newRow("empty file") << QByteArray() << QStringList{"types-header@1:1+0"};
        QTest::newRow("no end line")
            << QByteArray(ballTypeFileFrame().before + toFileBytes(simple))
            << QStringList{"types-end@5:1+32"};
        QTest::newRow("text before the first block")
            << fileOf(QStringLiteral("my balls") + newline() + simple)
            << QStringList{"types-stray@2:1+8"};
        QTest::newRow("empty line between blocks, as Add leaves it after a line break")
            << fileOf(simple + newline() + newline() + simple)
            << QStringList{"types-empty-line@6:1+0"};
        QTest::newRow("text after the end line")
            << QByteArray(fileOf(simple) + "notes\r\n") << QStringList{"types-after-end@7:1+5"};
        QTest::newRow("child type counted over the whole file")
            << fileOf(simple + newline()
                      + blockLines(true, {{5, QStringLiteral("1,2")}}).join(newline()))
            << QStringList{"types-child-type@10:3+1"};
        QTest::newRow("lines ending in LF") << QByteArray(fileOf(simple).replace("\r\n", "\n"))
                                            << QStringList();
    }

    void files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QCOMPARE(shortly(checkBallTypeText(bytes, QString()), true), expected);
    }

    // A window finds each block from any of its lines, looking only a little way up and down,
    // and gets what the file's reader cuts.
    void blockAroundALineMatchesTheReader()
    {
        const QString body = QStringList{QStringLiteral("stray"), blockLines(false).join(newline()),
                                         QString(), blockLines(true).join(newline()),
                                         blockLines(false, {{2, QStringLiteral("1,2")}})
                                             .join(newline()),
                                         QString()}
                                 .join(newline());
        const BallTypeRead read = parseBallTypeFile(fileOf(body));
        QVERIFY(read.file);
        const QStringList lines = body.split(newline());
        const auto lineAt = [&](int i) { return lines.at(i); };
        // Text above the first tag belongs to no block.
        QCOMPARE(ballTypeBlockAt(0, int(lines.size()), lineAt, 2), std::nullopt);
        int covered = 0;
        for (const BallTypeBlockText &block : read.file->blocks) {
            const int tag = block.firstLine - 2;
            // block.lines leaves out the tag, so the loop runs up to and including tag + size: 3
            // lines give the four indices 1 to 4.
            for (int i = tag; i <= tag + int(block.lines.size()); ++i) {
                const std::optional<BallTypeBlockText> found =
                    ballTypeBlockAt(i, int(lines.size()), lineAt, 2);
                QVERIFY(found);
                QCOMPARE(found->firstLine, block.firstLine);
                QCOMPARE(found->extended, block.extended);
                QCOMPARE(found->lines, block.lines);
                ++covered;
            }
        }
        // Makes sure the loops did run over every line of the three blocks; with no blocks read
        // they would pass without checking anything.
        QCOMPARE(covered, 4 + 10 + 4);
    }

    void blockAroundLooksOnlyABlockUp()
    {
        QStringList lines = blockLines(false) + QStringList(30, QStringLiteral("1"));
        int asked = 0;
        // Counts the lines asked for, so the test can limit how much of a long text one call
        // reads.
        const auto lineAt = [&](int i) {
            ++asked;
            return lines.at(i);
        };
        // No block is longer than 10 lines, so a tag further up cannot own index 20. The search
        // gives up after 10 lines, without reaching the tag at index 0.
        QCOMPARE(ballTypeBlockAt(20, int(lines.size()), lineAt, 1), std::nullopt);
        QCOMPARE(asked, 10);
        asked = 0;
        const std::optional<BallTypeBlockText> block =
            ballTypeBlockAt(3, int(lines.size()), lineAt, 1);
        QVERIFY(block);
        // Leaves room for the 4 lines from index 3 up to the tag and for 21 more, fewer than the
        // 34 the text has.
        QVERIFY(asked <= 4 + 21);
        QCOMPARE(shortly(checkBallTypeBlock(*block, {}), true),
                 QStringList{"types-block-lines@5:1+1"});
    }

    // A line too many is flagged where it stands, in words that say which and how many.
    void lineCountMessages_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("one too many") << blockLines(false) + QStringList{QStringLiteral("x")}
                                      << "line 6 is one line too many for a simple block (4 lines)";
        QTest::newRow("two too many")
            << blockLines(false) + QStringList{QStringLiteral("x"), QStringLiteral("y")}
            << "lines 6 to 7 are 2 lines too many for a simple block (4 lines)";
        // The messages count the tag too: the tag and two lines make 3.
        QTest::newRow("one too few") << blockLines(false).mid(0, 3)
                                     << "this block has 3 lines, 1 too few for a simple block (4 "
                                        "lines)";
        QTest::newRow("simple length for extended")
            << blockLines(true).mid(0, 4)
            << "this block has 4 lines, 6 too few for an extended block (10 lines)";
    }

    void lineCountMessages()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        // Neither a number of types nor a folder is given, and the line count is still checked.
        const QList<Finding> findings = checkBallTypeBlock(blockOf(lines), {std::nullopt, {}});
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].message, message);
    }

    void looksForAPreview()
    {
        const BallTypeLook look = ballTypeLook(blockOf(blockLines(true)));
        QCOMPARE(look.imagePrefix, QStringLiteral("images/balls/Ball-0"));
        QCOMPARE(look.imageSuffix, QStringLiteral(".gif"));
        QCOMPARE(look.smallest, 1);
        QCOMPARE(look.largest, 5);
        // Only the tag and the points line are left. Without a sizes line the look stays empty
        // instead of falling back to default sizes or a default prefix.
        const BallTypeLook broken = ballTypeLook(blockOf(blockLines(false).mid(0, 2)));
        QCOMPARE(broken.smallest, std::nullopt);
        QCOMPARE(broken.imagePrefix, QString());
    }
};

// The rules need no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBallTypeRules)
#include "test_ball_type_rules.moc"
