/*
 * Drives the level maker window through its own buttons and checks what reaches the scenario file,
 * the fields, the Add Level window and the user. A test puts a file path or an answer into a
 * scripted prompter, sets or types some text, clicks Build, Load, Choose File or Add Ball List,
 * then compares fields, file bytes and recorded messages. Answers and files must be queued before
 * the click that uses them, because the click runs the whole action before it returns. Cases that
 * differ only in data come from paired _data() methods.
 */
#include "level_maker_fixture.h"

#include "field_text.h"
#include "test_files.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;
using kolabrix::testing::fixture;
using kolabrix::testing::readBytes;
using kolabrix::testing::writeBytes;

namespace {

// The report of a file Load or Add Ball List File refused: the file, and why.
QString notRead(const QString &path, const QString &reason)
{
    // The tests compare the whole message, so both line breaks and the path exactly as it was
    // chosen are part of what is checked.
    return QStringLiteral("That file could not be found\r\n") + path
           + QStringLiteral("\r\nThe file was not read: ") + reason;
}

// The variable is read on each call; when it is unset the path starts at "/level_maker/" and the
// fixture is not found. Files named here are used in place, so tests that write take a temporary
// folder instead.
QString fixturePath(const QString &name)
{
    return qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/level_maker/") + name;
}

// Replaces all five header fields from code, with no key events. The window still counts this as
// unsaved work: a Load that follows asks its question, so such a test has to queue an answer.
void setHeader(KolabrixLevelMaker &window, const ScenarioHeader &header)
{
    window.TxtTypeFile->setText(header.typeFile);
    window.TxtAuthor->setText(header.author);
    window.TxtTitle->setText(header.title);
    window.TxtStartingLives->setText(header.startingLives);
    window.TxtBonusLives->setText(header.bonusLives);
}

// A failing QCOMPARE returns from this helper only. The first differing field is reported and the
// rest are skipped, while the calling test is marked failed but runs on.
void compareHeaders(const ScenarioHeader &actual, const ScenarioHeader &expected)
{
    QCOMPARE(actual.typeFile, expected.typeFile);
    QCOMPARE(actual.author, expected.author);
    QCOMPARE(actual.title, expected.title);
    QCOMPARE(actual.startingLives, expected.startingLives);
    QCOMPARE(actual.bonusLives, expected.bonusLives);
}

// Each value differs from its counterpart in the header that buildThenLoadRestores saves, so a
// field that Load failed to restore would show up there.
const ScenarioHeader otherHeader{QStringLiteral("x.kxbt"), QStringLiteral("X"),
                                 QStringLiteral("X"), QStringLiteral("9"), QStringLiteral("1")};

} // namespace

