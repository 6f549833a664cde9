/*
 * Tests the ball type reader from both sides: bytes parsed in memory, and files read from disk
 * through the size and file type checks. Accepted input is checked as a body that Save would turn
 * back into bytes, and as blocks and stray text with their line numbers. Refused input must yield
 * no file and an exact reason. The helpers saved and layout turn bodies into files and parsed
 * files into short readable lists.
 */
#include "ball_type_block.h"
#include "ball_type_reader.h"
#include "guarded_read.h"
#include "test_files.h"
#include "text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::balltypes;

namespace {

// What "Save" writes for `body`.
QByteArray saved(const QString &body)
{
    // The frame supplies the header, the end line and the line breaks around them, so an empty
    // body still leaves one empty line between the two.
    const FileFrame frame = ballTypeFileFrame();
    return frame.before + toFileBytes(body) + frame.after;
}

// The blocks and stray text in file order, one entry each: "<simple> 2: a|b|c" for a block
// whose tag is on line 2, "stray 6: |x" for stray text starting on line 6.
QStringList layout(const BallTypeFile &file)
{
    QList<std::pair<int, QString>> parts;
    for (const BallTypeBlockText &block : file.blocks)
        parts.append({block.firstLine, blockTag(block.extended) + u' '
                                           + QString::number(block.firstLine) + QStringLiteral(": ")
                                           + block.lines.join(u'|')});
    for (const StrayText &stray : file.stray)
        parts.append({stray.firstLine, QStringLiteral("stray ") + QString::number(stray.firstLine)
                                           + QStringLiteral(": ") + stray.lines.join(u'|')});
    // The text itself cannot serve as the sort key: as strings, "stray 4" would come after
    // "<simple> 5".
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList result;
    for (const auto &part : parts)
        result.append(part.second);
    return result;
}

// Every byte value but CR and LF, which end lines.
QByteArray everyCharacter()
{
    // That makes 254 bytes, NUL and the other control characters included.
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        if (value != '\r' && value != '\n')
            bytes.append(char(value));
    return bytes;
}

} // namespace

class TestBallTypeReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Open, then Save: the bytes Save writes from the body that was read.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("savedBack");
        // These files already have the form that Save writes, so they must come back byte for
        // byte.
        const QStringList asSaved{"simple-default.kxbt",     "extended-default.kxbt",
                                  "simple-then-extended.kxbt", "body-ending-in-crlf.kxbt",
                                  "empty-body.kxbt",          "commas-and-breaks.kxbt"};
        for (const QString &name : asSaved) {
            const QByteArray bytes = testing::fixture(QStringLiteral("ball_types/") + name);
            QTest::newRow(qPrintable(name)) << bytes << bytes;
        }
        // The LF and CR fixtures hold the same two blocks as this file, so after reading and
        // saving all three give the same bytes.
        const QByteArray twoBlocks = testing::fixture(QStringLiteral("ball_types/simple-then-extended.kxbt"));
        QTest::newRow("LF only, saved back with CR LF")
            << testing::fixture(QStringLiteral("ball_types/lf-only.kxbt")) << twoBlocks;
        QTest::newRow("CR only, saved back with CR LF")
            << testing::fixture(QStringLiteral("ball_types/cr-only.kxbt")) << twoBlocks;
        // LF, CR and CR LF each end one line here, giving the header, "<simple>", "1", an empty
        // line and "<eof>". The empty line survives, and Save adds the final line break that the
        // input lacks.
        QTest::newRow("mixed line ends")
            << QByteArray("<Kolabrix BallType File v1.2>\n<simple>\r1\r\n\n<eof>")
            << QByteArray("<Kolabrix BallType File v1.2>\r\n<simple>\r\n1\r\n\r\n<eof>\r\n");
        const QByteArray latin1 = saved(fromFileBytes(everyCharacter()));
        QTest::newRow("every Latin-1 character") << latin1 << latin1;
        // Only the last "<eof>" ends the file; the three before it are ordinary body text and must
        // be written back.
        const QByteArray endLines = saved(QStringLiteral("<eof>\r\n<simple>\r\n<eof>\r\n\r\n<eof>"));
        QTest::newRow("end lines inside the body") << endLines << endLines;
        const QByteArray bareTags = saved(QStringLiteral("<extended>\r\n<simple>"));
        QTest::newRow("tags with nothing after them") << bareTags << bareTags;
        // Two line breaks make three empty lines, none of which may be trimmed away.
        const QByteArray blankLines = saved(QStringLiteral("\r\n\r\n"));
        QTest::newRow("body of empty lines") << blankLines << blankLines;
    }

    void roundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, savedBack);
        // Keeps an unreadable fixture from being taken for a fault of the parser.
        QVERIFY(!file.isEmpty());
        const BallTypeRead read = parseBallTypeFile(file);
        // On failure this prints the parser's own reason, and it must come before read.file is
        // dereferenced below.
        QVERIFY2(read.file.has_value(), qPrintable(read.reason));
        QVERIFY(read.reason.isEmpty());
        QCOMPARE(saved(read.file->body), savedBack);
    }

    // The body is text with CR LF between its lines, whatever ended them in the file, and without
    // a break before the end line. These rows look at the body directly, where the round trip
    // would hide two mistakes that cancel out.
    void bodyIsTheTextBetweenHeaderAndEndLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("body");
        QTest::newRow("empty body") << testing::fixture(QStringLiteral("ball_types/empty-body.kxbt"))
                                    << QString();
        // Reads the same as the row above, which has one empty line in this place: both give an
        // empty body. Saving either writes the form with the empty line.
        QTest::newRow("no line between header and end line")
            << QByteArray("<Kolabrix BallType File v1.2>\r\n<eof>\r\n") << QString();
        QTest::newRow("end line without a line break")
            << QByteArray("<Kolabrix BallType File v1.2>\r\nx\r\n<eof>") << QStringLiteral("x");
        QTest::newRow("one simple block")
            << testing::fixture(QStringLiteral("ball_types/simple-default.kxbt"))
            << ballTypeBlock(defaultBallTypeValues());
        // The search for the end line takes the last match: "b" stays in the body together with
        // the "<eof>" before it, and "c" falls outside.
        QTest::newRow("text after the last end line is no body")
            << QByteArray("<Kolabrix BallType File v1.2>\r\na\r\n<eof>\r\nb\r\n<eof>\r\nc\r\n")
            << QStringLiteral("a\r\n<eof>\r\nb");
        QTest::newRow("lone LF ends a line")
            << QByteArray("<Kolabrix BallType File v1.2>\r\na\nb\r\n<eof>\r\n")
            << QStringLiteral("a\r\nb");
        // Bytes map one to one to the first 256 Unicode characters, so 0xA0 must stay a no-break
        // space and not be trimmed or turned into an ordinary blank.
        QTest::newRow("no-break space and upper half") << QByteArray("<Kolabrix BallType File v1.2>\r\n\xa0\xff\r\n<eof>\r\n")
                                                      << QStringLiteral("\u00a0\u00ff");
    }

    void bodyIsTheTextBetweenHeaderAndEndLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, body);
        const BallTypeRead read = parseBallTypeFile(file);
        QVERIFY2(read.file.has_value(), qPrintable(read.reason));
        QCOMPARE(read.file->body, body);
    }

    void blocksAndStrayText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("layout");
        QTest::newRow("two blocks")
            << QStringLiteral("<simple>\r\na\r\nb\r\nc\r\n<extended>\r\n1\r\n2")
            << QStringList{"<simple> 2: a|b|c", "<extended> 6: 1|2"};
        QTest::newRow("empty line between blocks is stray")
            << QStringLiteral("<simple>\r\na\r\n\r\n<simple>\r\nb")
            << QStringList{"<simple> 2: a", "stray 4: ", "<simple> 5: b"};
        // Here the two empty lines are followed by ",,,,", so they are fields left blank and stay
        // in the block.
        QTest::newRow("empty lines inside a block belong to it")
            << QStringLiteral("<simple>\r\n\r\n\r\n,,,,")
            << QStringList{"<simple> 2: ||,,,,"};
        // The empty line before the tag joins "hello" in one stray piece, hence the bar at its
        // end.
        QTest::newRow("text before the first block")
            << QStringLiteral("hello\r\n\r\n<extended>\r\nx")
            << QStringList{"stray 2: hello|", "<extended> 4: x"};
        QTest::newRow("empty body is one stray empty line") << QString()
                                                            << QStringList{"stray 2: "};
        QTest::newRow("tag after tag gives an empty block")
            << QStringLiteral("<simple>\r\n<extended>")
            << QStringList{"<simple> 2: ", "<extended> 3: "};
        // A leading blank, another case and a trailing blank each stop a line from being a tag, so
        // all three become text of the first block.
        QTest::newRow("only whole lines are tags")
            << QStringLiteral("<simple>\r\n <simple>\r\n<Simple>\r\n<simple> ")
            << QStringList{"<simple> 2:  <simple>|<Simple>|<simple> "};
        QTest::newRow("trailing empty lines after the last block")
            << QStringLiteral("<extended>\r\nx\r\n\r\n")
            << QStringList{"<extended> 2: x", "stray 4: |"};
        QTest::newRow("end line inside a block is block text")
            << QStringLiteral("<simple>\r\n<eof>\r\ny")
            << QStringList{"<simple> 2: <eof>|y"};
    }

    void blocksAndStrayText()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, layout);
        const BallTypeRead read = parseBallTypeFile(saved(body));
        QVERIFY2(read.file.has_value(), qPrintable(read.reason));
        // The scope operator is needed: QFETCH declares a local variable named layout, which hides
        // the function.
        QCOMPARE(::layout(*read.file), layout);
    }

    void textAfterTheEndLineIsReportedNotDropped()
    {
        const BallTypeRead read = parseBallTypeFile(
            QByteArray("<Kolabrix BallType File v1.2>\r\n<simple>\r\n<eof>\r\nlater\r\n\r\n"));
        QVERIFY(read.file.has_value());
        QCOMPARE(::layout(*read.file), (QStringList{"<simple> 2: ", "stray 4: later|"}));
    }

    void blockLinesOnLineEndsOtherThanCrLf()
    {
        const BallTypeRead read = parseBallTypeFile(testing::fixture(QStringLiteral("ball_types/cr-only.kxbt")));
        QVERIFY(read.file.has_value());
        QCOMPARE(read.file->blocks.size(), 2);
        QCOMPARE(read.file->blocks[1].firstLine, 6);
        QCOMPARE(read.file->blocks[1].lines.last(), QStringLiteral("+0,+0 true"));
    }

    // The first line is checked before the end line is looked for, so a file that lacks both is
    // refused for its header. The first binary row passes its length because the data holds a NUL;
    // the count of 15 reaches up to the first line break, which is enough, since the header check
    // already fails.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        const QString header = QStringLiteral("\"<Kolabrix BallType File v1.2>\"");
        const QString noEnd = QStringLiteral(
            "no line after the first is \"<eof>\", the line that ends a ball type file");
        QTest::newRow("empty file")
            << QByteArray() << "it is empty; a ball type file starts with the line " + header;
        // One line break makes an empty first line, which is told apart from a file without any
        // bytes.
        QTest::newRow("only a line break")
            << QByteArray("\r\n") << "its first line is \"\", not " + header;
        QTest::newRow("no header")
            << QByteArray("<simple>\r\n1\r\n<eof>\r\n")
            << "its first line is \"<simple>\", not " + header;
        QTest::newRow("older header")
            << QByteArray("<Kolabrix BallType File v1.1>\r\n<eof>\r\n")
            << "its first line is \"<Kolabrix BallType File v1.1>\", not " + header;
        // The header must match exactly; the quotes in the reason make the trailing blank visible.
        QTest::newRow("header with a trailing blank")
            << QByteArray("<Kolabrix BallType File v1.2> \r\n<eof>\r\n")
            << "its first line is \"<Kolabrix BallType File v1.2> \", not " + header;
        QTest::newRow("end line first") << QByteArray("<eof>\r\n")
                                        << "its first line is \"<eof>\", not " + header;
        // The quoted line is cut after 60 characters and marked with three dots, so 100 letters
        // show as 60.
        QTest::newRow("long first line is cut")
            << QByteArray(100, 'x') + "\r\n<eof>\r\n"
            << "its first line is \"" + QString(60, u'x') + "...\", not " + header;
        // A picture or program picked by mistake: its control bytes (a terminal escape, a NUL,
        // a tab, Latin-1's C1 range) show as "?", the way the checker quotes a file's text.
        QTest::newRow("binary first line")
            << QByteArray("\x89PNG\x1b[2J\0\t\x85\x9f\xe9\r\n<eof>\r\n", 15)
            << QStringLiteral("its first line is \"?PNG?[2J????\u00e9\", not ") + header;
        // Each control byte becomes one "?", so 70 of them are still cut at 60.
        QTest::newRow("binary first line, long")
            << QByteArray(70, '\x01') + "\r\n<eof>\r\n"
            << "its first line is \"" + QString(60, u'?') + "...\", not " + header;
        QTest::newRow("header only") << QByteArray("<Kolabrix BallType File v1.2>\r\n") << noEnd;
        QTest::newRow("no end line")
            << QByteArray("<Kolabrix BallType File v1.2>\r\n<simple>\r\n1\r\n") << noEnd;
        QTest::newRow("end line with a trailing blank")
            << QByteArray("<Kolabrix BallType File v1.2>\r\n<eof> \r\n") << noEnd;
        QTest::newRow("end line in another case")
            << QByteArray("<Kolabrix BallType File v1.2>\r\n<EOF>\r\n") << noEnd;
        // A file of one line has no line after the first, so the header cannot serve as the end as
        // well.
        QTest::newRow("header doubles as the end line")
            << QByteArray("<Kolabrix BallType File v1.2>") << noEnd;
    }

    void refusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const BallTypeRead read = parseBallTypeFile(file);
        // A refusal gives no file at all, not a partly filled one; the reason is then the only
        // result.
        QVERIFY(!read.file.has_value());
        QCOMPARE(read.reason, reason);
    }

    // The other tests parse bytes from memory, while this one goes through a real file, to show
    // that an acceptable file passes the guard and reaches the parser.
    void readsThroughTheGuardedRead()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("two.kxbt"));
        const QByteArray bytes = testing::fixture(QStringLiteral("ball_types/lf-only.kxbt"));
        QVERIFY(testing::writeBytes(path, bytes));
        const BallTypeRead read = readBallTypeFile(path);
        QVERIFY2(read.file.has_value(), qPrintable(read.reason));
        QCOMPARE(read.file->blocks.size(), 2);
    }

    // What is no regular file, or too big, is refused before a byte is read, with the guarded
    // read's own reason.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        // No branch in the test creates anything for this kind, so the path simply does not exist.
        QTest::newRow("missing") << "missing";
        QTest::newRow("directory") << "directory";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("one byte over the limit") << "big";
    }

    void refusedFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("types.kxbt"));
        if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("types.kxbt")));
        } else if (kind == QLatin1String("pipe")) {
            // Opening a pipe that has no writer would normally wait for one, so a reader that did
            // not look at the file type first could hang here.
            QVERIFY(testing::makePipe(path));
        } else if (kind == QLatin1String("big")) {
            // Sparse: a valid file's start, then holes up to one byte over the limit.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A valid start means that the contents give no early cause for refusal; the size is
            // what has to stop the read. The file is closed at the end of this branch, before the
            // reader gets it.
            QVERIFY(file.write(testing::fixture(QStringLiteral("ball_types/simple-default.kxbt"))) > 0);
            QVERIFY(file.resize(readLimit::ballTypeFile + 1));
        }
        const BallTypeRead read = readBallTypeFile(path);
        QVERIFY(!read.file.has_value());
        // Without this check two empty reasons would compare equal below and the test would prove
        // nothing.
        QVERIFY(!read.reason.isEmpty());
        // The expected text comes from the guarded read itself, so rewording it there does not
        // break this test.
        QCOMPARE(read.reason, readTextFile(path, readLimit::ballTypeFile).reason);
    }
};

QTEST_GUILESS_MAIN(TestBallTypeReader)
#include "test_ball_type_reader.moc"
