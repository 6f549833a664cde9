#include "add_ball_window.h"
#include "add_level_window.h"
#include "applet_page.h"
#include "ball_type_block.h"
#include "field_mark.h"
#include "field_text.h"
#include "game_settings.h"
#include "level_fields.h"
#include "level_lines.h"
#include "level_maker_fixture.h"
#include "level_marks.h"
#include "line_marks.h"
#include "test_files.h"
#include "window_checks.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kolabrix;
using namespace kolabrix::level_maker;

namespace {

QStringList defaultTexts(const auto &fields)
{
    QStringList texts;
    for (const FieldTexts &field : fields)
        texts.append(field.defaultText);
    return texts;
}

QString levelWith(int field, const QString &text)
{
    QStringList fields = defaultTexts(levelFields());
    fields[field] = text;
    return levelLine(fields, false);
}

// A game folder as the programs write it from their defaults: the page, a background list of
// `backgrounds` lines and a ball type file of one block.
void writeGameFolder(const QString &folder, int backgrounds)
{
    const QByteArray page = config::composePage(config::GameSettings());
    QVERIFY(kolabrix::testing::writeBytes(folder + QStringLiteral("/Kolabrix.html"), page));
    QByteArray list;
    for (int i = 0; i < backgrounds; ++i)
        list += "image" + QByteArray::number(i) + ".gif\r\n";
    QVERIFY(kolabrix::testing::writeBytes(folder + QStringLiteral("/backgrounds.kxbf"), list));
    const balltypes::FileFrame frame = balltypes::ballTypeFileFrame();
    const QString block = balltypes::ballTypeBlock(balltypes::defaultBallTypeValues());
    QVERIFY(kolabrix::testing::writeBytes(folder + QStringLiteral("/type.kxbt"),
                                frame.before + block.toLatin1() + frame.after));
}

// The marks of a line once the scenario's folder has been read and the shown lines checked.
QList<LineMark> marksOfLine(const KolabrixLevelMaker &window, int line)
{
    window.findChild<LevelMarks *>()->lineMarker()->markShownLines();
    return LineMarker::marksOf(window.TxtLevels->document()->findBlockByNumber(line));
}

} // namespace

class TestLevelMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        writeGameFolder(m_dir.path(), 2);
        m_window.reset(new KolabrixLevelMaker);
        level_maker::testing::chooseScenario(*m_window, m_script, m_dir.filePath(QStringLiteral("s.kxl")));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The game folder is read once the event loop runs; until then the default "type.kxbt"
        // is looked for in the current folder.
        QTRY_VERIFY(fieldFinding(m_window->TxtTypeFile).isEmpty());
    }

    void cleanup() { m_window.reset(); }

    // What the programs write by default is never flagged, placeholders included.
    void defaultsGiveNoMarks()
    {
        QStringList lines{levelLine(defaultTexts(levelFields()), false),
                          levelLine(defaultTexts(levelFields()), true),
                          ballLine(defaultTexts(ballFields()))};
        setFieldText(m_window->TxtLevels, lines.join(QStringLiteral("\r\n")));
        for (int line = 0; line < lines.size(); ++line)
            QVERIFY2(marksOfLine(*m_window, line).isEmpty(), qPrintable(lines.at(line)));
        for (QLineEdit *field : {m_window->TxtTypeFile, m_window->TxtStartingLives,
                                 m_window->TxtBonusLives})
            QVERIFY2(fieldFinding(field).isEmpty(), qPrintable(fieldFinding(field)));
    }

    // The flagged field is underlined, and its tooltip names the field, its help and the finding.
    void flaggedFieldIsUnderlined()
    {
        const QString line = levelWith(14, QStringLiteral("3.5"));
        setFieldText(m_window->TxtLevels, line);
        QCOMPARE(marksOfLine(*m_window, 0).size(), 1);
        const LineMark mark = marksOfLine(*m_window, 0).constFirst();
        QCOMPARE(line.mid(mark.column, mark.length), QStringLiteral("3.5"));
        QVERIFY(mark.tip.startsWith(levelFields()[14].label + QLatin1Char('\n')
                                    + levelFields()[14].help + QStringLiteral("\nerror: ")));
    }

    // A finding over the whole line names no field.
    void wholeLineFindingNamesNoField()
    {
        QString line = levelWith(2, QStringLiteral("Sky, the level"));
        setFieldText(m_window->TxtLevels, line);
        QCOMPARE(marksOfLine(*m_window, 0).size(), 1);
        QVERIFY(marksOfLine(*m_window, 0).constFirst().tip.startsWith(QStringLiteral("error: ")));
    }

    // The background list is read from the scenario's game folder, and read again when it
    // changes: a background past its end is flagged until the list grows.
    void crossFileRulesFollowTheFolder()
    {
        setFieldText(m_window->TxtLevels, levelWith(20, QStringLiteral("4")));
        QCOMPARE(marksOfLine(*m_window, 0).size(), 1);
        QVERIFY(marksOfLine(*m_window, 0).constFirst().tip.contains(QStringLiteral("error: ")));
        writeGameFolder(m_dir.path(), 6);
        QTRY_VERIFY_WITH_TIMEOUT(marksOfLine(*m_window, 0).isEmpty(), 5000);
    }

    // A misspelt flag is fixed from its mark: the tooltip and the field's description name the
    // fix, the context menu over it and Ctrl+. make it, and one undo takes it back.
    void quickFixOfALevelLine()
    {
        const QString typo = levelWith(13, QStringLiteral("flase"));
        const QString fixed = levelWith(13, QStringLiteral("false"));
        QPlainTextEdit *levels = m_window->TxtLevels;
        setFieldText(levels, typo);
        const LineMark mark = marksOfLine(*m_window, 0).constFirst();
        QCOMPARE(mark.fix.title, QStringLiteral("replace \"flase\" with \"false\""));
        QCOMPARE(mark.fix.fixedText, fixed);

        QTextCursor cursor(levels->document()->firstBlock());
        cursor.setPosition(mark.column + 2);
        levels->setTextCursor(cursor);
        QVERIFY(levels->accessibleDescription().contains(
            QStringLiteral("Fix (Ctrl+.): replace \"flase\" with \"false\"")));
        QVERIFY(kolabrix::testing::showActive(m_window.get()));
        levels->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), levels);
        QTest::keyClick(levels, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(fieldText(levels), fixed);
        QVERIFY(marksOfLine(*m_window, 0).isEmpty());
        levels->undo();
        QCOMPARE(fieldText(levels), typo);

        QMenu *menu = kolabrix::testing::contextMenuAt(levels->viewport(),
                                             levels->cursorRect(levels->textCursor()).center());
        QVERIFY(menu);
        QCOMPARE(kolabrix::testing::firstEntry(menu),
                 QStringLiteral("Fix: replace \"flase\" with \"false\""));
        menu->actions().constFirst()->trigger();
        menu->close();
        QCOMPARE(fieldText(levels), fixed);
        levels->undo();
        QCOMPARE(fieldText(levels), typo);
    }

    // A header field's fix goes the same way: Ctrl+. on it, one undo.
    void quickFixOfAHeaderField()
    {
        QLineEdit *lives = m_window->TxtStartingLives;
        lives->setText(QStringLiteral("3 "));
        QCOMPARE(fieldFix(lives).fixedText, QStringLiteral("3"));
        QVERIFY(lives->accessibleDescription().contains(QStringLiteral("Fix (Ctrl+.): ")));
        QVERIFY(kolabrix::testing::showActive(m_window.get()));
        lives->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), lives);
        QTest::keyClick(lives, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(lives->text(), QStringLiteral("3"));
        QVERIFY(fieldFinding(lives).isEmpty());
        lives->undo();
        QCOMPARE(lives->text(), QStringLiteral("3 "));
    }

    void headerFieldsShowTheirFindings()
    {
        m_window->TxtStartingLives->setText(QStringLiteral("three"));
        QVERIFY(fieldFinding(m_window->TxtStartingLives).startsWith(QStringLiteral("error: ")));
        m_window->TxtStartingLives->setText(QStringLiteral("3"));
        QVERIFY(fieldFinding(m_window->TxtStartingLives).isEmpty());
        m_window->TxtBonusLives->setText(QStringLiteral("500,x"));
        QVERIFY(!fieldFinding(m_window->TxtBonusLives).isEmpty());
        m_window->TxtTypeFile->setText(QStringLiteral("missing.kxbt"));
        QTRY_VERIFY(!fieldFinding(m_window->TxtTypeFile).isEmpty());
        QCOMPARE(fieldSeverity(m_window->TxtTypeFile), MarkSeverity::Error);
        // "default" is the page's file, and the levels' ball types are counted in it: its one
        // block makes ball type 1 past its end.
        m_window->TxtTypeFile->setText(QStringLiteral("default"));
        QTRY_VERIFY(fieldFinding(m_window->TxtTypeFile).isEmpty());
        setFieldText(m_window->TxtLevels,
                     levelLine(defaultTexts(levelFields()), false)
                         + QStringLiteral("\r\nB 50,50,1,1,1,1\r\nB 50,50,1,1,1,0"));
        QTRY_VERIFY(!marksOfLine(*m_window, 1).isEmpty());
        QVERIFY(marksOfLine(*m_window, 2).isEmpty());
        // Another file of the folder than the page's: a note, which looks like none of the
        // warnings.
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("type.kxbt")),
                            m_dir.filePath(QStringLiteral("other.kxbt"))));
        m_window->TxtTypeFile->setText(QStringLiteral("other.kxbt"));
        QTRY_VERIFY(fieldFinding(m_window->TxtTypeFile).startsWith(QStringLiteral("note: ")));
        QCOMPARE(fieldSeverity(m_window->TxtTypeFile), MarkSeverity::Note);
        m_window->TxtTypeFile->setText(QStringLiteral("type.kxbt"));
        QTRY_VERIFY(fieldFinding(m_window->TxtTypeFile).isEmpty());
    }

    // The Add Level fields carry the levels text's rules, each field its own findings, with the
    // icon, tooltip, description and fix of any single-line field; rules that read other files
    // read the scenario's folder.
    void addLevelFieldsShowTheirFindings_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("a misspelt flag") << 13 << "flase" << "error: field 13" << "false";
        QTest::newRow("a comma in the name")
            << 2 << "Harlan, the first" << "error: level line has 27 fields" << "";
        QTest::newRow("a background past the list") << 20 << "2" << "error: field 20" << "";
        QTest::newRow("a weapon the game lacks") << 18 << "3" << "warning: field 18" << "";
    }

    void addLevelFieldsShowTheirFindings()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, finding);
        QFETCH(QString, fixed);
        QLineEdit *edit = m_window->addLevelWindow()->TxtArg.at(field);
        const QString help = levelFields().at(field).help;
        QCOMPARE(edit->accessibleDescription(), help);
        edit->setText(text);
        QVERIFY2(fieldFinding(edit).startsWith(finding), qPrintable(fieldFinding(edit)));
        QCOMPARE(edit->toolTip().section(u'\n', 0, 0), fieldFinding(edit));
        QVERIFY(edit->accessibleDescription().startsWith(fieldFinding(edit)));
        QVERIFY(edit->accessibleDescription().endsWith(help));
        QCOMPARE(fieldFix(edit).fixedText, fixed);
        for (QLineEdit *other : m_window->addLevelWindow()->TxtArg) {
            if (other != edit)
                QVERIFY2(fieldFinding(other).isEmpty(), qPrintable(other->objectName()));
        }
        edit->setText(levelFields().at(field).defaultText);
        QVERIFY(fieldFinding(edit).isEmpty());
        QCOMPARE(edit->accessibleDescription(), help);
    }

    // Fields that the line does not carry without ball drop are judged once it is on.
    void addLevelFollowsBallDrop()
    {
        FrmAddLevel *window = m_window->addLevelWindow();
        window->TxtArg.at(5)->setText(QStringLiteral("big"));
        QVERIFY(fieldFinding(window->TxtArg.at(5)).isEmpty());
        window->ChkBallDrop->click();
        QVERIFY(fieldFinding(window->TxtArg.at(5)).startsWith(QStringLiteral("error: ")));
    }

    void addBallFieldsShowTheirFindings()
    {
        FrmAddBall *window = m_window->addBallWindow();
        window->TxtBSize->setText(QStringLiteral("big"));
        QVERIFY(fieldFinding(window->TxtBSize).startsWith(QStringLiteral("error: ")));
        window->TxtBX->setText(QStringLiteral("5,0"));
        QVERIFY(fieldFinding(window->TxtBX).startsWith(QStringLiteral("error: ball line has 7")));
        window->TxtBX->setText(QStringLiteral("50"));
        window->TxtBSize->setText(QStringLiteral("4"));
        // The scenario's ball type file has one block.
        window->TxtType->setText(QStringLiteral("1"));
        QVERIFY(fieldFinding(window->TxtType).startsWith(QStringLiteral("error: ")));
        for (QLineEdit *other : {window->TxtBX, window->TxtBY, window->TxtBSize})
            QVERIFY(fieldFinding(other).isEmpty());
        // Another ball type file with more blocks clears it.
        const balltypes::FileFrame frame = balltypes::ballTypeFileFrame();
        const QString block = balltypes::ballTypeBlock(balltypes::defaultBallTypeValues());
        QVERIFY(kolabrix::testing::writeBytes(
            m_dir.filePath(QStringLiteral("two.kxbt")),
            frame.before + (block + QStringLiteral("\r\n") + block).toLatin1() + frame.after));
        m_window->TxtTypeFile->setText(QStringLiteral("two.kxbt"));
        QTRY_VERIFY(fieldFinding(window->TxtType).isEmpty());
    }

    // The levels text tells a screen reader the finding of the line the text cursor stands in,
    // ahead of its own description.
    void levelsTextDescribesTheCaretLine()
    {
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        const QString own = m_window->TxtLevels->accessibleDescription();
        setFieldText(m_window->TxtLevels, levelWith(14, QStringLiteral("3.5")));
        const LineMark mark = marksOfLine(*m_window, 0).constFirst();
        m_window->TxtLevels->moveCursor(QTextCursor::End);
        QVERIFY(m_window->TxtLevels->accessibleDescription().startsWith(mark.tip));
        setFieldText(m_window->TxtLevels, levelWith(14, QStringLiteral("3")));
        QVERIFY(marksOfLine(*m_window, 0).isEmpty());
        QCOMPARE(m_window->TxtLevels->accessibleDescription(), own);
    }

    // A ball line's warning about standing before any level line goes once a level line is
    // typed above it.
    void ballLineJudgedAgainWhenALevelLineComesAbove()
    {
        const QString ball = ballLine(defaultTexts(ballFields()));
        setFieldText(m_window->TxtLevels, QStringLiteral("\r\n") + ball);
        QCOMPARE(marksOfLine(*m_window, 1).size(), 1);
        QCOMPARE(marksOfLine(*m_window, 1).constFirst().severity, MarkSeverity::Warning);
        QTextCursor cursor(m_window->TxtLevels->document()->firstBlock());
        cursor.insertText(levelLine(defaultTexts(levelFields()), false));
        QVERIFY(marksOfLine(*m_window, 1).isEmpty());
    }

private:
    QTemporaryDir m_dir;
    ScriptedPrompter m_script;
    PrompterOverride m_override{m_script};
    std::unique_ptr<KolabrixLevelMaker> m_window;
};

QTEST_MAIN(TestLevelMarks)
#include "test_level_marks.moc"
