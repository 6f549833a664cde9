#include "kolabrix_window.h"

#include "field_text.h"
#include "recovery_instances.h"
#include "weapon_settings_window.h"
#include "window_recovery_test.h"
#include "work_keeper.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::config;
using namespace kolabrix::testing;

namespace {

// Latin-1 and beyond in fields of both windows, and lines in the two list texts.
const QString typedLevelFile = QStringLiteral("niveau_\u00E9t\u00E9.kxl");
const QString typedIntro = QStringLiteral("Intro \u03A9 \u6F22 \U0001F600");
const QString typedWeapon = QStringLiteral("42\u00B0\u20AC");
const QString typedBackgrounds = QStringLiteral("bg1.jpg\r\nfond_\u00E9.png\r\n\u6F22.gif");
const QString typedSounds = QStringLiteral("a.wav\r\n\r\n\u03A3.au");
const QString typedSettingsFile = QStringLiteral("mine_\u00E9.kxcf");

// Set for an instance that types its work in a working directory of the test's choosing.
const char *const workingDirectoryVariable = "KOLABRIX_TEST_WORKING_DIRECTORY";

QString workingDirectory()
{
    return qEnvironmentVariable(workingDirectoryVariable, qEnvironmentVariable("XDG_STATE_HOME"));
}

Kolabrix *configWindow(QWidget *window)
{
    return static_cast<Kolabrix *>(window);
}

Setting weaponSetting()
{
    return FrmWeaponSettings::shownSettings().constFirst();
}

} // namespace

// Typed work survives a killed config editor: the settings of both windows, the list texts,
// the settings file name and the working directory.
class TestConfigEditorRecovery : public WindowRecoveryTest
{
    Q_OBJECT

protected:
    std::unique_ptr<QWidget> makeWindow() override { return std::make_unique<Kolabrix>(); }

    WorkKeeper *keeperOf(QWidget *window) override { return configWindow(window)->workKeeper(); }

    void typeWork(QWidget *window, ScriptedPrompter &) override
    {
        Kolabrix &config = *configWindow(window);
        QVERIFY(config.setWorkingDirectory(workingDirectory()));
        for (const auto &[setting, text] : {std::pair(Setting::TxtLevelFile, typedLevelFile),
                                             std::pair(Setting::TxtIntro, typedIntro)}) {
            QVERIFY(config.field(setting));
            config.field(setting)->selectAll();
            typeText(config.field(setting), text);
        }
        config.weaponSettings()->field(weaponSetting())->selectAll();
        typeText(config.weaponSettings()->field(weaponSetting()), typedWeapon);
        config.OptBack[1]->click();
        typeText(config.TxtBackgrounds, typedBackgrounds);
        typeText(config.TxtSoundFile, typedSounds);
        config.TxtSettingsFile->selectAll();
        typeText(config.TxtSettingsFile, typedSettingsFile);
    }

    void saveWork(QWidget *window, ScriptedPrompter &script) override
    {
        script.answers.enqueue(Prompter::Answer::Yes);
        configWindow(window)->CmdSave->click();
    }

    void verifyTyped(QWidget *window) override
    {
        Kolabrix &config = *configWindow(window);
        QCOMPARE(config.field(Setting::TxtLevelFile)->text(), typedLevelFile);
        QCOMPARE(config.field(Setting::TxtIntro)->text(), typedIntro);
        // Values recovered before the main window's first paint wait for it: the advanced ones
        // to make their window, the lists to be set.
        QTRY_VERIFY(config.existingWeaponSettings());
        QCOMPARE(config.existingWeaponSettings()->field(weaponSetting())->text(), typedWeapon);
        QVERIFY(config.OptBack[1]->isChecked());
        QTRY_COMPARE(fieldText(config.TxtBackgrounds), typedBackgrounds);
        QTRY_COMPARE(fieldText(config.TxtSoundFile), typedSounds);
        QCOMPARE(config.TxtSettingsFile->text(), typedSettingsFile);
        QCOMPARE(config.workingDirectory(), workingDirectory());
    }

    void verifyDefaults(QWidget *window) override
    {
        Kolabrix fresh;
        Kolabrix &config = *configWindow(window);
        QVERIFY(config.currentSettings() == fresh.currentSettings());
        QCOMPARE(config.TxtSettingsFile->text(), fresh.TxtSettingsFile->text());
    }

    QString programName() const override { return QStringLiteral("Kolabrix Config Editor"); }

private Q_SLOTS:
    // A working directory removed since the work was typed stays the current one, and the
    // user is told; the rest of the work comes back.
    void goneWorkingDirectoryIsSaid()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("game"));
        const QString game = dir.filePath("game");
        qputenv(workingDirectoryVariable, game.toLocal8Bit());
        killAfter(QStringLiteral("type"));
        qunsetenv(workingDirectoryVariable);
        QVERIFY(QDir(game).removeRecursively());
        m_script.answers.enqueue(Prompter::Answer::Yes);
        std::unique_ptr<QWidget> window = startWindow(2);
        Kolabrix &config = *configWindow(window.get());
        QCOMPARE(config.field(Setting::TxtLevelFile)->text(), typedLevelFile);
        QVERIFY(config.workingDirectory() != game);
        QCOMPARE(m_script.messages().size(), 2);
        QCOMPARE(m_script.messages().value(1).title, QStringLiteral("Recovered Work"));
        QCOMPARE(m_script.messages().value(1).text,
                 "The folder " + game + " was not found; the working directory is still "
                     + config.workingDirectory());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestConfigEditorRecovery test;
    return test.runInstanceOr(argc, argv);
}

#include "test_recovery.moc"
