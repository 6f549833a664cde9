/*
 * Feeds pairs of file name and file bytes to isBallListFile and compares the verdict with the
 * expected one. Qt Test runs the _data slot first and then the test slot once per row, so the
 * columns, the order of the values in a row and the QFETCH types have to agree.
 */
#include "scenario_file.h"

#include <QTest>

using namespace kolabrix::level_maker;

// A ball list is told from a scenario by its name or, under any other name, by its lines.
class TestBallListKind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isBallListFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ballList");
        const QByteArray scenario = "<Kolabrix Scenario File v1.2>\r\nBallType=type.kxbt\r\nAnon.\r\n"
                                    "Title\r\n3\r\n500\r\nB 1,2,3,4,5,6\r\n";
        QTest::newRow("ball lines in a .kxlb") << "a.kxlb" << QByteArray("B 1,2,3,4,5,6\r\n") << true;
        // The bytes are a full scenario and the ending is in capitals, yet the name alone decides.
        QTest::newRow(".kxlb whatever it holds") << "a.KXLB" << scenario << true;
        QTest::newRow("ball lines and empty lines") << "a.kxl"
                                                   << QByteArray("\r\nB 1\r\n\r\nB 2\r\n") << true;
        QTest::newRow("a ball line with LF alone") << "a.txt" << QByteArray("B 1\nB 2\n") << true;
        QTest::newRow("a scenario") << "a.kxl" << scenario << false;
        QTest::newRow("a scenario of ball lines after its header")
            << "a.kxl" << QByteArray("<Kolabrix Scenario File v1.2>\r\nB 1\r\n") << false;
        QTest::newRow("a level line among the balls")
            << "a.kxl" << QByteArray("B 1\r\nL x,1\r\n") << false;
        QTest::newRow("a tag that only begins with B") << "a.kxl" << QByteArray("Ball 1\r\n")
                                                        << false;
        // Empty lines are skipped but prove nothing: at least one ball line is needed for a yes.
        QTest::newRow("empty lines only") << "a.kxl" << QByteArray("\r\n\r\n") << false;
        QTest::newRow("empty") << "a.kxl" << QByteArray() << false;
    }

    void isBallListFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ballList);
        // Qualified because the slot of the same name hides the function under test.
        QCOMPARE(kolabrix::level_maker::isBallListFile(name, bytes), ballList);
    }
};

QTEST_GUILESS_MAIN(TestBallListKind)
#include "test_ball_list_kind.moc"
