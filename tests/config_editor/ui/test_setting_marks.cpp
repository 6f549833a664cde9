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
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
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