// The tests share no members: each makes its own prompter and window, so they can run alone or in
// any order. The prompter is declared before the window because locals are destroyed in reverse
// order, which keeps the script alive until the window is gone.
class TestScenarioFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultBuildWritesTheSevenLines()
    {
        QTemporaryDir dir;
        ScriptedPrompter script;
        // The override needs a name: an unnamed temporary would end at the semicolon, before the
        // window asks anything.
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("out.kxl"));
        chooseScenario(window, script, path);
        window.CmdBuild->click();
        // Compared as raw bytes, so line endings and encoding count as well as the text.
        QCOMPARE(readBytes(path), fixture(QStringLiteral("level_maker/default.kxl")));
        QCOMPARE(messageTexts(script), QStringList{QStringLiteral("Done")});
        QCOMPARE(script.messages().constFirst().title, QString());
        QCOMPARE(script.messages().constFirst().icon, Prompter::Icon::None);
    }

    // "levels" is the text put into the field before Build, "loaded" the text expected after Load
    // has read the built file back.
    void buildThenLoadRestores_data()
    {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("level and ball") << "L a,b,c\r\nB 1,2,3,4,5,6" << "L a,b,c\r\nB 1,2,3,4,5,6";
        QTest::newRow("empty line inside and at the end kept")
            << "L a\r\n\r\nB b\r\n" << "L a\r\n\r\nB b\r\n";
        // Two empty lines stand before the ball line and neither comes back, whereas the row above
        // keeps both its inner empty line and its closing line break.
        QTest::newRow("empty lines at the start dropped")
            << "\r\n\r\nB 50,50,4,-10,1,0" << "B 50,50,4,-10,1,0";
        QTest::newRow("Latin-1 and a no-break space")
            << QStringLiteral("L caf\u00e9,\u00a0x") << QStringLiteral("L caf\u00e9,\u00a0x");
        QTest::newRow("outside Latin-1 becomes ?") << QStringLiteral("L \u20ac\U0001F600")
                                                  << QStringLiteral("L ??");
    }

    void buildThenLoadRestores()
    {
        QFETCH(QString, levels);
        QFETCH(QString, loaded);
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        chooseScenario(window, script, dir.filePath(QStringLiteral("round.kxl")));
        // Values that careless parsing would spoil: spaces at both ends of the author, commas
        // inside fields, a letter beyond ASCII, and empty starting lives, which must still take up
        // a line or the bonus lives would move up.
        const ScenarioHeader header{QStringLiteral("my types.kxbt"), QStringLiteral(" Ann, B. "),
                                    QStringLiteral("Caf\u00e9"), QString(),
                                    QStringLiteral("10,20")};
        setHeader(window, header);
        setFieldText(window.TxtLevels, levels);
        window.CmdBuild->click();

        // Overwrites what was just built, so the comparison below can pass only if Load puts the
        // values back. It also makes the window unsaved again, which is why a Yes is queued.
        setHeader(window, otherHeader);
        setFieldText(window.TxtLevels, QStringLiteral("L other"));
        script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        compareHeaders(window.header(), header);
        QCOMPARE(levelsText(window), loaded);
        // The extra parentheses keep the macro from taking the comma inside the braces as the
        // start of another argument.
        QCOMPARE(messageTexts(script), (QStringList{QStringLiteral("Done"), loadQuestion()}));
    }

    void sixLineFileLoadsNoLevels()
    {
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("six.kxl"));
        // The first line may hold anything. Lines two to six are type file, author, title,
        // starting lives and bonus lives, by position alone: "L 1,2,3" is line six and so becomes
        // the bonus lives, although it looks like a level.
        QVERIFY(writeBytes(path, "anything at all\r\nBallType=t\r\nA\r\nT\r\n4\r\nL 1,2,3\r\n"));
        chooseScenario(window, script, path);
        // Old text makes the expected empty result meaningful: Load has to clear the levels, not
        // just add nothing to them.
        setFieldText(window.TxtLevels, QStringLiteral("L old"));
        script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        compareHeaders(window.header(),
                       {QStringLiteral("t"), QStringLiteral("A"), QStringLiteral("T"),
                        QStringLiteral("4"), QStringLiteral("L 1,2,3")});
        QCOMPARE(levelsText(window), QString());
        // The bonus lives line is no level line: the Add Level window is not even created.
        QVERIFY(!window.findChild<FrmAddLevel *>());
        QCOMPARE(messageTexts(script), QStringList{loadQuestion()});
    }

    // "BallType=" is nine characters long, so the value starts at the tenth whatever the first
    // nine are: nine X and "my.kxbt" give "my.kxbt". A line of nine characters or fewer gives an
    // empty name, not an error.
    void typeFileFromTheTenthCharacter_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("typeFile");
        QTest::newRow("other key") << QByteArray("XXXXXXXXXmy.kxbt") << "my.kxbt";
        QTest::newRow("key alone") << QByteArray("BallType=") << "";
        QTest::newRow("shorter than the key") << QByteArray("Ball") << "";
    }

    void typeFileFromTheTenthCharacter()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, typeFile);
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("key.kxl"));
        // The line under test comes second, and the other five bring the file to the six lines
        // that Load requires.
        QVERIFY(writeBytes(path, "h\r\n" + line + "\r\na\r\nt\r\n3\r\nb\r\n"));
        chooseScenario(window, script, path);
        // No answer is queued: nothing was edited in this new window, so Load does not ask.
        window.CmdLoad->click();
        QCOMPARE(window.TxtTypeFile->text(), typeFile);
    }

    // The expected levels use CRLF although the files do not, since line ends are made uniform on
    // loading. In these rows a fourth level field of 99999 goes with an unchecked ball drop box
    // and 10000 with a checked one.
    void otherLineEndingsLoadLineByLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("typeFile");
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QString>("levelName");
        QTest::addColumn<bool>("ballDrop");
        QTest::newRow("LF alone")
            << "lf_only.kxl" << "lf.kxbt"
            << "L 1,2,First\r\nB 10,20,3,-5,1,0\r\nL 5000,-1,Second,99999,556556,-999,-999,20,300,"
               "-50,-400,5000,2000,false,3,false,-1,3000,0,5000,556556,556556,556556,99999,0,false"
            << "Second" << false;
        QTest::newRow("CR alone")
            << "cr_only.kxl" << "cr.kxbt"
            << "B 1,2,3,4,5,6\r\n\r\nL 5000,-1,Only,10000,1,2,4,20,300,-50,-400,5000,2000,true,3,"
               "false,-1,3000,0,5000,1,2,3,10000,0,true"
            << "Only" << true;
    }

    void otherLineEndingsLoadLineByLine()
    {
        QFETCH(QString, file);
        QFETCH(QString, typeFile);
        QFETCH(QString, levels);
        QFETCH(QString, levelName);
        QFETCH(bool, ballDrop);
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        chooseScenario(window, script, fixturePath(file));
        window.CmdLoad->click();
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(window.TxtTypeFile->text(), typeFile);
        QCOMPARE(levelsText(window), levels);
        // findChild only looks for a window that already exists, so finding one shows that Load
        // created it; the check after it shows that Load did not bring it up.
        FrmAddLevel *addLevel = window.findChild<FrmAddLevel *>();
        QVERIFY(addLevel);
        QVERIFY(addLevel->isHidden());
        QCOMPARE(addLevel->TxtArg[2]->text(), levelName);
        QCOMPARE(addLevel->ChkBallDrop->isChecked(), ballDrop);
        // The fourth field can be edited only while the box is checked, so filling the window has
        // to update the enabled state along with the text.
        QCOMPARE(addLevel->TxtArg[3]->isEnabled(), ballDrop);
    }

    // A trailing ball line is not handed to the Add Level window: the last level line is.
    void loadFillsFromTheLastLevelLine()
    {
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("balls_last.kxl"));
        // Two level lines with different values tell the last from the first. Counting from 0,
        // fields 0, 2 and 6 of the last one are "9", "Last" and "4", the values checked below. The
        // ball line and the empty line after it must both be passed over.
        QVERIFY(writeBytes(path, "h\r\nBallType=t\r\na\r\nt\r\n3\r\nb\r\nL 1,2,First\r\n"
                                 "L 9,8,Last,10000,556556,3,4,20,300,-50,-400,5000,2000,false,3,"
                                 "false,-1,3000,0,5000,556556,556556,556556,10000,0,false\r\n"
                                 "B 50,50,4,-10,1,0\r\n\r\n"));
        chooseScenario(window, script, path);
        window.CmdLoad->click();
        FrmAddLevel *addLevel = window.addLevelWindow();
        QCOMPARE(addLevel->TxtArg[0]->text(), QStringLiteral("9"));
        QCOMPARE(addLevel->TxtArg[2]->text(), QStringLiteral("Last"));
        QCOMPARE(addLevel->TxtArg[6]->text(), QStringLiteral("4"));
        QVERIFY(addLevel->ChkBallDrop->isChecked());
    }

    // A bare "L" is a level line with no fields: handed over, it changes no Add Level field.
    void loadWithABareLevelTagLast()
    {
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("bare_tag.kxl"));
        QVERIFY(writeBytes(path, "h\r\nBallType=t\r\na\r\nt\r\n3\r\nb\r\nL 1,2,First\r\nL\r\n"));
        chooseScenario(window, script, path);
        window.CmdLoad->click();
        // The line break that ends the file does not leave an empty line in the field.
        QCOMPARE(fieldText(window.TxtLevels), QStringLiteral("L 1,2,First\r\nL"));
        FrmAddLevel *addLevel = window.addLevelWindow();
        QVERIFY(addLevel);
        // Still the default name and not "First": the bare tag counts as the last level line, and
        // the search does not fall back to a fuller one before it.
        QCOMPARE(addLevel->TxtArg[2]->text(), QStringLiteral("Harlans Level"));
        QVERIFY(!addLevel->ChkBallDrop->isChecked());
        QVERIFY(script.messages().isEmpty());
    }

    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << false << "it cannot be opened (No such file or directory)";
        QTest::newRow("empty") << QByteArray() << true << "it has fewer than 6 lines";
        // The final line break ends line five and does not begin a sixth. The "new" values would
        // be visible in the fields if Load applied lines before checking the count.
        QTest::newRow("five lines") << QByteArray("h\r\nBallType=new\r\nnew\r\nnew\r\n3\r\n")
                                    << true << "it has fewer than 6 lines";
    }

    void failedLoadChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("bad.kxl"));
        if (exists)
            QVERIFY(writeBytes(path, content));
        chooseScenario(window, script, path);
        setHeader(window, otherHeader);
        setFieldText(window.TxtLevels, QStringLiteral("L keep\r\nB keep"));
        // The text set above counts as unsaved, so the question comes before the file is opened.
        // Yes therefore only permits the load; the current work has to survive when the file is
        // then refused.
        script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        QCOMPARE(messageTexts(script), (QStringList{loadQuestion(), notRead(path, reason)}));
        compareHeaders(window.header(), otherHeader);
        QCOMPARE(levelsText(window), QStringLiteral("L keep\r\nB keep"));
        QVERIFY(!window.findChild<FrmAddLevel *>());
    }

    // Load over unsaved work asks first, with No the default; a Load with nothing unsaved asks
    // nothing.
    void loadOverUnsavedWorkAsks_data()
    {
        // Holds the name of the field to type into; an empty string means that nothing is typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Prompter::Answer>("answer");
        // With nothing unsaved the queued No is never asked for, and the file loads in spite of
        // it.
        QTest::newRow("nothing unsaved") << QString() << Prompter::Answer::No;
        QTest::newRow("unsaved header, No") << "TxtTitle" << Prompter::Answer::No;
        QTest::newRow("unsaved header, Yes") << "TxtTitle" << Prompter::Answer::Yes;
        QTest::newRow("unsaved levels, No") << "TxtLevels" << Prompter::Answer::No;
        QTest::newRow("unsaved levels, Yes") << "TxtLevels" << Prompter::Answer::Yes;
    }

    void loadOverUnsavedWorkAsks()
    {
        QFETCH(QString, typed);
        QFETCH(Prompter::Answer, answer);
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("saved.kxl"));
        QVERIFY(writeBytes(path, "h\r\nBallType=disk.kxbt\r\nA\r\nOn disk\r\n3\r\n1\r\nL disk\r\n"));
        chooseScenario(window, script, path);
        // Real key presses, unlike the setText calls elsewhere. They go in at the cursor, so the
        // default "Title" becomes "Title typed".
        if (typed == QLatin1String("TxtTitle"))
            QTest::keyClicks(window.TxtTitle, QStringLiteral(" typed"));
        else if (typed == QLatin1String("TxtLevels"))
            QTest::keyClicks(window.TxtLevels, QStringLiteral("L typed"));
        QCOMPARE(window.isWindowModified(), !typed.isEmpty());
        script.answers.enqueue(answer);
        window.CmdLoad->click();

        const bool asked = !typed.isEmpty();
        // The file is expected to load in two cases: no question was asked, or it was answered
        // with Yes.
        const bool loaded = !asked || answer == Prompter::Answer::Yes;
        QCOMPARE(script.messages().size(), asked ? 1 : 0);
        if (asked) {
            const ScriptedPrompter::Shown question = script.messages().constFirst();
            QCOMPARE(question.text,
                     QStringLiteral("Do you want to load another file without saving?\r\n"
                                    "Note:  All unsaved data will be lost"));
            QCOMPARE(question.title, QStringLiteral("Load?"));
            QCOMPARE(question.icon, Prompter::Icon::Question);
            QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
            QCOMPARE(question.byDefault, Prompter::Answer::No);
        }
        const QString title = typed == QLatin1String("TxtTitle") ? QStringLiteral("Title typed")
                                                                 : QStringLiteral("Title");
        const QString levels = typed == QLatin1String("TxtLevels") ? QStringLiteral("L typed")
                                                                   : QString();
        QCOMPARE(window.TxtTitle->text(), loaded ? QStringLiteral("On disk") : title);
        QCOMPARE(levelsText(window), loaded ? QStringLiteral("L disk") : levels);
        // A load leaves the window unmodified, since its text now matches the file; after a No the
        // typed work is still unsaved.
        QCOMPARE(window.isWindowModified(), !loaded);
    }

    void ballListImport_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("after");
        // The fixture's bytes are copied into a temporary file by the test, so this list and the
        // literal ones below take the same route.
        const QByteArray balls = readBytes(fixturePath(QStringLiteral("balls.kxlb")));
        const QString ballLines = QStringLiteral(
            "B 50,50,4,-10,1,0\r\nB 100,-20,2,5,-1,1\r\n\r\nB 7,7,1,0,0,2");
        QTest::newRow("onto empty text") << "" << balls << ballLines;
        QTest::newRow("onto a level") << "L x" << balls << "L x\r\n" + ballLines;
        QTest::newRow("leading empty lines dropped only onto empty text")
            << "" << QByteArray("\n\nB 1\n") << "B 1";
        // Three line breaks result: one ends "L x" and two are the list's own empty lines. The row
        // above imports the same bytes into an empty field and gets just "B 1".
        QTest::newRow("leading empty lines kept after a line")
            << "L x" << QByteArray("\n\nB 1\n") << "L x\r\n\r\n\r\nB 1";
        // No separating line break is added when there is nothing to import, so the text does not
        // gain an empty last line.
        QTest::newRow("empty file adds nothing") << "L x" << QByteArray() << "L x";
    }

    void ballListImport()
    {
        QFETCH(QString, before);
        QFETCH(QByteArray, list);
        QFETCH(QString, after);
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = dir.filePath(QStringLiteral("balls.kxlb"));
        QVERIFY(writeBytes(path, list));
        setFieldText(window.TxtLevels, before);
        // Queued as the user's choice in the file dialog that the button opens.
        script.files.enqueue(path);
        window.addBallWindow()->CmdAddBallList->click();
        QCOMPARE(levelsText(window), after);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(script.shown.constFirst().style, Prompter::FileDialogStyle::Open);
        QCOMPARE(script.shown.constFirst().text,
                 QStringLiteral("Kolabrix Level Ball Files (*.kxlb)|*.kxlb|All Files (*.*)|*.*"));
    }

    void ballListCancelledOrUnreadable()
    {
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        setFieldText(window.TxtLevels, QStringLiteral("L x"));
        FrmAddBall *addBall = window.addBallWindow();
        // No file is queued yet, so this dialog ends as cancelled, which must pass without a
        // message. The second click gets a path that does not exist and must report it.
        addBall->CmdAddBallList->click();
        QVERIFY(script.messages().isEmpty());
        script.files.enqueue(dir.filePath(QStringLiteral("missing.kxlb")));
        addBall->CmdAddBallList->click();
        QCOMPARE(messageTexts(script),
                 QStringList{notRead(dir.filePath(QStringLiteral("missing.kxlb")),
                                     QStringLiteral("it cannot be opened (No such file or directory)"))});
        QCOMPARE(levelsText(window), QStringLiteral("L x"));
    }

    // A cancelled dialog keeps the path; the next dialog opens at the previous choice.
    void chooseFileCancelledKeepsThePath()
    {
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        // Cancelled as well, this time before any choice was made, so the default path has to
        // stay.
        window.CmdChooseFile->click();
        QCOMPARE(window.scenarioPath(), QStringLiteral("kolabrix.kxl"));
        chooseScenario(window, script, QStringLiteral("/somewhere/levels.kxlf"));
        window.CmdChooseFile->click();
        QCOMPARE(window.scenarioPath(), QStringLiteral("/somewhere/levels.kxlf"));
        // The record also holds the earlier dialogs, so the last entry is the one to check. Its
        // folder and file name are the two halves of the path chosen before.
        const ScriptedPrompter::Shown last = script.shown.constLast();
        QCOMPARE(last.style, Prompter::FileDialogStyle::Pick);
        QCOMPARE(last.text,
                 QStringLiteral("Kolabrix Level Files (*.kxl)|*.kxl;*.kxlf|All Files (*.*)|*.*"));
        QCOMPARE(last.folder, QStringLiteral("/somewhere"));
        QCOMPARE(last.fileName, QStringLiteral("levels.kxlf"));
        QCOMPARE(last.title, QStringLiteral("Choose Scenario File"));
    }

    void buildIntoAMissingFolderReportsError()
    {
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        // Neither "no" nor "such" exists in the temporary folder, and Build does not create them.
        // Its message is the bare word "error", without the path and reason that a refused Load
        // gives, and no "Done" follows.
        chooseScenario(window, script, dir.filePath(QStringLiteral("no/such/out.kxl")));
        window.CmdBuild->click();
        QCOMPARE(messageTexts(script), QStringList{QStringLiteral("error")});
    }
};

// Supplies main() with the application object that widgets need before they are created. The moc
// file is included after it because a Q_OBJECT class defined in a source file needs its generated
// code compiled in the same place.
QTEST_MAIN(TestScenarioFile)
#include "test_scenario_file.moc"
