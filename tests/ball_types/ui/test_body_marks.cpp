#include "ball_type_block.h"
#include "body_marks.h"
#include "field_text.h"
#include "line_marks.h"
#include "numbered_text_edit.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "type_window.h"
#include "window_checks.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kolabrix;
using namespace kolabrix::balltypes;

namespace {

QString block(bool extended)
{
    BallTypeValues values = defaultBallTypeValues();
    values.extended = extended;
    return ballTypeBlock(values);
}

// The marks of every line of the body once the shown lines were checked: line number (from 0)
// and the text each mark covers.
QStringList marksOf(FrmType &window)
{
    window.findChild<BodyMarks *>()->lineMarker()->markShownLines();
    QStringList found;
    for (QTextBlock line = window.TxtBody->document()->begin(); line.isValid(); line = line.next()) {
        for (const LineMark &mark : LineMarker::marksOf(line))
            found.append(QStringLiteral("%1:%2").arg(line.blockNumber()).arg(
                line.text().mid(mark.column, mark.length)));
    }
    return found;
}

// The ball images a default block names, sizes 1 to 5, in `folder`.
bool writeDefaultImages(const QString &folder)
{
    if (!QDir(folder).mkpath(QStringLiteral("images/balls")))
        return false;
    for (int size = 1; size <= 5; ++size) {
        if (!kolabrix::testing::writeBytes(
                folder + QStringLiteral("/images/balls/Ball-0-%1.gif").arg(size), "GIF89a"))
            return false;
    }
    return true;
}

} // namespace

class TestBodyMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Until a body is saved, its images are judged in the current folder: the tests run in one
    // that holds those of the default block.
    void initTestCase()
    {
        QVERIFY(m_current.isValid() && writeDefaultImages(m_current.path()));
        QVERIFY(QDir::setCurrent(m_current.path()));
    }

    void marks_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("the default blocks") << block(false) + "\r\n" + block(true) << QStringList();
        QTest::newRow("a size that is no number")
            << QStringLiteral("<simple>\r\n400,300\r\n030,040\r\n1,five,img,.gif,1.5")
            << QStringList{"3:five"};
        QTest::newRow("text before the first block")
            << QStringLiteral("oops\r\n") + block(false) << QStringList{"0:oops"};
        QTest::newRow("a simple block one line short")
            << QStringLiteral("<simple>\r\n400,300,200,100,050\r\n030,040,050,060,070")
            << QStringList{"0:<simple>"};
    }

    void marks()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, marked);
        ScriptedPrompter script;
        PrompterOverride override(script);
        FrmType window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        setFieldText(window.TxtBody, body);
        QCOMPARE(marksOf(window), marked);
        QCOMPARE(fieldText(window.TxtBody), body);
    }

    // A block typed line by line is judged whole again as each line comes: once its last line is
    // there, the tag line no longer says the block is short.
    void blockTypedLineByLine_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::newRow("simple") << false;
        QTest::newRow("extended") << true;
    }

    void blockTypedLineByLine()
    {
        QFETCH(bool, extended);
        ScriptedPrompter script;
        PrompterOverride override(script);
        FrmType window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList lines = block(extended).split(QStringLiteral("\r\n"));
        QTest::keyClicks(window.TxtBody, lines.constFirst());
        QCOMPARE(marksOf(window), QStringList{QStringLiteral("0:") + lines.constFirst()});
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QTest::keyClick(window.TxtBody, Qt::Key_Return);
            QTest::keyClicks(window.TxtBody, lines.at(i));
            QTRY_VERIFY(!window.TxtBody->document()->findBlockByNumber(int(i)).text().isEmpty());
        }
        QCOMPARE(fieldText(window.TxtBody), block(extended));
        QCOMPARE(marksOf(window), QStringList());
    }

    // The margin numbers the body's lines as the file does, so that a finding's "line 6" is the
    // line the margin shows as 6.
    void marginNumbersTheFileLines()
    {
        ScriptedPrompter script;
        PrompterOverride override(script);
        FrmType window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        setFieldText(window.TxtBody, block(false) + QStringLiteral("\r\n1,2"));
        QCOMPARE(marksOf(window), QStringList{"4:1,2"});
        const QTextBlock extra = window.TxtBody->document()->findBlockByNumber(4);
        const auto *numbered = qobject_cast<NumberedTextEdit *>(window.TxtBody);
        QVERIFY(numbered);
        const QString tip = LineMarker::marksOf(extra).constFirst().tip;
        QVERIFY2(tip.contains(QStringLiteral("line %1 is one line too many")
                                  .arg(numbered->lineNumber(extra))),
                 qPrintable(tip));
    }

    // A value with a blank is fixed from its mark, from the context menu or with Ctrl+., as one
    // undo step.
    void quickFixOfABodyLine()
    {
        ScriptedPrompter script;
        PrompterOverride override(script);
        FrmType window;
        QVERIFY(testing::showActive(&window));
        const QString body = block(false);
        const QString typo = QString(body).replace(QStringLiteral("400,300"), QStringLiteral("400, 300"));
        QVERIFY(typo != body);
        setFieldText(window.TxtBody, typo);
        QCOMPARE(marksOf(window), QStringList{"1: 300"});
        const LineMark mark = LineMarker::marksOf(window.TxtBody->document()->findBlockByNumber(1)).constFirst();
        QCOMPARE(mark.fix.title, QStringLiteral("replace \" 300\" with \"300\""));

        QTextCursor cursor(window.TxtBody->document()->findBlockByNumber(1));
        cursor.setPosition(cursor.position() + mark.column + 1);
        window.TxtBody->setTextCursor(cursor);
        QMenu *menu = testing::contextMenuAt(window.TxtBody->viewport(),
                                             window.TxtBody->cursorRect(cursor).center());
        QCOMPARE(testing::firstEntry(menu), QStringLiteral("Fix: replace \" 300\" with \"300\""));
        menu->actions().constFirst()->trigger();
        menu->close();
        QCOMPARE(fieldText(window.TxtBody), body);
        window.TxtBody->undo();
        QCOMPARE(fieldText(window.TxtBody), typo);

        window.TxtBody->setTextCursor(cursor);
        window.TxtBody->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window.TxtBody);
        QTest::keyClick(window.TxtBody, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(fieldText(window.TxtBody), body);
        QVERIFY(marksOf(window).isEmpty());
        window.TxtBody->undo();
        QCOMPARE(fieldText(window.TxtBody), typo);
    }

    // A ball image missing is pointed out from the start, in the current folder where Save
    // offers to put the file, and beside the file once it is saved; and again as image files
    // come and go, a renamed one included.
    void imagesAreLookedForBesideTheFile()
    {
        QTemporaryDir start;
        QVERIFY(QDir::setCurrent(start.path()));
        ScriptedPrompter script;
        PrompterOverride override(script);
        FrmType window;
        QVERIFY(QDir::setCurrent(m_current.path()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        setFieldText(window.TxtBody, block(false));
        QCOMPARE(marksOf(window), QStringList{QStringLiteral("3:images/balls/Ball-0")});
        QVERIFY(writeDefaultImages(start.path()));
        QTRY_VERIFY_WITH_TIMEOUT(marksOf(window).isEmpty(), 5000);
        QVERIFY(QFile::rename(start.filePath(QStringLiteral("images/balls/Ball-0-3.gif")),
                              start.filePath(QStringLiteral("images/balls/ball-0-3.gif"))));
        QTRY_COMPARE_WITH_TIMEOUT(marksOf(window),
                                  QStringList{QStringLiteral("3:images/balls/Ball-0")}, 5000);

        QTemporaryDir saved;
        script.files.enqueue(saved.filePath(QStringLiteral("type.kxbt")));
        window.CmdSave->click();
        QCOMPARE(marksOf(window), QStringList{QStringLiteral("3:images/balls/Ball-0")});
        QVERIFY(writeDefaultImages(saved.path()));
        QTRY_VERIFY_WITH_TIMEOUT(marksOf(window).isEmpty(), 5000);
    }

private:
    QTemporaryDir m_current;
};

QTEST_MAIN(TestBodyMarks)
#include "test_body_marks.moc"
