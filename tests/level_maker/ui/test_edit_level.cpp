/*
 * Drives the level maker's "Edit Level" button with scripted answers and checks which level line
 * it finds for a typed name. The table-driven test feeds a levels text and a name, then compares
 * both the dialogs shown and the Add Level window with the row's expectations. A second test
 * starts from fields that already hold other values and checks that a load replaces them all.
 */
#include "level_maker_fixture.h"

#include "field_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;

namespace {

const QString loaded = QStringLiteral("Level Loaded!");
const QString noMatch = QStringLiteral("No level match that name");
const QString damaged =
    QStringLiteral("You may have empty lines at the end of your scenario.  Please remove them.");

// Fields count from 0: field 0 is 5000, field 2 the name and field 25 the last "false".
const QString defaultLevel = QStringLiteral(
    "L 5000,-1,Harlans Level,99999,556556,-999,-999,20,300,-50,-400,5000,2000,false,3,false,-1,"
    "3000,0,5000,556556,556556,556556,99999,0,false");

// A level line with ball drop whose first field and name are given.
QString level(const QString &first, const QString &name)
{
    // Both values go into one arg() call, so a "%1" inside a name would not be substituted again.
    return QStringLiteral("L %1,-1,%2,10000,556556,3,4,20,300,-50,-400,5000,2000,false,3,false,"
                          "-1,3000,0,5000,556556,556556,556556,10000,0,false")
        .arg(first, name);
}

} // namespace

class TestEditLevel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QStringList>("typed"); // empty: the input box is cancelled
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("firstField"); // of the Add Level window afterwards
        const QString ball = QStringLiteral("B 50,50,4,-10,1,0");
        QTest::newRow("default line by its name")
            << defaultLevel << QStringList{"Harlans Level"} << loaded << "5000";
        // Field 0 tells the twins apart: the lookup must end on the line starting with 2, not stop
        // at the one starting with 1.
        QTest::newRow("the later of two equal names wins")
            << level("1", "Twin") + "\r\n" + level("2", "Twin") + "\r\n" + level("3", "Other")
            << QStringList{"Twin"} << loaded << "2";
        QTest::newRow("letter case matters")
            << level("1", "Twin") << QStringList{"twin"} << noMatch << "";
        QTest::newRow("a leading blank matters")
            << level("1", "Twin") << QStringList{" Twin"} << noMatch << "";
        QTest::newRow("blanks inside the name are part of it")
            << level("1", " Twin ") << QStringList{" Twin "} << loaded << "1";
        QTest::newRow("text ending in CR LF still finds its level")
            << level("1", "Twin") + "\r\n" << QStringList{"Twin"} << loaded << "1";
        QTest::newRow("empty and ball lines are passed over")
            << "\r\n" + ball + "\r\n" + level("1", "Twin") + "\r\n\r\n" + ball
            << QStringList{"Twin"} << loaded << "1";
        // In "B 50,50,4,-10,1,0" the 4 stands at index 2, where a level line has its name, so only
        // the tag keeps it from matching.
        QTest::newRow("a ball's size is no level name")
            << level("1", "Twin") + "\r\n" + ball << QStringList{"4"} << noMatch << "";
        QTest::newRow("cancel looks for the empty name")
            << level("1", "") + "\r\n" + level("2", "Named") << QStringList{} << loaded << "1";
        QTest::newRow("cancel without an unnamed level")
            << level("1", "Named") << QStringList{} << noMatch << "";
        QTest::newRow("empty levels text") << "" << QStringList{"Twin"} << noMatch << "";
        // "L 1,2" has fields 0 and 1 but no field 2 to compare. It spoils the lookup even after a
        // match has been passed.
        QTest::newRow("a level line cut short spoils the lookup")
            << level("1", "Twin") + "\r\nL 1,2" << QStringList{"Twin"} << damaged << "";
        QTest::newRow("also when it stands before the match")
            << "L 1,2\r\n" + level("1", "Twin") << QStringList{"Twin"} << damaged << "";
        QTest::newRow("a bare tag is a level line cut short")
            << level("1", "Twin") + "\r\nL" << QStringList{"Twin"} << damaged << "";
    }

    void lookup()
    {
        QFETCH(QString, levels);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, firstField);
        ScriptedPrompter script;
        // Must be in place before the click, or the button would not get the scripted answers.
        // Declared after the script, it is destroyed before it.
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        setFieldText(window.TxtLevels, levels);
        for (const QString &name : typed)
            script.inputs.enqueue(name);
        window.CmdEditLevel->click();

        // Exactly two dialogs, in this order: the question for the name, then the one message with
        // the outcome.
        QCOMPARE(script.shown.size(), 2);
        const ScriptedPrompter::Shown ask = script.shown.constFirst();
        QCOMPARE(ask.kind, ScriptedPrompter::Kind::Input);
        QCOMPARE(ask.text, QStringLiteral("Enter the level name of the level you want to edit"));
        QCOMPARE(ask.title, QStringLiteral("Level Name"));
        QCOMPARE(ask.fileName, QString());
        const ScriptedPrompter::Shown box = script.shown.constLast();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, message == damaged ? QStringLiteral("Error") : QString());
        QCOMPARE(box.icon, Prompter::Icon::None);

        FrmAddLevel *addLevel = window.findChild<FrmAddLevel *>();
        // The Add Level window may exist only after a successful load; a failed lookup must not
        // create it.
        QCOMPARE(addLevel != nullptr, message == loaded);
        if (addLevel) {
            QVERIFY(addLevel->isHidden());
            QCOMPARE(addLevel->TxtArg[0]->text(), firstField);
        }
        // Looking a level up leaves the levels text as it was, line ends included.
        QCOMPARE(levelsText(window), levels);
    }

    void loadedLevelFillsEveryField()
    {
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        FrmAddLevel *addLevel = window.addLevelWindow();
        // The opposite of what the loaded line says, so the unchecked box below proves that the
        // load cleared it.
        addLevel->ChkBallDrop->setChecked(true);
        for (QLineEdit *field : addLevel->TxtArg)
            field->setText(QStringLiteral("typed"));
        setFieldText(window.TxtLevels, defaultLevel);
        script.inputs.enqueue(QStringLiteral("Harlans Level"));
        window.CmdEditLevel->click();
        QCOMPARE(messageTexts(script), QStringList{loaded});
        // Rebuilding the line from the window's texts compares all fields at once: a single one
        // still reading "typed" makes it differ.
        QCOMPARE(levelLine(addLevel->fieldTexts(), true), defaultLevel);
        QVERIFY(!addLevel->ChkBallDrop->isChecked());
        // Field 3 can be edited only with ball drop on, while field 0 does not depend on it.
        QVERIFY(!addLevel->TxtArg[3]->isEnabled());
        QVERIFY(addLevel->TxtArg[0]->isEnabled());
    }
};

QTEST_MAIN(TestEditLevel)
#include "test_edit_level.moc"
