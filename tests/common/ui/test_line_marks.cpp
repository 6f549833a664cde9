#include "field_mark.h"
#include "field_text.h"
#include "line_marks.h"
#include "mark_style.h"
#include "numbered_text_edit.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>

using namespace kolabrix;

namespace {

// Flags every "x" in a line, and counts the lines it was asked about.
struct XChecker
{
    int *checked;
    QList<LineMark> operator()(const QTextBlock &block) const
    {
        ++*checked;
        QList<LineMark> marks;
        const QString text = block.text();
        for (qsizetype at = text.indexOf(QLatin1Char('x')); at >= 0;
             at = text.indexOf(QLatin1Char('x'), at + 1))
            marks.append({int(at), 1, QStringLiteral("an x"), {}});
        return marks;
    }
};

// Flags a line "a" that is not followed by a line "b": a rule over two lines.
QList<LineMark> unpairedA(const QTextBlock &block)
{
    if (block.text() != QLatin1String("a") || block.next().text() == QLatin1String("b"))
        return {};
    return {{0, 1, QStringLiteral("error: an a without its b"), {}}};
}

// Flags every empty line, which has no character to underline.
QList<LineMark> emptyLines(const QTextBlock &block)
{
    if (!block.text().isEmpty())
        return {};
    return {{0, 1, QStringLiteral("warning: empty line"), {}, MarkSeverity::Warning}};
}

// Whether anything but the background is painted in the margin's icon column beside a line.
bool iconBeside(NumberedTextEdit &edit, int line)
{
    const QImage margin = edit.margin()->grab().toImage();
    const QRect lineRect = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(line)));
    const QColor background = margin.pixelColor(0, lineRect.center().y());
    const int iconEnd = edit.fontMetrics().height() + 3;
    for (int y = lineRect.top(); y <= lineRect.bottom(); ++y) {
        for (int x = 0; x < iconEnd; ++x) {
            if (margin.pixelColor(x, y) != background)
                return true;
        }
    }
    return false;
}

// Marks a line by what it says: "fixable" with a fix, "counted" with why it has none, "plain"
// with neither; any other line is clean.
QList<LineMark> byWord(const QString &text)
{
    if (text == QLatin1String("fixable"))
        return {{0, 8, QStringLiteral("error: fixable"),
                 {QStringLiteral("replace \"fixable\" with \"fixed\""), QStringLiteral("fixed")}}};
    if (text == QLatin1String("counted"))
        return {{0, 7, QStringLiteral("error: past the end"), {}, MarkSeverity::Error,
                 QStringLiteral("the file has types 0 to 2")}};
    if (text == QLatin1String("plain"))
        return {{0, 5, QStringLiteral("warning: plain"), {}, MarkSeverity::Warning}};
    return {};
}

QList<LineMark> wordMarks(const QTextBlock &block)
{
    return byWord(block.text());
}

