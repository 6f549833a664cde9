/*
 * Pins down the text of ball type blocks and the bytes of whole files. The golden rows build a
 * body from blocks, wrap it in the file frame and compare it with a stored file, while the shape
 * rows spell the expected block out, so that a changed separator shows directly. Expected bytes
 * come from fixtures, not from the code under test.
 */
#include "ball_type_block.h"
#include "test_files.h"
#include "text_file.h"

#include <QTest>

using namespace kolabrix;
using namespace kolabrix::balltypes;

namespace {

BallTypeValues extendedDefaults()
{
    BallTypeValues values = defaultBallTypeValues();
    values.extended = true;
    return values;
}

// The body as "Add" builds it: blocks joined by CR LF, an empty body taking the block alone.
QString joined(const QString &body, const QString &block)
{
    return body.isEmpty() ? block : body + QStringLiteral("\r\n") + block;
}

} // namespace

class TestBallTypeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenFiles_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("golden");
        const QString simple = ballTypeBlock(defaultBallTypeValues());
        const QString extended = ballTypeBlock(extendedDefaults());
        // Fields that hold the block's own separators: a comma in one, a line break in another,
        // several commas in a third. The golden file fixes what becomes of them.
        BallTypeValues odd = defaultBallTypeValues();
        odd.simple[0] = QStringLiteral("4,0");
        odd.simple[1] = QStringLiteral("0\r\n3");
        odd.simple[4] = QStringLiteral("a,b,c");

        QTest::newRow("one simple block") << simple << "simple-default.kxbt";
        QTest::newRow("one extended block") << extended << "extended-default.kxbt";
        QTest::newRow("two blocks in a row") << joined(simple, extended)
                                             << "simple-then-extended.kxbt";
        // The first block already ends in CR LF and joined adds another, so an empty line stands
        // between the two blocks.
        QTest::newRow("body ending in CR LF") << joined(simple + QStringLiteral("\r\n"), simple)
                                              << "body-ending-in-crlf.kxbt";
        QTest::newRow("empty body") << QString() << "empty-body.kxbt";
        QTest::newRow("commas and line breaks in fields") << ballTypeBlock(odd)
                                                          << "commas-and-breaks.kxbt";
    }

    void goldenFiles()
    {
        QFETCH(QString, body);
        QFETCH(QString, golden);
        const QByteArray expected = testing::fixture(QStringLiteral("ball_types/") + golden);
        // A golden file has at least a header and an end line, so empty bytes mean there is
        // nothing to compare with.
        QVERIFY(!expected.isEmpty());
        const FileFrame frame = ballTypeFileFrame();
        QCOMPARE(frame.before + toFileBytes(body) + frame.after, expected);
    }

    void blockShapes_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("block");
        // Seven fields make three lines below the tag: two fields with a line each, then five
        // parted by four commas.
        QTest::newRow("every simple field empty") << false << "" << "<simple>\r\n\r\n\r\n,,,,";
        // The extended block adds seven more fields: five lines of their own, then a last line of
        // two fields parted by a blank, which is all that remains when both are empty.
        QTest::newRow("every extended field empty")
            << true << "" << "<extended>\r\n\r\n\r\n,,,,\r\n\r\n\r\n\r\n\r\n\r\n ";
        QTest::newRow("simple block ignores extended fields") << false << "x"
                                                              << "<simple>\r\nx\r\nx\r\nx,x,x,x,x";
    }

    void blockShapes()
    {
        QFETCH(bool, extended);
        QFETCH(QString, fill);
        QFETCH(QString, block);
        BallTypeValues values;
        values.extended = extended;
        values.simple.fill(fill);
        // In a simple block this marker text would show up in the comparison if an extra field
        // leaked in.
        values.extra.fill(extended ? fill : QStringLiteral("never read"));
        QCOMPARE(ballTypeBlock(values), block);
    }

    void emptyLastExtendedFieldLeavesTheBlank()
    {
        BallTypeValues values = extendedDefaults();
        values.extra[6].clear();
        QVERIFY(ballTypeBlock(values).endsWith(QStringLiteral("\r\n+0,+0 ")));
    }

};

QTEST_GUILESS_MAIN(TestBallTypeFile)
#include "test_ball_type_file.moc"
