/*
 * Drives the level maker's windows through their own widgets and checks the resulting texts,
 * states and window lifetimes. Each test builds a fresh KolabrixLevelMaker, which hands out its
 * Add Level and Add Ball windows as children, and their CmdAddThis buttons append lines to the
 * main window's TxtLevels. Tests that load a file or answer a question put a ScriptedPrompter in
 * place before the window exists and queue the answer before the click that needs it. No window is
 * shared between tests, so they can run in any order.
 */
#include "level_maker_fixture.h"

#include "about_window.h"
#include "field_text.h"
#include "level_fields.h"
#include "test_files.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;

namespace {

// The line a fresh Add Level window must produce: 26 comma-separated values, where the value at
// index i belongs to TxtArg[i]. Index 2 is the name, and indexes 3 to 10 and 23 to 25 are the ball
// drop values. Changing a default in the window means changing it here too.
const QString defaultLevel = QStringLiteral(
    "L 5000,-1,Harlans Level,99999,556556,-999,-999,20,300,-50,-400,5000,2000,false,3,false,-1,"
    "3000,0,5000,556556,556556,556556,99999,0,false");

// Checks the whole set of fields, so a field that wrongly follows the box fails as well as one
// that wrongly ignores it. A failed QCOMPARE returns from this helper alone; the calling test is
// marked failed but goes on.
void verifyBallDropFieldsEnabled(const FrmAddLevel &window, bool enabled)
{
    for (int i = 0; i < levelFieldCount; ++i) {
        // Eight fields (3 to 10) and three (23 to 25) depend on the box. Field 4 is enabled only
        // when `enabled` is true, while field 11 must be enabled either way.
        const bool ballDrop = (i >= 3 && i <= 10) || i >= 23;
        QCOMPARE(window.TxtArg[i]->isEnabled(), !ballDrop || enabled);
    }
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them one after another, so a
// new test needs no registration beyond being declared here.
class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowStartsWithDefaults()
    {
        KolabrixLevelMaker window;
        // windowTitle() returns the raw text, with the [*] placeholder that Qt replaces on screen
        // by the modified mark. The placeholder has to stay in the title for setWindowModified to
        // work.
        QCOMPARE(window.windowTitle(), QStringLiteral("kolabrix.kxl[*] - Kolabrix Level Maker"));
        QVERIFY(!window.isWindowModified());
        QCOMPARE(window.scenarioPath(), QStringLiteral("kolabrix.kxl"));
        QCOMPARE(window.TxtTitle->text(), QStringLiteral("Title"));
        QCOMPARE(window.TxtStartingLives->text(), QStringLiteral("3"));
        QCOMPARE(window.TxtBonusLives->text(), QStringLiteral("500,1000,3000,10000,20000,60000"));
        QCOMPARE(window.TxtTypeFile->text(), QStringLiteral("type.kxbt"));
        QCOMPARE(window.TxtAuthor->text(), QStringLiteral("Anon."));
        QVERIFY(isFieldEmpty(window.TxtLevels));
        QCOMPARE(window.TxtLevels->lineWrapMode(), QPlainTextEdit::NoWrap);
        // The secondary windows are made on demand, so neither may exist as a child just after
        // construction.
        QVERIFY(!window.findChild<FrmAddLevel *>());
        QVERIFY(!window.findChild<FrmAddBall *>());
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("CmdEditLevel")));
    }

    // The window can be made larger, and the levels text takes all it gains (more where the
    // controls scrolled before).
    void levelsTextGrowsWithTheWindow()
    {
        KolabrixLevelMaker window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize gained(300, 200);
        // A maximum size below the target would clamp the resize further down, so the room to grow
        // is checked first.
        QVERIFY(window.maximumWidth() >= window.width() + gained.width());
        QVERIFY(window.maximumHeight() >= window.height() + gained.height());
        const QSize before = window.TxtLevels->size();
        window.resize(window.size() + gained);
        // The layout passes the new size on through the event loop, hence the retrying check
        // instead of an immediate one.
        QTRY_VERIFY(window.TxtLevels->width() >= before.width() + gained.width()
                    && window.TxtLevels->height() >= before.height() + gained.height());
    }

    void addLevelWindowLayout()
    {
        KolabrixLevelMaker window;
        FrmAddLevel *addLevel = window.addLevelWindow();
        QCOMPARE(addLevel->windowTitle(), QStringLiteral("Add Level"));
        QCOMPARE(addLevel->SSTab1->count(), 2);
        // The tab texts may carry an ampersand for the keyboard shortcut; it is removed so that
        // the choice of letter does not matter here.
        QCOMPARE(addLevel->SSTab1->tabText(0).remove(u'&'), QStringLiteral("General"));
        QCOMPARE(addLevel->SSTab1->tabText(1).remove(u'&'), QStringLiteral("Ball Drop Settings"));
        QCOMPARE(addLevel->SSTab1->currentIndex(), 0);
        // 15 and 11 add up to the 26 values of a level line, and 11 is also the number of fields
        // that depend on the ball drop box (8 + 3).
        QCOMPARE(addLevel->SSTab1->widget(0)->findChildren<QLineEdit *>().size(), 15);
        QCOMPARE(addLevel->SSTab1->widget(1)->findChildren<QLineEdit *>().size(), 11);
        QLineEdit *field = addLevel->findChild<QLineEdit *>(QStringLiteral("TxtArg(19)"));
        QVERIFY(field);
        QCOMPARE(field->accessibleDescription(), levelFields().at(19).help);
        const QList<QLabel *> labels = addLevel->findChildren<QLabel *>();
        // The caption is looked up by its buddy, so this also proves that the label is tied to its
        // field, which its shortcut and screen readers rely on.
        const auto captionOf = std::find_if(labels.cbegin(), labels.cend(),
                                            [field](QLabel *label) { return label->buddy() == field; });
        QVERIFY(captionOf != labels.cend());
        QCOMPARE((*captionOf)->text(), QStringLiteral("int harpoonHeadFreezeTime"));
        QVERIFY(!addLevel->ChkBallDrop->isChecked());
        verifyBallDropFieldsEnabled(*addLevel, false);
    }

    void addThisLevelFollowsTheJoiningRule()
    {
        KolabrixLevelMaker window;
        FrmAddLevel *addLevel = window.addLevelWindow();
        // Ball drop is off here, yet the line still carries values for the disabled fields.
        addLevel->CmdAddThis->click();
        QCOMPARE(levelsText(window), defaultLevel);
        addLevel->ChkBallDrop->click();
        verifyBallDropFieldsEnabled(*addLevel, true);
        addLevel->TxtArg[4]->setText(QStringLiteral("7"));
        // Switching the box off disables the fields but does not reset them: the 7 typed into
        // field 4 must turn up in the next line.
        addLevel->ChkBallDrop->click();
        verifyBallDropFieldsEnabled(*addLevel, false);
        addLevel->CmdAddThis->click();
        // Lines are joined by CR LF with none after the last. The pattern includes the following
        // -999 because 556556 occurs four times in the line; only the one at index 4 is followed
        // by -999.
        QCOMPARE(levelsText(window),
                 defaultLevel + "\r\n" + QString(defaultLevel).replace(",556556,-999", ",7,-999"));
    }

    // A ball added to an empty levels text is the whole text, with no empty line before it.
    void addThisBallFollowsTheJoiningRule()
    {
        KolabrixLevelMaker window;
        FrmAddBall *addBall = window.addBallWindow();
        QCOMPARE(addBall->windowTitle(), QStringLiteral("Add Ball"));
        addBall->CmdAddThis->click();
        QCOMPARE(levelsText(window), QStringLiteral("B 50,50,4,-10,1,0"));
        // The second value and the last one change, which ties TxtBY and TxtType to their places
        // in the line; the first line must stay as it was.
        addBall->TxtBY->setText(QStringLiteral("-5"));
        addBall->TxtType->setText(QStringLiteral("2"));
        addBall->CmdAddThis->click();
        QCOMPARE(levelsText(window), QStringLiteral("B 50,50,4,-10,1,0\r\nB 50,-5,4,-10,1,2"));
    }

    void twoPressesShowOneWindow()
    {
        KolabrixLevelMaker window;
        // A second press must bring back the existing window. Counting the children catches a
        // duplicate that a look at the visible window would miss.
        window.CmdAddLevel->click();
        window.CmdAddLevel->click();
        window.CmdAddBall->click();
        window.CmdAddBall->click();
        QCOMPARE(window.findChildren<FrmAddLevel *>().size(), 1);
        QCOMPARE(window.findChildren<FrmAddBall *>().size(), 1);
        QVERIFY(window.addLevelWindow()->isVisible());
        QVERIFY(window.addBallWindow()->isVisible());
    }

    void doneKeepsValuesAndBox()
    {
        KolabrixLevelMaker window;
        window.CmdAddLevel->click();
        FrmAddLevel *addLevel = window.addLevelWindow();
        // The keys go in at the end of the text, where the cursor stands after the default was
        // set, giving "Harlans Level 2".
        QTest::keyClicks(addLevel->TxtArg[2], QStringLiteral(" 2"));
        addLevel->ChkBallDrop->click();
        // Command1 hides the window without destroying it. The same pointer must come back
        // afterwards, with its edited text and its box still on.
        addLevel->Command1->click();
        QVERIFY(addLevel->isHidden());
        window.CmdAddLevel->click();
        QCOMPARE(window.addLevelWindow(), addLevel);
        QVERIFY(addLevel->isVisible());
        QCOMPARE(addLevel->TxtArg[2]->text(), QStringLiteral("Harlans Level 2"));
        QVERIFY(addLevel->ChkBallDrop->isChecked());
        verifyBallDropFieldsEnabled(*addLevel, true);

        window.CmdAddBall->click();
        FrmAddBall *addBall = window.addBallWindow();
        addBall->TxtBSize->setText(QStringLiteral("1"));
        addBall->Command1->click();
        QVERIFY(addBall->isHidden());
        window.CmdAddBall->click();
        QCOMPARE(window.addBallWindow()->TxtBSize->text(), QStringLiteral("1"));
    }

    void closingFromTheFrameGivesDefaults()
    {
        KolabrixLevelMaker window;
        window.CmdAddLevel->click();
        // A QPointer turns null when its object is destroyed, so the check below tells a deleted
        // window from a merely hidden one, which is what Command1 leaves behind.
        QPointer<FrmAddLevel> first = window.addLevelWindow();
        first->TxtArg[0]->setText(QStringLiteral("1"));
        first->ChkBallDrop->click();
        first->close();
        deleteClosedWindows();
        QVERIFY(first.isNull());
        window.CmdAddLevel->click();
        FrmAddLevel *second = window.addLevelWindow();
        QCOMPARE(second->TxtArg[0]->text(), QStringLiteral("5000"));
        QVERIFY(!second->ChkBallDrop->isChecked());
        verifyBallDropFieldsEnabled(*second, false);

        window.CmdAddBall->click();
        // The window is fetched anew at each step, as a plain pointer kept from before close()
        // would dangle after the deletion.
        window.addBallWindow()->TxtBX->setText(QStringLiteral("9"));
        window.addBallWindow()->close();
        deleteClosedWindows();
        window.CmdAddBall->click();
        QCOMPARE(window.addBallWindow()->TxtBX->text(), QStringLiteral("50"));
    }

    void loadFillsTheHiddenWindow()
    {
        QTemporaryDir dir;
        // Locals are destroyed in reverse order: first the window, then the override, and the
        // script last, so the script outlives both of its users.
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("one.kxl"));
        // Six short header lines come before the level line. Its name is changed to "Loaded" so
        // that the values read from the file can be told from the window's own defaults.
        QVERIFY(kolabrix::testing::writeBytes(
            path, "h\r\nBallType=t\r\na\r\nt\r\n3\r\nb\r\n" + defaultLevel.toLatin1()
                      .replace("Harlans Level", "Loaded") + "\r\n"));
        chooseScenario(window, script, path);
        window.CmdLoad->click();
        // findChild does not create anything, unlike addLevelWindow(), so a result here proves
        // that loading itself made the window.
        FrmAddLevel *addLevel = window.findChild<FrmAddLevel *>();
        QVERIFY(addLevel);
        QVERIFY(addLevel->isHidden());
        window.CmdAddLevel->click();
        QCOMPARE(window.addLevelWindow(), addLevel);
        QVERIFY(addLevel->isVisible());
        QCOMPARE(addLevel->TxtArg[2]->text(), QStringLiteral("Loaded"));
        QCOMPARE(addLevel->TxtArg[3]->text(), QStringLiteral("99999"));
        // The line carries ball drop values, but they are the same as the defaults, and the box
        // must stay off for them.
        QVERIFY(!addLevel->ChkBallDrop->isChecked());
        // Switching ball drop on shows the placeholders the line carried, not the defaults.
        addLevel->ChkBallDrop->click();
        QCOMPARE(addLevel->TxtArg[5]->text(), QStringLiteral("-999"));
        QVERIFY(addLevel->TxtArg[5]->isEnabled());
    }

    void decliningExitChangesNothing()
    {
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        window.CmdAddLevel->click();
        setFieldText(window.TxtLevels, QStringLiteral("L keep"));
        // The question is asked while click() runs, so the answer has to be waiting already.
        script.answers.enqueue(Prompter::Answer::No);
        window.CmdExit->click();
        const ScriptedPrompter::Shown box = script.messages().constFirst();
        QCOMPARE(box.text, QStringLiteral("Do you want to exit this program without saving?\r\n"
                                          "Note:  All unsaved data will be lost"));
        QCOMPARE(box.buttons, Prompter::Buttons::YesNo);
        // After a No, both the unsaved text and the open Add Level window must be untouched.
        QCOMPARE(levelsText(window), QStringLiteral("L keep"));
        QVERIFY(window.addLevelWindow()->isVisible());
    }

    // The secondary windows belong to the main window: closing it is closing the last window,
    // which ends the program, even with an Add Level window on screen.
    void closingTheMainWindowEndsTheProgram()
    {
        KolabrixLevelMaker window;
        window.show();
        window.CmdAddLevel->click();
        window.CmdAddBall->click();
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // The program's end is decided inside the event loop.
        QTimer::singleShot(0, &window, &QWidget::close);
        // A guard against hanging: if closing the window does not end the loop, this ends it after
        // five seconds with code 2, and the comparison with 0 fails.
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        stillRunning.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(lastClosed.count(), 1);
    }

    void aboutShowsTheLevelMakersTexts()
    {
        KolabrixLevelMaker window;
        window.CmdAbout->click();
        AboutWindow *about = window.aboutBox()->window();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->objectName(), QStringLiteral("FrmAboutLevel"));
        // The labels are reached by object name, so renaming one breaks this test even if the text
        // on screen is unchanged.
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("LblProgramValue"))->text(),
                 QStringLiteral("Kolabrix Level Maker"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("LblVersionValue"))->text(),
                 QStringLiteral("1.3 - For Kolabrix 1.5.x"));
        QCOMPARE(about->ValueDate->text(), QStringLiteral("29 June 2001"));
    }
};

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
