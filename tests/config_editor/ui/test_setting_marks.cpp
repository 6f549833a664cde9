#include "field_mark.h"
#include "field_text.h"
#include "game_settings.h"
#include "kolabrix_window.h"
#include "line_marks.h"
#include "scripted_prompter.h"
#include "setting_marks.h"
#include "test_files.h"
#include "weapon_settings_window.h"
#include "window_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kolabrix;
using namespace kolabrix::config;

namespace {

QLineEdit *edit(const QWidget *root, const QString &name)
{
    return root->findChild<QLineEdit *>(name);
}

// A working directory that holds every file the settings name by default.
bool holdDefaultFiles(const QTemporaryDir &dir)
{
    const GameSettings defaults;
    for (Setting setting : {Setting::TxtLevelFile, Setting::TxtBallType,
                            Setting::TxtBackgroundFile, Setting::TxtSoundFilename,
                            Setting::TxtIntro, Setting::TxtEnd}) {
        const QString path = dir.filePath(defaults[setting]);
        if (!QDir().mkpath(QFileInfo(path).path()) || !kolabrix::testing::writeBytes(path, ""))
            return false;
    }
    return true;
}

// A config editor whose working directory holds every file the settings name by default.
struct WindowInFolder
{
    ScriptedPrompter script;
    PrompterOverride override{script};
    QTemporaryDir dir;
    Kolabrix window;

    bool ready() { return holdDefaultFiles(dir) && window.setWorkingDirectory(dir.path()); }
};

// The marks of a list text's line once its shown lines were checked.
QList<LineMark> listMarks(QPlainTextEdit *list, int line)
{
    for (ListMarks *marks : list->window()->findChildren<ListMarks *>())
        marks->lineMarker()->markShownLines();
    return LineMarker::marksOf(list->document()->findBlockByNumber(line));
}

} // namespace

class TestSettingMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every setting of both windows at its default is clean; a value that would cut the applet
    // tag or is no number where the game needs one shows its finding, and the mark goes when the
    // text is mended. The text itself is never touched.
    void settingFieldsShowTheirFindings_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("width with a decimal point") << "TxtWidth" << "640.5";
        QTest::newRow("a blank in a bare value") << "TxtBallFrameRate" << "1 40";
        QTest::newRow("scale that is no number") << "TxtFactor" << "big";
        QTest::newRow("a quote in a quoted value") << "TxtIntro" << "images/\"intro.gif";
        QTest::newRow("advanced window: head length") << "TxtHarpHeadLength" << "nine";
    }

    void settingFieldsShowTheirFindings()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        WindowInFolder setUp;
        QVERIFY(setUp.ready());
        Kolabrix &window = setUp.window;
        QWidget *advanced = window.weaponSettings();
        for (QWidget *root : {static_cast<QWidget *>(&window), advanced}) {
            for (QLineEdit *each : root->findChildren<QLineEdit *>())
                QVERIFY2(fieldFinding(each).isEmpty(), qPrintable(each->objectName()));
        }
        QLineEdit *target = edit(&window, field) ? edit(&window, field) : edit(advanced, field);
        QVERIFY(target);
        const QString before = target->text();
        target->setText(text);
        QVERIFY(fieldFinding(target).startsWith(QStringLiteral("error: ")));
        QCOMPARE(target->text(), text);
        target->setText(before);
        QVERIFY(fieldFinding(target).isEmpty());
    }

    // A scale with a decimal comma is fixed from its mark: the tooltip and the description name
    // the fix, the context menu and Ctrl+. make it, one undo takes it back.
    void quickFixOfASetting()
    {
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
        QVERIFY(testing::showActive(&window));
        QLineEdit *scale = edit(&window, QStringLiteral("TxtFactor"));
        QVERIFY(scale);
        for (QWidget *page = scale; page; page = page->parentWidget()) {
            if (window.TabMain->indexOf(page) >= 0)
                window.TabMain->setCurrentWidget(page);
        }
        QVERIFY(scale->isVisible());
        const QString before = scale->text();
        scale->setText(QStringLiteral("1,3"));
        QVERIFY(fieldFinding(scale).contains(QStringLiteral("use a decimal point: 1.3")));
        QCOMPARE(fieldFix(scale).title, QStringLiteral("replace \"1,3\" with \"1.3\""));
        QVERIFY(scale->accessibleDescription().startsWith(fieldFinding(scale) + QStringLiteral(
                    "\nFix (Ctrl+.): replace \"1,3\" with \"1.3\"")));

        QMenu *menu = testing::contextMenuAt(scale, scale->rect().center());
        QCOMPARE(testing::firstEntry(menu), QStringLiteral("Fix: replace \"1,3\" with \"1.3\""));
        menu->actions().constFirst()->trigger();
        menu->close();
        QCOMPARE(scale->text(), QStringLiteral("1.3"));
        QVERIFY(fieldFinding(scale).isEmpty());
        scale->undo();
        QCOMPARE(scale->text(), QStringLiteral("1,3"));

        scale->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), scale);
        QTest::keyClick(scale, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(scale->text(), QStringLiteral("1.3"));
        scale->undo();
        QCOMPARE(scale->text(), QStringLiteral("1,3"));
        scale->setText(before);
    }

    // A file name on the pages is marked while the working directory lacks that file (a missing
    // scenario is a note: the game may take the name for a built-in level), and the mark goes
    // when the file appears there.
    void fileNamesMarkMissingFiles_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<MarkSeverity>("severity");
        QTest::newRow("ball type file") << Setting::TxtBallType << "mine.kxbt" << MarkSeverity::Error;
        QTest::newRow("background list")
            << Setting::TxtBackgroundFile << "backs.kxbf" << MarkSeverity::Error;
        QTest::newRow("alternate images") << Setting::TxtAltImages << "alt.kxbf" << MarkSeverity::Error;
        QTest::newRow("sound list") << Setting::TxtSoundFilename << "s.kxsf" << MarkSeverity::Error;
        QTest::newRow("intro image") << Setting::TxtIntro << "intro.gif" << MarkSeverity::Error;
        QTest::newRow("end image") << Setting::TxtEnd << "end.gif" << MarkSeverity::Error;
        QTest::newRow("scenario") << Setting::TxtLevelFile << "mine.kxl" << MarkSeverity::Note;
    }

    void fileNamesMarkMissingFiles()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, name);
        QFETCH(MarkSeverity, severity);
        WindowInFolder setUp;
        QVERIFY(setUp.ready());
        Kolabrix &window = setUp.window;
        QLineEdit *field =
            window.field(setting) ? window.field(setting) : window.weaponSettings()->field(setting);
        QVERIFY(fieldFinding(field).isEmpty());
        field->setText(name);
        QVERIFY2(fieldFinding(field).contains(QLatin1Char('"') + name + QLatin1Char('"')),
                 qPrintable(fieldFinding(field)));
        QCOMPARE(fieldSeverity(field), severity);
        QVERIFY(field->accessibleDescription().startsWith(fieldFinding(field)));
        QVERIFY(kolabrix::testing::writeBytes(setUp.dir.filePath(name), ""));
        QTRY_VERIFY_WITH_TIMEOUT(fieldFinding(field).isEmpty(), 5000);
        QCOMPARE(field->text(), name);
        // Another working directory without it shows the mark again.
        QTemporaryDir other;
        QVERIFY(window.setWorkingDirectory(other.path()));
        QVERIFY(!fieldFinding(field).isEmpty());
    }

    // A list file not built yet while its list text holds lines is what the list's build will
    // write: a note that says so. An empty list text would give an empty file, which is no plan:
    // then the file not there is an error again, and so is a name that finds a folder.
    void listFileNotBuiltYetIsANote_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("note");
        QTest::newRow("background list") << Setting::TxtBackgroundFile << "TxtBackgrounds"
                                         << "note: not built yet: Build Background File writes it";
        QTest::newRow("sound list") << Setting::TxtSoundFilename << "TxtSoundFile"
                                    << "note: not built yet: Build Sound File writes it";
    }

    void listFileNotBuiltYetIsANote()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, list);
        QFETCH(QString, note);
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
        QVERIFY(window.setWorkingDirectory(dir.path()));
        QLineEdit *name = window.field(setting);
        auto *text = window.findChild<QPlainTextEdit *>(list);
        QCOMPARE(fieldSeverity(name), MarkSeverity::Error);
        setFieldText(text, QStringLiteral("SL sky.gif\r\n"));
        QCOMPARE(fieldFinding(name), note);
        QCOMPARE(fieldSeverity(name), MarkSeverity::Note);
        text->clear();
        QCOMPARE(fieldSeverity(name), MarkSeverity::Error);
        setFieldText(text, QStringLiteral("SL sky.gif"));
        QVERIFY(QDir(dir.path()).mkdir(name->text()));
        name->setText(name->text() + QStringLiteral(" "));
        name->setText(name->text().trimmed());
        QCOMPARE(fieldSeverity(name), MarkSeverity::Error);
    }

    // The list texts underline a name the working directory does not hold, and check again
    // when the file appears or the working directory changes.
    void listTextsMarkMissingFiles()
    {
        QTemporaryDir dir;
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
        window.setWorkingDirectory(dir.path());
        window.TabMain->setCurrentIndex(3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        setFieldText(window.TxtBackgrounds, QStringLiteral("sky.gif\r\n"));
        QCOMPARE(listMarks(window.TxtBackgrounds, 0).size(), 1);
        QVERIFY(listMarks(window.TxtBackgrounds, 1).isEmpty());
        QVERIFY(listMarks(window.TxtBackgrounds, 0).constFirst().tip.startsWith(QStringLiteral("error: ")));
        QVERIFY(kolabrix::testing::writeBytes(dir.filePath(QStringLiteral("sky.gif")), "GIF89a"));
        QTRY_VERIFY_WITH_TIMEOUT(listMarks(window.TxtBackgrounds, 0).isEmpty(), 5000);

        window.TabMain->setCurrentIndex(4);
        setFieldText(window.TxtSoundFile, QStringLiteral("SL pop.wav"));
        QCOMPARE(listMarks(window.TxtSoundFile, 0).size(), 1);
        QTemporaryDir other;
        QVERIFY(kolabrix::testing::writeBytes(other.filePath(QStringLiteral("pop.wav")), "RIFF"));
        QVERIFY(window.setWorkingDirectory(other.path()));
        QVERIFY(listMarks(window.TxtSoundFile, 0).isEmpty());
        QCOMPARE(fieldText(window.TxtSoundFile), QStringLiteral("SL pop.wav"));
    }
};

QTEST_MAIN(TestSettingMarks)
#include "test_setting_marks.moc"
