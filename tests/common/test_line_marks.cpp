/*
 * Tests the marks put on lines of a multi-line field and the finding shown on a single-line one. A
 * LineMarker is given a checker that flags each "x" and counts its calls, so the tests can tell
 * which lines were looked at as well as what was marked. Marking follows showing, scrolling and
 * editing with a delay, hence the waits before results are compared. The field mark tests go
 * through an environment variable that decides whether the accessible description may change, so
 * each sets or clears it first.
 */
#include "field_mark.h"
#include "field_text.h"
#include "line_marks.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

using namespace kolabrix;

namespace {

// Flags every "x" in a line, and counts the lines it was asked about.
struct XChecker
{
    // Points to a counter in the test, because the call operator is const and the checker is
    // handed over as a temporary whose own members the test could not read.
    int *checked;
    QList<LineMark> operator()(const QTextBlock &block) const
    {
        ++*checked;
        QList<LineMark> marks;
        const QString text = block.text();
        // The search resumes one character after the last hit, so "xx" gives marks at 0 and 1;
        // indexOf returns -1 at the end, which stops the loop.
        for (qsizetype at = text.indexOf(QLatin1Char('x')); at >= 0;
             at = text.indexOf(QLatin1Char('x'), at + 1))
            marks.append({int(at), 1, QStringLiteral("an x"), {}});
        return marks;
    }
};

QString manyLines(int count, const QString &line)
{
    // Lines are joined, not ended, with CR LF, so a count of 3 gives two breaks and no empty last
    // line.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(line);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

class TestLineMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A long text costs a check of the lines on screen only, on load and on a scroll to its end;
    // the lines shown keep their marks, and marks go into formats, never into the text.
    void onlyShownLinesAreChecked()
    {
        QPlainTextEdit edit;
        edit.resize(300, 200);
        int checked = 0;
        auto *marker = new LineMarker(&edit, XChecker{&checked});
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        setFieldText(&edit, manyLines(100000, QStringLiteral("ab x")));
        QTRY_VERIFY(checked > 0);
        // Leaves time for further checks to run, so that a marker working through the whole text
        // in the background would push the count past the limit.
        QTest::qWait(20);
        // The limit of 100 stands far below the 100000 lines, yet leaves room for lines in a 200
        // pixel high editor being checked more than once.
        QVERIFY2(checked < 100, qPrintable(QString::number(checked)));
        const QTextBlock first = edit.document()->firstBlock();
        // In "ab x" the "x" is at index 3 and 1 character long.
        QCOMPARE(LineMarker::marksOf(first), QList<LineMark>({{3, 1, QStringLiteral("an x"), {}}}));
        QCOMPARE(first.layout()->formats().size(), 1);
        QCOMPARE(first.layout()->formats().constFirst().format.underlineStyle(),
                 QTextCharFormat::SpellCheckUnderline);
        QVERIFY(LineMarker::marksOf(edit.document()->lastBlock()).isEmpty());

        // Counting starts anew, so the scroll to the end is measured apart from the load.
        checked = 0;
        edit.moveCursor(QTextCursor::End);
        QTRY_VERIFY(!LineMarker::marksOf(edit.document()->lastBlock()).isEmpty());
        QVERIFY2(checked < 100, qPrintable(QString::number(checked)));
        QCOMPARE(fieldText(&edit), manyLines(100000, QStringLiteral("ab x")));
        // Formats kept in a block's layout are no document edits; marks set through a cursor would
        // leave undo steps behind.
        QVERIFY(!edit.document()->isUndoAvailable());
        Q_UNUSED(marker);
    }

    // An edit checks its line again; a line left as it was is not checked again unless asked.
    void editsAndRechecks()
    {
        QPlainTextEdit edit;
        edit.resize(300, 200);
        int checked = 0;
        auto *marker = new LineMarker(&edit, XChecker{&checked});
        setFieldText(&edit, QStringLiteral("x\r\nab\r\nc"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // All three lines fit the editor, so each is checked once.
        QTRY_COMPARE(checked, 3);
        QTextCursor cursor(edit.document()->findBlockByNumber(1));
        cursor.insertText(QStringLiteral("x"));
        QTRY_COMPARE(LineMarker::marksOf(edit.document()->findBlockByNumber(1)).size(), 1);
        // 3 checks on showing plus 1 for the edited line.
        QCOMPARE(checked, 4);
        marker->recheck();
        // 4 earlier checks plus all 3 lines asked for again.
        QTRY_COMPARE(checked, 7);
        edit.undo();
        QTRY_VERIFY(LineMarker::marksOf(edit.document()->findBlockByNumber(1)).isEmpty());
        // Undo takes the "x" away, and the underline must go from the layout along with the stored
        // mark.
        QVERIFY(edit.document()->findBlockByNumber(1).layout()->formats().isEmpty());
        QCOMPARE(fieldText(&edit), QStringLiteral("x\r\nab\r\nc"));
    }

    void fieldMarkShowsAndGoes()
    {
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        QLineEdit edit;
        edit.setAccessibleDescription(QStringLiteral("The starting number of lives"));
        // Counted beforehand, so the checks below hold for whatever actions the line edit already
        // has.
        const int actions = edit.actions().size();
        markField(&edit, QStringLiteral("error: not a whole number"));
        QCOMPARE(edit.actions().size(), actions + 1);
        QCOMPARE(fieldFinding(&edit), QStringLiteral("error: not a whole number"));
        // The finding comes first, on its own line, and the description set earlier follows it.
        QCOMPARE(edit.accessibleDescription(),
                 QStringLiteral("error: not a whole number\nThe starting number of lives"));
        markField(&edit, QStringLiteral("error: another"));
        // A second finding replaces the first: one action is added in all, not one for each call.
        QCOMPARE(edit.actions().size(), actions + 1);
        markField(&edit, QString());
        QCOMPARE(edit.actions().size(), actions);
        QVERIFY(fieldFinding(&edit).isEmpty());
        // An empty finding clears the mark and brings back the description without leftovers of
        // either message.
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("The starting number of lives"));
    }

    void fieldMarkKeepsObjectNamesInAutomationMode()
    {
        qputenv("KOLABRIX_ACCESSIBLE_IDS", "1");
        QLineEdit edit;
        edit.setAccessibleDescription(QStringLiteral("TxtStartingLives"));
        markField(&edit, QStringLiteral("error: x"));
        // Here the description is the name automation finds the control by, so a finding must not
        // be put in front of it.
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("TxtStartingLives"));
        markField(&edit, QString());
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("TxtStartingLives"));
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
    }
};

QTEST_MAIN(TestLineMarks)
#include "test_line_marks.moc"
