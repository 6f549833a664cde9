/*
 * Exercises the functions that set, read, append to and save the text of a QPlainTextEdit, with
 * and without a FieldMirror on the editor. Text goes in through setFieldText, appendJoined, typing
 * or cursor edits, and comes out as a string, as bytes or as a file, which must agree. Line breaks
 * of several kinds go in, become text blocks in the document, and are read back as CR LF. The
 * mirror is held to the document's raw text, and a mirror must be created before the text it is to
 * follow.
 */
#include "field_mirror.h"
#include "field_text.h"
#include "text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace kolabrix;

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus _data
// where there is one. Every test builds its own editor, so the order of the tests does not matter.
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
        QTest::newRow("lone CR and lone LF each break a line") << "a\rb\nc" << "a\r\nb\r\nc" << 3;
        QTest::newRow("ends in CR LF") << "a\r\n" << "a\r\n" << 2;
        // A plain read through QTextDocument::toPlainText would turn U+00A0 into an ordinary
        // space, so this row fails if fieldText goes that way.
        QTest::newRow("no-break space survives") << QStringLiteral("a\u00a0b")
                                                 << QStringLiteral("a\u00a0b") << 1;
    }

    void setThenRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(int, lines);
        QPlainTextEdit plain;
        QPlainTextEdit mirrored;
        new FieldMirror(&mirrored);
        // The same expectations run on both editors, so reading through a mirror and reading
        // without one cannot drift apart. The helpers are given only the editor.
        for (QPlainTextEdit *edit : {&plain, &mirrored}) {
            setFieldText(edit, text);
            // Blocks are counted as well as text, since "a\r\n" must leave an empty second block:
            // a CR LF taken as two breaks would give 3.
            QCOMPARE(edit->document()->blockCount(), lines);
            QCOMPARE(fieldText(edit), read);
        }
    }

    // The mirror takes over the text it was set from; whatever the document reads differently
    // must still end up equal.
    void mirrorAgreesAfterSetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("line ends of every kind") << "a\r\r\nb\n\rc\r";
        QTest::newRow("separators Qt knows") << QStringLiteral("a\u2029b\u2028c");
        QTest::newRow("frame markers") << QStringLiteral("a\ufdd0b\ufdd1c");
        QTest::newRow("no-break space and NUL") << QStringLiteral("a\u00a0b") + QChar(0) + "c";
    }

    void mirrorAgreesAfterSetting()
    {
        QFETCH(QString, text);
        QPlainTextEdit edit;
        auto *mirror = new FieldMirror(&edit);
        setFieldText(&edit, text);
        // The raw text is compared because toPlainText maps U+2029, U+2028 and the frame markers
        // to line feeds and would hide a difference between them.
        QCOMPARE(mirror->rawText(), edit.document()->toRawText());
    }

    // The one-pass byte form, and the file written a piece at a time, must agree with the text
    // form converted as files are.
    void bytesAgreeWithText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("lines") << "a\r\nb\r\n";
        QTest::newRow("Latin-1 and beyond") << QStringLiteral("\u00e9\u00a0\u20ac\U0001F600|\u2028");
        // 0xD800 has no partner to form a character with, so both conversions must replace or
        // encode it in the same way.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x");
        // Long enough to be converted in several pieces, with a pair across a piece's end; in
        // lines, as a field holds a long text. A line break is one character there.
        const QString line = QString(999, QLatin1Char('a')) + QStringLiteral("\r\n");
        // Each line is 999 letters plus one break, so 1000 characters in the document. The padding
        // then stops one short of the piece's end. With a piece of 65536, for example, 65 lines
        // and 535 letters fill 65535 places, and the pair takes positions 65535 and 65536, one
        // half on each side.
        const qsizetype lines = fieldBytesPiece / 1000;
        QTest::newRow("long, pair across pieces")
            << line.repeated(lines) + QString(fieldBytesPiece - 1 - lines * 1000, QLatin1Char('a'))
                   + QStringLiteral("\U0001F600\r\n?") + QString(40000, QChar(0x20AC));
    }

    void bytesAgreeWithText()
    {
        QFETCH(QString, text);
        QPlainTextEdit edit;
        setFieldText(&edit, text);
        QCOMPARE(fieldBytes(&edit), toFileBytes(fieldText(&edit)));
        // The text before and after the field is expected byte for byte, its own CR LF included,
        // with no break added between it and the field.
        QCOMPARE(fieldBytes(&edit, "<", ">\r\n"), "<" + toFileBytes(fieldText(&edit)) + ">\r\n");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("field.txt"));
        QVERIFY(writeFieldFile(path, &edit, "<", ">\r\n"));
        QFile written(path);
        // Opened without QIODevice::Text, so line ends are not translated and the comparison sees
        // the bytes on disk.
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), "<" + toFileBytes(fieldText(&edit)) + ">\r\n");
    }

    // A file that cannot be written leaves what was there, and says so.
    void fieldFileThatCannotBeWritten()
    {
        QTemporaryDir dir;
        QPlainTextEdit edit;
        setFieldText(&edit, QStringLiteral("a\r\nb"));
        // The folder "missing" is never created, so the file has nowhere to go.
        QVERIFY(!writeFieldFile(dir.filePath(QStringLiteral("missing/field.txt")), &edit));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // Here the target path is itself a folder, which must survive the failed write.
        QVERIFY(!writeFieldFile(dir.filePath(QStringLiteral("folder")), &edit));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    }

    // The mirror must equal the document after any mix of edits, undo and redo included.
    void mirrorFollowsEveryEdit()
    {
        QPlainTextEdit edit;
        auto *mirror = new FieldMirror(&edit);
        QCOMPARE(fieldMirror(&edit), mirror);
        setFieldText(&edit, QStringLiteral("L one\r\nB two\r\n\r\nL three"));
        // A fixed seed gives the same edits on each run, so a failing step can be repeated.
        QRandomGenerator random(20261213);
        const QStringList pieces{QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("ab\ncd"),
                                 QStringLiteral("\u00e9\U0001F600"), QString()};
        for (int step = 0; step < 400; ++step) {
            QTextCursor cursor(edit.document());
            // characterCount includes the final block separator, so the last valid cursor position
            // is one less. The bound of length + 1 lets the cursor land at the very end too.
            const int length = edit.document()->characterCount() - 1;
            cursor.setPosition(random.bounded(length + 1));
            switch (random.bounded(6)) {
            case 0:
                cursor.insertText(pieces[random.bounded(pieces.size())]);
                break;
            case 1:
                // Both ends are random, so the selection may run backwards, span blocks, or be
                // empty and remove nothing.
                cursor.setPosition(random.bounded(length + 1), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            case 2:
                edit.undo();
                break;
            case 3:
                edit.redo();
                break;
            case 4:
                appendJoined(&edit, QStringLiteral("B 1,2"));
                break;
            default:
                // Keys act on the editor's own cursor, not on the local one, so it is handed over
                // first.
                edit.setTextCursor(cursor);
                QTest::keyClick(&edit, Qt::Key_Backspace);
                QTest::keyClicks(&edit, QStringLiteral("k"));
                break;
            }
            // Checked after every step, so a difference shows at the edit that caused it and a
            // later edit cannot cover it up.
            QCOMPARE(mirror->rawText(), edit.document()->toRawText());
        }
        // setPlainText goes past setFieldText, so the mirror must notice a whole replacement it
        // was not told about.
        edit.setPlainText(QStringLiteral("whole\nnew"));
        QCOMPARE(fieldText(&edit), QStringLiteral("whole\r\nnew"));
        setFieldText(&edit, QStringLiteral("handed over"));
        appendJoined(&edit, QStringLiteral("and appended"));
        QCOMPARE(fieldText(&edit), QStringLiteral("handed over\r\nand appended"));
    }

    void appendFollowsTheJoiningRule_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty field becomes the line") << "" << "L x" << "L x";
        QTest::newRow("CR LF between") << "L a" << "B 1" << "L a\r\nB 1";
        // The joining break is added even after a trailing one: "L a\r\n" plus "\r\n" plus "L b"
        // leaves an empty line between.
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
        // Moves to the end of the text first, so that the typing follows "one" wherever the cursor
        // stood.
        QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, QStringLiteral("two"));
        QCOMPARE(fieldText(&edit), QStringLiteral("one\r\ntwo"));
        QVERIFY(!isFieldEmpty(&edit));
    }

    // Replacing the text happens in the editor's own document: its font stays, no undo step leads
    // back to the old text, the new text counts as an unsaved change, and the editor still reports
    // changes.
    void replacedTextKeepsDocumentAndFont()
    {
        QPlainTextEdit edit;
        QFont font = edit.font();
        font.setPointSize(17);
        edit.setFont(font);
        setFieldText(&edit, QStringLiteral("first"));
        // Typing leaves an undo step behind, without which the later check that none is available
        // would prove little.
        QTest::keyClicks(&edit, QStringLiteral("x"));
        const QTextDocument *document = edit.document();
        setFieldText(&edit, QStringLiteral("second"));
        QCOMPARE(edit.document(), document);
        QCOMPARE(edit.document()->defaultFont().pointSize(), 17);
        QVERIFY(!edit.document()->isUndoAvailable());
        QVERIFY(edit.document()->isModified());
        // The spy starts after the replacement, so it counts only signals from the append.
        QSignalSpy changed(&edit, &QPlainTextEdit::textChanged);
        appendJoined(&edit, QStringLiteral("third"));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(fieldText(&edit), QStringLiteral("second\r\nthird"));
    }
};

QTEST_MAIN(TestFieldText)
#include "test_field_text.moc"
