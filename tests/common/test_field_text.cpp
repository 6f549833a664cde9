/*
 * Checks how text passes between a QPlainTextEdit, which holds it as a document of blocks, and
 * callers, who read it with CR LF between lines. Text goes in through setFieldText, appendJoined
 * or simulated keys and comes back through fieldText, so a wrong break on either side shows up in
 * the comparison. A _data function fills a table, and the test of the same name runs once for each
 * row, fetching the columns by name.
 */
#include "field_text.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace kolabrix;

class TestFieldText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setThenRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << "" << 1;
        QTest::newRow("CR LF") << "a\r\nb" << "a\r\nb" << 2;
        // Three letters with one lone CR and one lone LF make three blocks, and reading writes CR
        // LF for both, so the original kind of break is not kept.
        QTest::newRow("lone CR and lone LF each break a line") << "a\rb\nc" << "a\r\nb\r\nc" << 3;
        // The break at the end leaves an empty last block: "a" and "" count as 2, and fieldText
        // still returns the break.
        QTest::newRow("ends in CR LF") << "a\r\n" << "a\r\n" << 2;
        // QTextDocument::toPlainText turns U+00A0 into an ordinary space, so a plain read through
        // it would fail this row.
        QTest::newRow("no-break space survives") << QStringLiteral("a\u00a0b")
                                                 << QStringLiteral("a\u00a0b") << 1;
    }

    void setThenRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(int, lines);
        QPlainTextEdit edit;
        setFieldText(&edit, text);
        QCOMPARE(edit.document()->blockCount(), lines);
        QCOMPARE(fieldText(&edit), read);
    }

    void appendFollowsTheJoiningRule_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty field becomes the line") << "" << "L x" << "L x";
        QTest::newRow("CR LF between") << "L a" << "B 1" << "L a\r\nB 1";
        // A break already at the end does not stand in for the joining one: "L a\r\n" plus "\r\n"
        // plus "L b".
        QTest::newRow("text ending in CR LF gets an empty line") << "L a\r\n" << "L b"
                                                                 << "L a\r\n\r\nL b";
        QTest::newRow("appended text with its own breaks") << "x" << "a\r\nb" << "x\r\na\r\nb";
    }

    void appendFollowsTheJoiningRule()
    {
        QFETCH(QString, before);
        QFETCH(QString, line);
        QFETCH(QString, after);
        QPlainTextEdit edit;
        setFieldText(&edit, before);
        appendJoined(&edit, line);
        QCOMPARE(fieldText(&edit), after);
    }

    void typedTextCountsLikeSetText()
    {
        QPlainTextEdit edit;
        setFieldText(&edit, QStringLiteral("one"));
        // Ctrl+End moves the cursor behind "one", so Return starts a second line there wherever
        // setFieldText left the cursor.
        QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, QStringLiteral("two"));
        QCOMPARE(fieldText(&edit), QStringLiteral("one\r\ntwo"));
        QVERIFY(!isFieldEmpty(&edit));
    }

    // Replacing the text hands the editor a new document; the one it held goes with it, the
    // editor's font stays, and the editor still reports changes.
    void replacedDocumentIsDeletedAndFontKept()
    {
        QPlainTextEdit edit;
        QFont font = edit.font();
        font.setPointSize(17);
        edit.setFont(font);
        setFieldText(&edit, QStringLiteral("first"));
        // The guarded pointer becomes null when the document is destroyed, so the test can ask
        // about it without touching freed memory.
        QPointer<QTextDocument> first = edit.document();
        setFieldText(&edit, QStringLiteral("second"));
        QVERIFY(first.isNull());
        QCOMPARE(edit.document()->defaultFont().pointSize(), 17);
        // Created after both replacements, so it counts the signals of the append alone.
        QSignalSpy changed(&edit, &QPlainTextEdit::textChanged);
        appendJoined(&edit, QStringLiteral("third"));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(fieldText(&edit), QStringLiteral("second\r\nthird"));
    }
};

QTEST_MAIN(TestFieldText)
#include "test_field_text.moc"
