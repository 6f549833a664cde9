// What the three programs write from their defaults gives no finding: each default line and
// value alone, placeholders included, and a whole game folder built from them.
#include "applet_page.h"
#include "ball_type_block.h"
#include "ball_type_rules.h"
#include "check_test_helpers.h"
#include "default_folder.h"
#include "folder_check.h"
#include "game_settings.h"
#include "level_lines.h"
#include "list_files.h"
#include "list_rules.h"
#include "page_parameters.h"
#include "page_rules.h"
#include "report.h"
#include "scenario_file.h"
#include "scenario_rules.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;
using kolabrix::testing::shortly;

class TestDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each line is checked alone under three contexts, because a default must hold whether the
    // context is left unset or gives particular values.
    void levelMakerLines()
    {
        // The default background is random and the default type the first of any file.
        for (const ScenarioContext &context :
             {ScenarioContext{}, ScenarioContext{0, 1, 0}, ScenarioContext{1, 2, 1}}) {
            // A level line differs with ball drop on and off, so both written shapes are tried in
            // each context.
            for (bool ballDrop : {false, true}) {
                const QString line =
                    level_maker::levelLine(testing::defaultLevelTexts(), ballDrop);
                // Comparing with an empty list rather than testing for emptiness makes a failure
                // print the unexpected findings.
                QCOMPARE(shortly(checkScenarioLine(line, 7, context, false)), QStringList());
            }
            const QString ball = level_maker::ballLine(testing::defaultBallTexts());
            QCOMPARE(shortly(checkScenarioLine(ball, 8, context, true)), QStringList());
        }
    }

    void levelMakerHeader()
    {
        // The two header values are checked first on their own, then again inside the bytes the
        // writer makes of them, so a fault in the writing shows apart from a fault in a value.
        const level_maker::ScenarioHeader header = level_maker::defaultScenarioHeader();
        QCOMPARE(shortly(checkStartingLives(header.startingLives)), QStringList());
        QCOMPARE(shortly(checkBonusLives(header.bonusLives)), QStringList());
        const QByteArray file = level_maker::ScenarioWriter(header, 0).bytes();
        QCOMPARE(shortly(checkScenarioText(file, ScenarioContext{})), QStringList());
    }

    void configEditorValues()
    {
        const config::GameSettings settings;
        // The loop runs up to settingCount, so a setting added to the editor is tested here
        // without a change; the failure message names its control.
        for (int i = 0; i < config::settingCount; ++i) {
            const config::Setting setting = config::settingAt(i);
            QVERIFY2(checkSettingValue(setting, settings[setting]).isEmpty(),
                     qPrintable(config::settingInfo(setting).control));
        }
        // The page is composed to bytes and read back before the check, so the rules see what a
        // reader gets from the written page.
        const config::AppletPage page =
            config::readAppletPage(fromFileBytes(config::composePage(settings)));
        QCOMPARE(shortly(checkAppletPage(page)), QStringList());
        // A second page differs from the defaults in one setting alone, so the flag text written
        // for "no" is covered too.
        config::GameSettings no;
        no[config::Setting::OptBack] = config::scaleBackgroundFlag(false);
        QCOMPARE(shortly(checkAppletPage(
                     config::readAppletPage(fromFileBytes(config::composePage(no))))),
                 QStringList());
        // A list with no entries must pass as well.
        QCOMPARE(shortly(checkBackgroundListText(config::listFileBytes(QByteArray()), QString())),
                 QStringList());
        QCOMPARE(shortly(checkSoundListText(config::listFileBytes(QByteArray()), QString())),
                 QStringList());
    }

    void ballTypeBlocks()
    {
        const balltypes::FileFrame frame = balltypes::ballTypeFileFrame();
        const QByteArray file =
            frame.before + toFileBytes(testing::defaultBallTypeBody()) + frame.after;
        QCOMPARE(shortly(checkBallTypeText(file, QString())), QStringList());
        // With no body between the two frame parts the file holds no ball type, and that too gives
        // no finding.
        QCOMPARE(shortly(checkBallTypeText(frame.before + frame.after, QString())), QStringList());
    }

    void folderBuiltFromTheDefaults()
    {
        QTemporaryDir folder;
        QVERIFY(testing::writeDefaultGameFolder(folder.path()));
        const CheckRun run = checkPath(folder.path());
        // This is compared before the findings, since an empty findings list alone would not tell
        // a clean folder from a check that never started.
        QCOMPARE(run.startProblem, QString());
        QCOMPARE(QString::fromUtf8(textReport(run.findings)), QString());
    }
};

QTEST_GUILESS_MAIN(TestDefaults)
#include "test_defaults.moc"
