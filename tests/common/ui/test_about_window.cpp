/*
 * Tests the about window, its hidden mark and picture window, and the question asked before
 * leaving the program. AboutBox outlives the AboutWindow it makes on show: the typed keys are kept
 * in the box, while the mark belongs to the window. Hiding with the button keeps that window and
 * its state, whereas closing destroys it, and the next show makes another. Keys are sent straight
 * to the logo, and double clicks to the mark open the picture window. The exit tests replace the
 * prompter with a scripted one, so no dialog waits for a user.
 */
#include "about_window.h"
#include "event_label.h"
#include "exit_confirmation.h"
#include "picture_window.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace kolabrix;

namespace {

const QString accessCode = QStringLiteral("QuillFeather.dsk");

// The empty fourth text is the one expected in ValueDate, which shows that a missing date stays
// blank.
AboutTexts typesTexts()
{
    return {QStringLiteral("FrmAboutTypes"), QStringLiteral("Kolabrix Ball Types"),
            QStringLiteral("1.1 - For Kolabrix 1.5.x"), QString(), 375};
}

void typeOnLogo(AboutBox &about, const QString &keys)
{
    // Needs about.show() first, since there is no window before it. The keys are delivered to the
    // logo itself, whether or not it has the focus.
    QTest::keyClicks(about.window()->Picture1, keys);
}

bool markShown(AboutBox &about)
{
    // isVisible is true only while the window around the label is shown too, so this says nothing
    // about the mark while the window is hidden.
    return about.window()->LblHiddenMark->isVisible();
}

} // namespace

class TestAboutWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheProgramTexts()
    {
        QWidget owner;
        AboutBox about(typesTexts(), &owner);
        // The window is made by the first show, not by the constructor.
        QVERIFY(!about.window());
        about.show();
        AboutWindow *window = about.window();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("FrmAboutTypes"));
        QCOMPARE(window->windowTitle(), QStringLiteral("About Moro Software"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LblProgramValue"))->text(),
                 QStringLiteral("Kolabrix Ball Types"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LblVersionValue"))->text(),
                 QStringLiteral("1.1 - For Kolabrix 1.5.x"));
        QCOMPARE(window->ValueDate->text(), QString());
        QCOMPARE(window->CmdOk->text(), QStringLiteral("&Ok"));
        QVERIFY(!markShown(about));
        // Strong focus lets both Tab and a click bring the logo the focus, which it needs to
        // receive keys.
        QCOMPARE(window->Picture1->focusPolicy(), Qt::StrongFocus);
    }

    // The window opens on its button, not on the logo, which shows no focus of its own until it
    // has it: reached with Tab, it draws a focus ring.
    void focusShowsWhereItIs()
    {
        QWidget owner;
        AboutBox about(typesTexts(), &owner);
        about.show();
        AboutWindow *window = about.window();
        QVERIFY(QTest::qWaitForWindowActive(window, 60000));
        QCOMPARE(QApplication::focusWidget(), window->CmdOk);
        // Taken while the button has the focus, as the picture to compare with once Tab has moved
        // it to the logo.
        const QImage logoUnfocused = window->Picture1->grab().toImage();
        QTest::keyClick(window->CmdOk, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->Picture1);
        QVERIFY(window->Picture1->grab().toImage() != logoUnfocused);
    }

    void accessCodeRevealsTheMark()
    {
        QWidget owner;
        AboutBox about(typesTexts(), &owner);
        about.show();
        // The code has 16 characters: 15 must not be enough, and the last one alone then completes
        // it.
        typeOnLogo(about, accessCode.left(15));
        QVERIFY(!markShown(about));
        typeOnLogo(about, accessCode.right(1));
        QVERIFY(markShown(about));
        // A key after the match is still recorded, but the mark, once shown, stays.
        typeOnLogo(about, QStringLiteral("x"));
        QVERIFY(markShown(about));
        QCOMPARE(about.typedKeys(), accessCode + QLatin1Char('x'));
    }

    void anyOtherFirstKeyNeverReveals_data()
    {
        QTest::addColumn<QString>("typed");
        // The code follows in its right form after the wrong start, so a check of only the last 16
        // keys would reveal the mark and fail these rows.
        QTest::newRow("other case") << "quillfeather.dsk" + accessCode;
        QTest::newRow("a letter first") << "a" + accessCode;
        QTest::newRow("backspace first") << QString(QChar(8)) + accessCode;
    }

    void anyOtherFirstKeyNeverReveals()
    {
        QFETCH(QString, typed);
        QWidget owner;
        AboutBox about(typesTexts(), &owner);
        about.show();
        // Taken before the backspace is cut from the text below, so it counts that key too: 1 + 16
        // = 17.
        const qsizetype keyCount = typed.size();
        // Backspace is sent as a real key press and the rest as text. It must add its own
        // character to the buffer, not delete one.
        if (typed.startsWith(QChar(8))) {
            QTest::keyClick(about.window()->Picture1, Qt::Key_Backspace);
            typed.remove(0, 1);
        }
        typeOnLogo(about, typed);
        QVERIFY(!markShown(about));
        QVERIFY(about.typedKeys().endsWith(accessCode));
        QCOMPARE(about.typedKeys().size(), keyCount);
    }

    void okThenAboutKeepsTheState()
    {
        QWidget owner;
        AboutBox about(typesTexts(), &owner);
        about.show();
        typeOnLogo(about, accessCode);
        AboutWindow *window = about.window();
        window->CmdOk->click();
        QVERIFY(!window->isVisible());
        about.show();
        // The same pointer after the second show means the window was only hidden, which is why
        // the mark is still there.
        QCOMPARE(about.window(), window);
        QVERIFY(markShown(about));
    }

    // Escape on the logo is a key press like any other, and it also puts the window away as
    // "Ok" does; Escape elsewhere in the window only puts it away.
    void escapeRecordsTheKeyAndHides()
    {
        QWidget owner;
        AboutBox about(typesTexts(), &owner);
        about.show();
        AboutWindow *window = about.window();
        QTest::keyClick(window->Picture1, Qt::Key_Escape);
        // Escape arrives with character 27 as its text, and that is what the buffer keeps.
        QCOMPARE(about.typedKeys(), QString(QChar(27)));
        QVERIFY(!window->isVisible());
        about.show();
        QCOMPARE(about.window(), window);
        QTest::keyClick(window->CmdOk, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        // Still a single 27: the Escape pressed on the button did not reach the logo's buffer.
        QCOMPARE(about.typedKeys(), QString(QChar(27)));
    }

    // The buffer outlives the window: after a close from the frame the mark is hidden again and
    // the code typed anew cannot match any more.
    void closingHidesTheMarkButKeepsTheBuffer()
    {
        QWidget owner;
        AboutBox about(typesTexts(), &owner);
        about.show();
        typeOnLogo(about, accessCode);
        QVERIFY(markShown(about));
        about.window()->close();
        // Waits, because a window closed from its own event handling is commonly deleted only when
        // control is back in the event loop.
        QTRY_VERIFY(!about.window());
        about.show();
        QVERIFY(!markShown(about));
        typeOnLogo(about, accessCode);
        QVERIFY(!markShown(about));
        // The buffer now holds the code twice, 32 characters, which no longer equals the 16 of the
        // code.
        QCOMPARE(about.typedKeys(), accessCode + accessCode);
    }

    void doubleClickShowsOnePictureWindow()
    {
        QWidget owner;
        // A child control of the main window, used at the end to see whether opening the picture
        // made it native.
        auto *ownersLabel = new QLabel(QStringLiteral("banner"), &owner);
        owner.show();
        AboutBox about(typesTexts(), &owner);
        about.show();
        // Brings the mark into view, so that there is something to double-click.
        typeOnLogo(about, accessCode);
        QTest::mouseDClick(about.window()->LblHiddenMark, Qt::LeftButton);
        FrmEasterEgg *picture = about.pictureWindow();
        QVERIFY(picture);
        QVERIFY(picture->isVisible());
        QTest::mouseDClick(about.window()->LblHiddenMark, Qt::LeftButton);
        QCOMPARE(about.pictureWindow(), picture);
        // The picture window is found among the owner's children, and a second double click must
        // not add another.
        QCOMPARE(owner.findChildren<FrmEasterEgg *>().size(), 1);
        QCOMPARE(picture->size(), QSize(397, 269));
        // No caption, and no program name in its place: the title bar stays blank. The window
        // asks for no native window early, which would make the main window's controls native.
        QVERIFY(picture->windowTitle().isEmpty());
        QCOMPARE(picture->windowHandle()->title(), QStringLiteral(" "));
        // internalWinId only reports an existing handle. Calling winId would create one and so
        // cause the very thing tested for.
        QVERIFY(!ownersLabel->internalWinId());
        QVERIFY(picture->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!picture->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        picture->close();
        // Once closed, the box must no longer hand out the picture window, so a stale pointer
        // cannot be used.
        QTRY_VERIFY(!about.pictureWindow());
    }

    void confirmExitNoChangesNothing()
    {
        ScriptedPrompter script;
        // Declared after the script it is given, so it is destroyed first and the script outlives
        // it.
        PrompterOverride installed(script);
        // The answer has to be queued before confirmExit asks for it.
        script.answers.enqueue(Prompter::Answer::No);
        QVERIFY(!confirmExit());
        QCOMPARE(script.shown.size(), 1);
        const ScriptedPrompter::Shown box = script.shown.first();
        QCOMPARE(box.text, QStringLiteral("Do you want to exit this program without saving?\r\n"
                                          "Note:  All unsaved data will be lost"));
        QCOMPARE(box.title, QStringLiteral("Exit?"));
        QCOMPARE(box.icon, Prompter::Icon::Question);
        QCOMPARE(box.buttons, Prompter::Buttons::YesNo);
        // No is the default, so a hasty Enter does not throw unsaved data away.
        QCOMPARE(box.byDefault, Prompter::Answer::No);
    }

    void confirmExitYesEndsTheEventLoop()
    {
        ScriptedPrompter script;
        PrompterOverride installed(script);
        script.answers.enqueue(Prompter::Answer::Yes);
        bool ended = false;
        // Runs once exec has started. Asking the application to quit before its loop runs would
        // have no effect, and exec would then wait on.
        QTimer::singleShot(0, [&ended] { ended = confirmExit(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If Yes fails to end the loop, this ends it after 5 seconds with code 1, so the
        // comparison with 0 fails and the test does not hang.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // Separates a loop ended by confirmExit returning true from one that ended for another
        // reason.
        QVERIFY(ended);
    }
};

QTEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
