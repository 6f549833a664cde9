#include "level_maker_fixture.h"

#include "applet_page.h"
#include "field_text.h"
#include "game_settings.h"
#include "level_edits.h"
#include "level_fields.h"
#include "level_form.h"
#include "level_lines.h"
#include "level_list_model.h"
#include "newline.h"
#include "numbered_text_edit.h"
#include "preview_window.h"
#include "test_files.h"
#include "text_file.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;
using kolabrix::testing::readBytes;
using kolabrix::testing::writeBytes;

namespace {

QString levelWith(const QString &name, const QMap<int, QString> &changed = {},
                  bool ballDrop = false)
{
    QStringList fields;
    for (const FieldTexts &field : levelFields())
        fields.append(field.defaultText);
    fields[2] = name;
    for (auto it = changed.begin(); it != changed.end(); ++it)
        fields[it.key()] = it.value();
    return levelLine(fields, ballDrop);
}

// Two levels; the first with two balls, drawn as circles of 64 pixels (size 4, Scale 1) on an
// area of 320 x 240.
QStringList twoLevels()
{
    return {levelWith(QStringLiteral("First")), QStringLiteral("B 50,50,4,-10,1,0"),
            QStringLiteral("B 200,100,4,-5,-1,0"), levelWith(QStringLiteral("Second")),
            QStringLiteral("B 10,20,4,0,0,0")};
}

// The level maker pointed at a folder whose page has an area of 320 x 240 at Scale 1 and no ball
// type file, with the editor shown on screen at a fixed size.
struct Editor
{
    Editor()
    {
        using config::Setting;
        config::GameSettings settings;
        settings[Setting::TxtWidth] = QStringLiteral("320");
        settings[Setting::TxtHeight] = QStringLiteral("240");
        settings[Setting::TxtFactor] = QStringLiteral("1");
        writeBytes(dir.filePath(QStringLiteral("Kolabrix.html")), config::composePage(settings));
        chooseScenario(window, script, dir.filePath(QStringLiteral("game.kxl")));
        window.CmdPreview->click();
        editor = window.previewWindow();
        editor->resize(1000, 700);
    }

    void show(const QStringList &lines, int cursorLine)
    {
        setFieldText(window.TxtLevels, lines.join(newline()));
        moveTo(cursorLine);
        // Shortcuts work in the active window only.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        settle();
    }

    void moveTo(int line)
    {
        window.TxtLevels->setTextCursor(
            QTextCursor(window.TxtLevels->document()->findBlockByNumber(line)));
        settle();
    }

    static void settle() { QCoreApplication::processEvents(); }

    QWidget *viewport() const { return editor->PicPreview->viewport(); }

    // Where the ball of `line` is drawn, in the picture's viewport.
    QPoint ball(int line) const
    {
        const std::optional<QPoint> at = editor->PicPreview->ballCentre(line);
        return at.value_or(QPoint(-1, -1));
    }

    // A viewport point of game coordinates.
    QPoint at(QPointF game) const { return editor->PicPreview->mapFromScene(game); }

    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        // In steps, as a hand moves, with the button held.
        for (int step = 1; step <= 4; ++step) {
            const QPoint through = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, through, viewport()->mapToGlobal(through),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport(), &move);
        }
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
        settle();
    }

    QStringList lines() const { return levelsText(window).split(newline()); }

    QByteArray built()
    {
        window.CmdBuild->click();
        return readBytes(dir.filePath(QStringLiteral("game.kxl")));
    }

    QTemporaryDir dir;
    ScriptedPrompter script;
    PrompterOverride installed{script};
    KolabrixLevelMaker window;
    QPointer<FrmPreview> editor;
};

} // namespace

class TestLevelEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A drag rewrites the ball's x and y on release: the built file differs in those bytes only,
    // the whole drag is one undo step, and undoing it gives the text back byte for byte.
    void dragRewritesXAndYOnly()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        const QByteArray before = editor.built();
        const QString textBefore = levelsText(editor.window);
        const int steps = editor.window.TxtLevels->document()->availableUndoSteps();
        const double zoom = editor.editor->PicPreview->transform().m11();
        const QPoint from = editor.ball(1);
        QVERIFY(editor.viewport()->rect().contains(from));
        // 30 game pixels right and 20 down.
        editor.drag(from, from + QPoint(qRound(30 * zoom), qRound(20 * zoom)));
        QStringList expected = twoLevels();
        const QString movedLine = editor.lines().at(1);
        const QList<QStringView> moved = splitFields(stripTag(movedLine));
        QCOMPARE(moved.mid(2), splitFields(stripTag(expected.at(1))).mid(2));
        QVERIFY2(std::abs(moved.at(0).toInt() - 80) <= 1 && std::abs(moved.at(1).toInt() - 70) <= 1,
                 qPrintable(editor.lines().at(1)));
        expected[1] = *lineWithFields(expected.at(1), {{0, moved.at(0).toString()},
                                                       {1, moved.at(1).toString()}});
        QCOMPARE(editor.lines(), expected);
        const QByteArray after = editor.built();
        QByteArray expectedBytes = before;
        const QByteArray oldLine = toFileBytes(twoLevels().at(1));
        expectedBytes.replace(expectedBytes.indexOf(oldLine), oldLine.size(),
                              toFileBytes(expected.at(1)));
        QCOMPARE(after, expectedBytes);
        // The cursor went to the ball's line, and the ball stays selected.
        QCOMPARE(editor.window.TxtLevels->textCursor().blockNumber(), 1);
        QCOMPARE(editor.editor->PicPreview->selectedBall(), std::optional<int>(1));

        editor.editor->PicPreview->setFocus();
        QTest::keyClick(editor.editor->PicPreview, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(levelsText(editor.window), textBefore);
        // One undo took the whole drag back.
        QCOMPARE(editor.window.TxtLevels->document()->availableUndoSteps(), steps);
        QCOMPARE(editor.built(), before);
    }

    // A drag that ends where it started changes nothing.
    void clickAloneChangesNothing()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        const int steps = editor.window.TxtLevels->document()->availableUndoSteps();
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, editor.ball(2));
        Editor::settle();
        QCOMPARE(editor.lines(), twoLevels());
        QCOMPARE(editor.window.TxtLevels->document()->availableUndoSteps(), steps);
        QCOMPARE(editor.window.TxtLevels->textCursor().blockNumber(), 2);
        QCOMPARE(editor.editor->PicPreview->selectedBall(), std::optional<int>(2));
        // The form shows the ball's values, and screen readers hear its line and values.
        QCOMPARE(editor.editor->Form->TxtBall.at(0)->text(), QStringLiteral("200"));
        QCOMPARE(editor.editor->PicPreview->accessibleDescription(),
                 QStringLiteral("Selected ball, line 9: X 200, Y 100, Size 4, Initial Velocity "
                                "-5, Horisontal Direction -1, Ball Type 0"));
    }

    // Arrow keys move the selected ball by one, with Shift by ten, each press one step; Tab
    // goes to the next ball; Delete removes the line.
    void keysMoveSelectAndRemove_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("line");
        QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier)
                               << QStringLiteral("B 51,50,4,-10,1,0");
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier)
                              << QStringLiteral("B 49,50,4,-10,1,0");
        QTest::newRow("shift up") << int(Qt::Key_Up) << int(Qt::ShiftModifier)
                                  << QStringLiteral("B 50,40,4,-10,1,0");
        QTest::newRow("shift down") << int(Qt::Key_Down) << int(Qt::ShiftModifier)
                                    << QStringLiteral("B 50,60,4,-10,1,0");
        QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QString();
    }

    void keysMoveSelectAndRemove()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, line);
        Editor editor;
        editor.show(twoLevels(), 0);
        const QString before = levelsText(editor.window);
        PreviewPicture *picture = editor.editor->PicPreview;
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key_Tab);
        Editor::settle();
        QCOMPARE(picture->selectedBall(), std::optional<int>(1));
        QCOMPARE(editor.window.TxtLevels->textCursor().blockNumber(), 1);
        QTest::keyClick(picture, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        Editor::settle();
        QStringList expected = twoLevels();
        if (line.isNull())
            expected.removeAt(1);
        else
            expected[1] = line;
        QCOMPARE(editor.lines(), expected);
        editor.window.TxtLevels->undo();
        QCOMPARE(levelsText(editor.window), before);
    }

    void tabGoesFromBallToBall()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        PreviewPicture *picture = editor.editor->PicPreview;
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key_Tab);
        Editor::settle();
        QTest::keyClick(picture, Qt::Key_Tab);
        Editor::settle();
        QCOMPARE(picture->selectedBall(), std::optional<int>(2));
        QTest::keyClick(picture, Qt::Key_Backtab, Qt::ShiftModifier);
        Editor::settle();
        QCOMPARE(picture->selectedBall(), std::optional<int>(1));
    }

    // A double-click on the ground adds a ball line with the Add Ball values at that point,
    // after the shown level's last line; it belongs to that level.
    void doubleClickAddsABall()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        FrmAddBall *addBall = editor.window.addBallWindow();
        addBall->TxtBSize->setText(QStringLiteral("2"));
        addBall->TxtType->setText(QStringLiteral("1"));
        const QPoint at = editor.at(QPointF(150.5, 200.5));
        QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, at);
        Editor::settle();
        QStringList expected = twoLevels();
        const QStringList fields{QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("2"),
                                 QStringLiteral("-10"), QStringLiteral("1"), QStringLiteral("1")};
        expected.insert(3, ballLine(fields));
        QCOMPARE(editor.lines(), expected);
        QCOMPARE(editor.editor->PicPreview->selectedBall(), std::optional<int>(3));
        QVERIFY(editor.editor->PicPreview->accessibleName().startsWith(
            QStringLiteral("Level First: 3 balls")));
    }

    // Insert adds a ball too, amid the picture when the mouse is elsewhere; the selected ball's
    // values in the form rewrite its line.
    void insertAddsAndTheFormEditsTheBall()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        QCursor::setPos(editor.editor->mapToGlobal(QPoint(-50, -50)));
        PreviewPicture *picture = editor.editor->PicPreview;
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key_Insert);
        Editor::settle();
        QCOMPARE(editor.lines().size(), twoLevels().size() + 1);
        const QString added = editor.lines().at(3);
        const QList<QStringView> fields = splitFields(stripTag(added));
        QVERIFY2(fields.size() == 6 && std::abs(fields.at(0).toInt() - 160) <= 1
                     && std::abs(fields.at(1).toInt() - 120) <= 1,
                 qPrintable(added));
        QCOMPARE(fields.mid(2), splitFields(u"4,-10,1,0"));
        QCOMPARE(picture->selectedBall(), std::optional<int>(3));
        QLineEdit *size = editor.editor->Form->TxtBall.at(2);
        QCOMPARE(size->text(), QStringLiteral("4"));
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("2"));
        Editor::settle();
        QCOMPARE(editor.lines().at(3), *lineWithFields(added, {{2, QStringLiteral("2")}}));
        QCOMPARE(editor.lines().mid(0, 3), twoLevels().mid(0, 3));
    }

    // A ball whose x is typed as no number is drawn, cannot be dragged, and says why.
    void noNumberIsNotDraggable()
    {
        Editor editor;
        QStringList lines = twoLevels();
        lines[1] = QStringLiteral("B 5O,50,4,-10,1,0");
        editor.show(lines, 0);
        QVERIFY(editor.editor->LblNotes->text().contains(
            QStringLiteral("Line 8: x, y or size is no whole number: not movable.")));
        const QPoint from = editor.ball(1);
        QVERIFY(editor.viewport()->rect().contains(from));
        editor.drag(from, from + QPoint(40, 40));
        QCOMPARE(editor.lines(), lines);
        // Arrow keys leave it too.
        QCOMPARE(editor.editor->PicPreview->selectedBall(), std::optional<int>(1));
        editor.editor->PicPreview->setFocus();
        QTest::keyClick(editor.editor->PicPreview, Qt::Key_Right);
        Editor::settle();
        QCOMPARE(editor.lines(), lines);
    }

    // The level line moves with its ball lines; each move is one undo step.
    void moveLevelsUpAndDown()
    {
        Editor editor;
        QStringList lines = twoLevels();
        lines.append(levelWith(QStringLiteral("Third")));
        editor.show(lines, 3);
        const QString before = levelsText(editor.window);
        QCOMPARE(editor.editor->LstLevels->currentIndex().row(), 1);
        editor.editor->LstLevels->setFocus();
        QTest::keyClick(editor.editor->LstLevels, Qt::Key_Up, Qt::AltModifier);
        Editor::settle();
        QCOMPARE(editor.lines(), (QStringList{lines[3], lines[4], lines[0], lines[1], lines[2],
                                              lines[5]}));
        QCOMPARE(editor.window.TxtLevels->textCursor().blockNumber(), 0);
        QCOMPARE(editor.editor->LstLevels->currentIndex().row(), 0);
        QVERIFY(!editor.editor->CmdMoveUp->isEnabled());
        editor.editor->CmdMoveDown->click();
        Editor::settle();
        QCOMPARE(levelsText(editor.window), before);
        QTest::keyClick(editor.editor->LstLevels, Qt::Key_Down, Qt::AltModifier);
        Editor::settle();
        QCOMPARE(editor.lines(), (QStringList{lines[0], lines[1], lines[2], lines[5], lines[3],
                                              lines[4]}));
        editor.window.TxtLevels->undo();
        QCOMPARE(levelsText(editor.window), before);
    }

    // The form writes what Add This Level writes: the flags as "true" and "false", "Use Ball
    // Drop" with its placeholders; typing into a field is one undo step.
    void formWritesWhatAddLevelWrites()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        LevelForm *form = editor.editor->Form;
        form->setCurrentIndex(0);
        QCheckBox *whipe = form->ChkArg.at(13);
        QVERIFY(whipe && whipe->isEnabled());
        QTest::mouseClick(whipe, Qt::LeftButton, {}, QPoint(8, whipe->height() / 2));
        Editor::settle();
        QCOMPARE(editor.lines().at(0),
                 levelWith(QStringLiteral("First"), {{13, QStringLiteral("true")}}));

        form->setCurrentIndex(1);
        QVERIFY(!form->TxtArg.at(7)->isEnabled());
        QTest::mouseClick(form->ChkBallDrop, Qt::LeftButton, {},
                          QPoint(8, form->ChkBallDrop->height() / 2));
        Editor::settle();
        QCOMPARE(editor.lines().at(0),
                 levelWith(QStringLiteral("First"), {{13, QStringLiteral("true")}}, true));
        QVERIFY(form->TxtArg.at(7)->isEnabled());
        QTest::mouseClick(form->ChkBallDrop, Qt::LeftButton, {},
                          QPoint(8, form->ChkBallDrop->height() / 2));
        Editor::settle();
        QCOMPARE(editor.lines().at(0),
                 levelWith(QStringLiteral("First"), {{13, QStringLiteral("true")}}, false));

        const QString before = levelsText(editor.window);
        form->setCurrentIndex(0);
        QLineEdit *name = form->TxtArg.at(2);
        name->setFocus();
        name->end(false);
        QTest::keyClicks(name, QStringLiteral(" II"));
        Editor::settle();
        QCOMPARE(editor.lines().at(0),
                 levelWith(QStringLiteral("First II"), {{13, QStringLiteral("true")}}));
        QCOMPARE(editor.lines().mid(1), twoLevels().mid(1));
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        Editor::settle();
        QCOMPARE(levelsText(editor.window), before);
    }

    // Selecting a level puts the cursor on its level line; the list follows the cursor.
    void listAndCursorFollowEachOther()
    {
        Editor editor;
        editor.show(twoLevels(), 4);
        QListView *list = editor.editor->LstLevels;
        QCOMPARE(list->currentIndex().row(), 1);
        editor.moveTo(2);
        QCOMPARE(list->currentIndex().row(), 0);
        const QRect second = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        Editor::settle();
        QCOMPARE(editor.window.TxtLevels->textCursor().blockNumber(), 3);
        QVERIFY(editor.editor->PicPreview->accessibleName().startsWith(
            QStringLiteral("Level Second")));
        QCOMPARE(editor.editor->Form->TxtArg.at(2)->text(), QStringLiteral("Second"));
        // Typed lines are followed as they come.
        QTextCursor cursor(editor.window.TxtLevels->document()->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("\n") + levelWith(QStringLiteral("Typed")));
        Editor::settle();
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("Typed (0 balls)"));
    }

    // The list of a text as it may come: levels without balls, balls before the first level,
    // other lines, CR LF, CR and LF mixed, a level line damaged by hand.
    void levelListOfTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        const QString first = levelWith(QStringLiteral("One"));
        const QString second = levelWith(QStringLiteral("Two"));
        QTest::newRow("levels without balls")
            << first + "\r\n" + second << QStringList{"One (0 balls)", "Two (0 balls)"};
        QTest::newRow("balls before the first level")
            << "\r\nB 1,1,4,0,0,0\r\nB 2,2,4,0,0,0\r\n" + first + "\r\nB 3,3,4,0,0,0"
            << QStringList{"One (1 ball)"};
        QTest::newRow("other lines")
            << first + "\r\n\r\nnotes\r\nB 1,1,4,0,0,0\r\n" + second
            << QStringList{"One (1 ball)", "Two (0 balls)"};
        QTest::newRow("CR LF, CR and LF")
            << first + "\rB 1,1,4,0,0,0\nB 2,2,4,0,0,0\r\n" + second + "\nB 3,3,4,0,0,0"
            << QStringList{"One (2 balls)", "Two (1 ball)"};
        QTest::newRow("damaged level line")
            << "L 5000,-1\r\nB 1,1,4,0,0,0\r\n" + second << QStringList{" (1 ball)", "Two (0 balls)"};
        QTest::newRow("empty") << QString() << QStringList();
    }

    void levelListOfTexts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        Editor editor;
        setFieldText(editor.window.TxtLevels, text);
        Editor::settle();
        const QAbstractItemModel *model = editor.editor->LstLevels->model();
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->index(row, 0).data().toString());
        QCOMPARE(shown, rows);
    }

    // The damaged line is flagged by the icon of an error.
    void listShowsTheGravestFinding()
    {
        Editor editor;
        editor.show({levelWith(QStringLiteral("Clean")), QStringLiteral("L 5000,-1"),
                     QStringLiteral("B 1,1,4,0,0,0")},
                    0);
        const QAbstractItemModel *model = editor.editor->LstLevels->model();
        QVERIFY(model->index(0, 0).data(Qt::DecorationRole).isNull());
        QVERIFY(!model->index(1, 0).data(Qt::DecorationRole).isNull());
        QVERIFY(model->index(1, 0).data(Qt::AccessibleTextRole).toString().endsWith(
            QStringLiteral("an error")));
    }

    // Line numbers in the editor are those of the levels text's margin.
    void linesNumberedAsTheMarginNumbersThem()
    {
        Editor editor;
        QStringList lines = twoLevels();
        lines[4] = QStringLiteral("B 10,20,big,0,0,0");
        editor.show(lines, 4);
        auto *margin = static_cast<NumberedTextEdit *>(editor.window.TxtLevels);
        const int levelNumber = margin->lineNumber(editor.window.TxtLevels->document()->findBlockByNumber(3));
        const int ballNumber = margin->lineNumber(editor.window.TxtLevels->document()->findBlockByNumber(4));
        QVERIFY(editor.editor->LblLevel->text().contains(QStringLiteral("(line %1)").arg(levelNumber)));
        QVERIFY(editor.editor->LstFindings->item(0)->text().startsWith(
            QStringLiteral("Line %1: ").arg(ballNumber)));
        QVERIFY(editor.editor->LblNotes->text().contains(QStringLiteral("Line %1: ").arg(ballNumber)));
        // A finding still leads to its line.
        QTest::keyClick(editor.editor->LstFindings, Qt::Key_Return);
        QCOMPARE(editor.window.TxtLevels->textCursor().blockNumber(), 4);
    }

    // The handles rewrite their level fields: the ball drop's x limits, the character's start.
    void handlesRewriteTheirFields()
    {
        Editor editor;
        const QString level = levelWith(QStringLiteral("Drop"),
                                        {{9, QStringLiteral("20")}, {10, QStringLiteral("100")},
                                         {16, QStringLiteral("160")}},
                                        true);
        editor.show({level}, 0);
        const double zoom = editor.editor->PicPreview->transform().m11();
        // The least x handle's knob stands at x 20, halfway down the drop region.
        const QPoint knob = editor.at(QPointF(20, 60));

        editor.drag(knob, knob + QPoint(qRound(40 * zoom), 0));

        const QString once = editor.lines().at(0);
        const QList<QStringView> fields = splitFields(stripTag(once));
        QVERIFY2(std::abs(fields.at(7).toInt() - 60) <= 1, qPrintable(editor.lines().at(0)));
        QCOMPARE(*lineWithFields(level, {{7, fields.at(7).toString()}}), editor.lines().at(0));
        const QPoint start = editor.at(QPointF(160, 230));
        editor.drag(start, start - QPoint(qRound(60 * zoom), 0));
        const QString twice = editor.lines().at(0);
        const QList<QStringView> after = splitFields(stripTag(twice));
        QVERIFY2(std::abs(after.at(16).toInt() - 100) <= 1, qPrintable(editor.lines().at(0)));
    }

    // Play Level only asks: F5 for the level, Shift+F5 from it on.
    void playLevelAsks()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        QSignalSpy asked(editor.editor.data(), &FrmPreview::playLevelRequested);
        editor.editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.editor));
        editor.editor->LstLevels->setFocus();
        QTest::keyClick(editor.editor->LstLevels, Qt::Key_F5);
        QTest::keyClick(editor.editor->LstLevels, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).at(0).toBool(), false);
        QCOMPARE(asked.at(1).at(0).toBool(), true);
        QCOMPARE(editor.lines(), twoLevels());
    }

    // Zoom by keys and back to fitting.
    void zoomsAndFits()
    {
        Editor editor;
        editor.show(twoLevels(), 0);
        PreviewPicture *picture = editor.editor->PicPreview;
        QVERIFY(picture->fitting());
        const double fitted = picture->transform().m11();
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(!picture->fitting());
        QVERIFY(picture->transform().m11() > fitted * 1.2);
        QTest::keyClick(picture, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(picture, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(picture->transform().m11() < fitted);
        QTest::keyClick(picture, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(picture->fitting());
        QCOMPARE(picture->transform().m11(), fitted);
        // The status line tells the game coordinates under the mouse.
        QTest::mouseMove(editor.viewport(), editor.at(QPointF(100.5, 50.5)));
        Editor::settle();
        QCOMPARE(editor.editor->LblStatus->text(), QStringLiteral("x 100, y 50"));
    }
};

QTEST_MAIN(TestLevelEditor)
#include "test_level_editor.moc"
