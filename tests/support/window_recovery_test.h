#pragma once

#include "scripted_prompter.h"

#include <QObject>
#include <QWidget>

#include <memory>
#include <optional>

namespace kolabrix {
class WorkKeeper;
}

namespace kolabrix::testing {

// The recovery tests every main window passes: its work typed in another instance of the test
// program survives that instance being killed, comes back on Yes exactly as typed, goes on No,
// survives a second kill, is not offered once saved, and is never offered while its instance
// runs. A window's test derives from this, says how to make, type into, save and check its
// window, and calls runInstanceOr() from main().
class WindowRecoveryTest : public QObject
{
    Q_OBJECT

public:
    // In an instance started by a test, does what its mode says and never returns until
    // killed; otherwise runs the tests.
    int runInstanceOr(int argc, char *argv[]);

protected:
    virtual std::unique_ptr<QWidget> makeWindow() = 0;
    virtual WorkKeeper *keeperOf(QWidget *window) = 0;
    // Types the work (text beyond Latin-1 and several lines included) over the defaults.
    virtual void typeWork(QWidget *window, ScriptedPrompter &script) = 0;
    // Saves it the window's way, answering any question through `script`.
    virtual void saveWork(QWidget *window, ScriptedPrompter &script) = 0;
    // Compares every field with what typeWork typed, or with a new window's defaults.
    virtual void verifyTyped(QWidget *window) = 0;
    virtual void verifyDefaults(QWidget *window) = 0;
    virtual QString programName() const = 0;

    // A window started as the program starts it, after it offered what it found.
    std::unique_ptr<QWidget> startWindow(qsizetype expectedBoxes);
    // Runs an instance of the test in `mode` ("type", "save" or "recover") and kills it once
    // it is ready.
    void killAfter(const QString &mode);

    ScriptedPrompter m_script;

private:
    int runInstance(const QString &mode);

    std::optional<PrompterOverride> m_installed;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void yesGivesBackWhatWasTyped();
    void noDeletesTheWorkForGood();
    void secondKillAfterRecoveryStillRecovers();
    void savedWorkIsNotOffered();
    void liveInstanceIsNeverOffered();
};

} // namespace kolabrix::testing