QString manyLines(int count, const QString &line)
{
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
        QTest::qWait(20);
        QVERIFY2(checked < 100, qPrintable(QString::number(checked)));
        const QTextBlock first = edit.document()->firstBlock();
        QCOMPARE(LineMarker::marksOf(first), QList<LineMark>({{3, 1, QStringLiteral("an x"), {}}}));
        QCOMPARE(first.layout()->formats().size(), 1);
        QCOMPARE(first.layout()->formats().constFirst().format.underlineStyle(),
                 QTextCharFormat::SpellCheckUnderline);
        QVERIFY(LineMarker::marksOf(edit.document()->lastBlock()).isEmpty());

        checked = 0;
        edit.moveCursor(QTextCursor::End);
        QTRY_VERIFY(!LineMarker::marksOf(edit.document()->lastBlock()).isEmpty());
        QVERIFY2(checked < 100, qPrintable(QString::number(checked)));
        QCOMPARE(fieldText(&edit), manyLines(100000, QStringLiteral("ab x")));
        QVERIFY(!edit.document()->isUndoAvailable());
        Q_UNUSED(marker);
    }

    // A field on a page not shown is not checked, however its text comes; it is once shown.
    void hiddenFieldIsMarkedWhenShown()
    {
        QWidget page;
        auto *edit = new QPlainTextEdit(&page);
        int checked = 0;
        new LineMarker(edit, XChecker{&checked});
        setFieldText(edit, manyLines(1000, QStringLiteral("ab x")));
        QTest::qWait(20);
        QCOMPARE(checked, 0);
        page.show();
        QTRY_VERIFY(!LineMarker::marksOf(edit->document()->firstBlock()).isEmpty());
        QVERIFY(checked > 0);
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
        QTRY_COMPARE(checked, 3);
        QTextCursor cursor(edit.document()->findBlockByNumber(1));
        cursor.insertText(QStringLiteral("x"));
        QTRY_COMPARE(LineMarker::marksOf(edit.document()->findBlockByNumber(1)).size(), 1);
        QCOMPARE(checked, 4);
        marker->recheck();
        QTRY_COMPARE(checked, 7);
        edit.undo();
        QTRY_VERIFY(LineMarker::marksOf(edit.document()->findBlockByNumber(1)).isEmpty());
        QVERIFY(edit.document()->findBlockByNumber(1).layout()->formats().isEmpty());
        QCOMPARE(fieldText(&edit), QStringLiteral("x\r\nab\r\nc"));
    }

    // A rule over several lines is judged again when a line it reads changes: typing the line
    // that completes a pair takes the first line's mark away, also after the whole text was
    // replaced; a line its rule does not read is not judged again.
    void linesAMarkDependsOnAreJudgedAgain()
    {
        QPlainTextEdit edit;
        edit.resize(300, 200);
        int checked = 0;
        auto *marker = new LineMarker(&edit, [&checked](const QTextBlock &block) {
            ++checked;
            return unpairedA(block);
        });
        marker->setDependents([](const QTextBlock &first, const QTextBlock &last) {
            return LineMarker::Lines{first.previous().isValid() ? first.previous() : first, last};
        });
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        for (int round = 0; round < 2; ++round) {
            setFieldText(&edit, manyLines(8, QStringLiteral("x")));
            edit.moveCursor(QTextCursor::End);
            QTest::keyClick(&edit, Qt::Key_Return);
            QTest::keyClick(&edit, Qt::Key_A);
            QTRY_COMPARE(LineMarker::marksOf(edit.document()->findBlockByNumber(8)).size(), 1);
            checked = 0;
            QTest::keyClick(&edit, Qt::Key_Return);
            QTest::keyClick(&edit, Qt::Key_B);
            QTRY_VERIFY(LineMarker::marksOf(edit.document()->findBlockByNumber(8)).isEmpty());
            QVERIFY(edit.document()->findBlockByNumber(8).layout()->formats().isEmpty());
            // The lines on screen that the edit does not touch keep their judgement.
            QVERIFY2(checked <= 6, qPrintable(QString::number(checked)));
        }
    }

    // Errors, warnings and notes are told apart by the colour of their underline and by the
    // style's own icon of their kind, in a multi-line text and in a single-line field.
    void severitiesLookApart_data()
    {
        QTest::addColumn<MarkSeverity>("severity");
        QTest::addColumn<QStyle::StandardPixmap>("icon");
        QTest::newRow("error") << MarkSeverity::Error << QStyle::SP_MessageBoxCritical;
        QTest::newRow("warning") << MarkSeverity::Warning << QStyle::SP_MessageBoxWarning;
        QTest::newRow("note") << MarkSeverity::Note << QStyle::SP_MessageBoxInformation;
    }

    void severitiesLookApart()
    {
        QFETCH(MarkSeverity, severity);
        QFETCH(QStyle::StandardPixmap, icon);
        const QImage expected = QApplication::style()->standardIcon(icon).pixmap(16).toImage();
        QCOMPARE(markIcon(severity).pixmap(16).toImage(), expected);
        for (MarkSeverity other : {MarkSeverity::Note, MarkSeverity::Warning, MarkSeverity::Error}) {
            if (other != severity) {
                QVERIFY(markColour(other) != markColour(severity));
                QVERIFY(markIcon(other).pixmap(16).toImage() != expected);
            }
        }

        QPlainTextEdit edit;
        auto *marker = new LineMarker(&edit, [severity](const QTextBlock &) {
            return QList<LineMark>{{0, 1, QStringLiteral("x"), {}, severity}};
        });
        edit.show();
        setFieldText(&edit, QStringLiteral("x"));
        marker->markShownLines();
        const QList<QTextLayout::FormatRange> formats =
            edit.document()->firstBlock().layout()->formats();
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats.constFirst().format.underlineColor(), markColour(severity));

        QLineEdit field;
        markField(&field, {{0, 1, QStringLiteral("x"), {}, severity}});
        QCOMPARE(fieldSeverity(&field), std::optional<MarkSeverity>(severity));
        QCOMPARE(field.actions().constLast()->icon().pixmap(16).toImage(), expected);
        // A finding of another kind changes the icon.
        const MarkSeverity other =
            severity == MarkSeverity::Error ? MarkSeverity::Note : MarkSeverity::Error;
        markField(&field, {{0, 1, QStringLiteral("x"), {}, other}});
        QCOMPARE(field.actions().constLast()->icon().pixmap(16).toImage(),
                 markIcon(other).pixmap(16).toImage());
    }

    // With the text cursor anywhere in a marked line, the description leads with the line's
    // finding; on the mark itself, with that mark.
    void descriptionFollowsTheCursor()
    {
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        QPlainTextEdit edit;
        edit.setAccessibleDescription(QStringLiteral("Levels"));
        int checked = 0;
        auto *marker = new LineMarker(&edit, XChecker{&checked});
        edit.show();
        setFieldText(&edit, QStringLiteral("ab x cd\r\nplain"));
        marker->markShownLines();
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(7);
        edit.setTextCursor(cursor);
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("an x\nLevels"));
        edit.moveCursor(QTextCursor::End);
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("Levels"));
    }

    // A text set at once takes its margin while the field is empty: widening the margin under a
    // long text would make Qt lay out every line again (a layout for each, some 300 bytes).
    void longTextGetsItsMarginBeforeItsLines()
    {
        NumberedTextEdit edit;
        edit.resize(300, 200);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        const int narrow = edit.marginWidth();
        struct ResizeWatch : QObject
        {
            QPlainTextEdit *edit = nullptr;
            int withText = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Resize && edit->document()->blockCount() > 1)
                    ++withText;
                return false;
            }
        } watch;
        watch.edit = &edit;
        edit.viewport()->installEventFilter(&watch);
        setFieldText(&edit, QStringLiteral("B 1\r\n").repeated(20000) + QStringLiteral("B 1"));
        QCOMPARE(edit.document()->blockCount(), 20001);
        QVERIFY(edit.marginWidth() > narrow);
        QCOMPARE(watch.withText, 0);
    }

    // The margin numbers the lines, widens as the count gains a digit, and shows an icon beside a
    // marked line, also one with nothing to underline.
    void marginShowsNumbersAndMarks()
    {
        NumberedTextEdit edit;
        edit.resize(300, 300);
        auto *marker = new LineMarker(&edit, emptyLines);
        setFieldText(&edit, QStringLiteral("a\r\n\r\nb"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        const int narrow = edit.marginWidth();
        QTRY_COMPARE(LineMarker::marksOf(edit.document()->findBlockByNumber(1)).size(), 1);
        marker->markShownLines();
        QTRY_VERIFY(iconBeside(edit, 1));
        QVERIFY(!iconBeside(edit, 0));
        QVERIFY(!iconBeside(edit, 2));
        setFieldText(&edit, manyLines(10, QStringLiteral("a")));
        QVERIFY(edit.marginWidth() > narrow);
        QTRY_COMPARE(edit.margin()->width(), edit.marginWidth());
        QTRY_VERIFY(!iconBeside(edit, 1));
    }

    // Ctrl+. where there is no fix to make says so under the text cursor, with the mark's reason
    // where it gives one; in a multi-line text and in a single-line field alike.
    void ctrlPeriodWithoutFixSaysWhy_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        for (bool multiLine : {true, false}) {
            const QString kind = multiLine ? QStringLiteral("text, ") : QStringLiteral("field, ");
            QTest::newRow(qPrintable(kind + "reason"))
                << multiLine << "counted" << "No fix: the file has types 0 to 2";
            QTest::newRow(qPrintable(kind + "no reason"))
                << multiLine << "plain" << "No fix for this mark";
        }
        QTest::newRow("text, nothing marked") << true << "clean" << "No fix: nothing is marked here";
    }

    void ctrlPeriodWithoutFixSaysWhy()
    {
        QFETCH(bool, multiLine);
        QFETCH(QString, text);
        QFETCH(QString, said);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QWidget *field = nullptr;
        if (multiLine) {
            auto *edit = new NumberedTextEdit;
            new LineMarker(edit, wordMarks);
            setFieldText(edit, text);
            field = edit;
        } else {
            auto *edit = new QLineEdit(text);
            markField(edit, byWord(text));
            field = edit;
        }
        layout->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QToolTip::hideText();
        QTest::keyClick(field, Qt::Key_Period, Qt::ControlModifier);
        QTRY_COMPARE(QToolTip::text(), said);
        // Nothing was changed.
        if (multiLine)
            QCOMPARE(fieldText(static_cast<QPlainTextEdit *>(field)), text);
        else
            QCOMPARE(static_cast<QLineEdit *>(field)->text(), text);
    }

    // The margin's icon explains its line as the text does, the line that names the fix included.
    void marginTipNamesTheFix()
    {
        NumberedTextEdit edit;
        edit.resize(300, 200);
        new LineMarker(&edit, wordMarks);
        setFieldText(&edit, QStringLiteral("clean\r\nfixable"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        const QTextBlock fixable = edit.document()->findBlockByNumber(1);
        QTRY_COMPARE(LineMarker::marksOf(fixable).size(), 1);
        const QPoint beside(2, edit.cursorRect(QTextCursor(fixable)).center().y());
        QHelpEvent help(QEvent::ToolTip, beside, edit.margin()->mapToGlobal(beside));
        QApplication::sendEvent(edit.margin(), &help);
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("error: fixable\nFix (Ctrl+.): replace \"fixable\" with \"fixed\""));
    }

    void fieldMarkShowsAndGoes()
    {
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        QLineEdit edit;
        edit.setAccessibleDescription(QStringLiteral("The starting number of lives"));
        const int actions = edit.actions().size();
        markField(&edit, {{0, 1, QStringLiteral("error: not a whole number"), {}}});
        QCOMPARE(edit.actions().size(), actions + 1);
        QCOMPARE(fieldFinding(&edit), QStringLiteral("error: not a whole number"));
        QCOMPARE(edit.accessibleDescription(),
                 QStringLiteral("error: not a whole number\nThe starting number of lives"));
        // The finding shows over the whole field, not only over its icon.
        QCOMPARE(edit.toolTip(), QStringLiteral("error: not a whole number"));
        markField(&edit, {{0, 1, QStringLiteral("error: another"), {}}});
        QCOMPARE(edit.actions().size(), actions + 1);
        markField(&edit, {});
        QCOMPARE(edit.actions().size(), actions);
        QVERIFY(fieldFinding(&edit).isEmpty());
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("The starting number of lives"));
        QVERIFY(edit.toolTip().isEmpty());
    }

    void fieldMarkKeepsObjectNamesInAutomationMode()
    {
        qputenv("KOLABRIX_ACCESSIBLE_IDS", "1");
        QLineEdit edit;
        edit.setAccessibleDescription(QStringLiteral("TxtStartingLives"));
        markField(&edit, {{0, 1, QStringLiteral("error: x"), {}}});
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("TxtStartingLives"));
        markField(&edit, {});
        QCOMPARE(edit.accessibleDescription(), QStringLiteral("TxtStartingLives"));
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
    }
};

QTEST_MAIN(TestLineMarks)
#include "test_line_marks.moc"
