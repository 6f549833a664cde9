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

#include <QDir>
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
        // The game's own file is no file of the folder, but not the one the page names.
        m_window->TxtTypeFile->setText(QStringLiteral("default"));
        QTRY_VERIFY(fieldFinding(m_window->TxtTypeFile).startsWith(QStringLiteral("note: ")));
        m_window->TxtTypeFile->setText(QStringLiteral("type.kxbt"));
        QTRY_VERIFY(fieldFinding(m_window->TxtTypeFile).isEmpty());
    }

private:
    QTemporaryDir m_dir;
    ScriptedPrompter m_script;
    PrompterOverride m_override{m_script};
    std::unique_ptr<KolabrixLevelMaker> m_window;
};

QTEST_MAIN(TestLevelMarks)
#include "test_level_marks.moc"
