#pragma once

#include "add_ball_window.h"
#include "add_level_window.h"
#include "file_choice.h"
#include "preview_window.h"
#include "scenario_file.h"
#include "work_snapshot.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kolabrix {
class AboutBox;
struct AboutTexts;
class WorkKeeper;
}

namespace kolabrix::level_maker {

class LevelMarks;
class LevelPlayer;

// The level maker's main window: the scenario header, the levels text and the commands that
// build, load and search it.
class KolabrixLevelMaker : public QWidget
{
    Q_OBJECT

public:
    explicit KolabrixLevelMaker(QWidget *parent = nullptr);

    // What the About window shows; --version shows its version too.
    static AboutTexts aboutTexts();

    // The secondary windows, created hidden with their defaults when they do not exist.
    FrmAddLevel *addLevelWindow();
    FrmAddBall *addBallWindow();
    FrmPreview *previewWindow();
    AboutBox *aboutBox() const { return m_about; }
    // Keeps the unsaved work safe from a crash; started by the program, not by the window.
    WorkKeeper *workKeeper() const { return m_keeper; }
    LevelPlayer *levelPlayer() const { return m_player; }

    const QString &scenarioPath() const { return m_scenarioPath; }
    // A file named on the command line: a scenario becomes the scenario file and is loaded as
    // "Load" loads it; a ball list is imported; a file refused leaves the scenario file as it was.
    void loadScenario(const QString &path);
    ScenarioHeader header() const;
    // Puts the values of a level line into the Add Level window, creating it hidden if needed.
    void fillLevelFields(const QString &line);

    QLineEdit *TxtTitle;
    QLineEdit *TxtStartingLives;
    QLineEdit *TxtBonusLives;
    QLineEdit *TxtTypeFile;
    QLineEdit *TxtAuthor;
    QPlainTextEdit *TxtLevels;
    QPushButton *CmdAddBall;
    QPushButton *CmdAddLevel;
    QPushButton *CmdEditLevel;
    QPushButton *CmdPreview;
    QPushButton *CmdPlayLevel;
    QPushButton *CmdAbout;
    QPushButton *CmdLoad;
    QPushButton *CmdChooseFile;
    QPushButton *CmdBuild;
    QPushButton *CmdExit;

public Q_SLOTS:
    void CmdAddBall_Click();
    void CmdAddLevel_Click();
    void CmdEditLevel_Click();
    void CmdPreview_Click();
    void CmdAbout_Click();
    void CmdLoad_Click();
    void CmdChooseFile_Click();
    void CmdBuild_Click();
    void CmdExit_Click();
    // Plays the level at the levels text's cursor in the game, alone or, `onward`, with the
    // levels after it; the text as it stands, saved or not.
    void playLevel(bool onward);

private:
    enum class FileTaken { AsScenario, AsBallList, Refused };
    // Loads a scenario, or imports a ball list found in its place, or reports why neither.
    FileTaken readLevelsFile(const QString &path);
    // The file Build writes and Load reads, named in the title.
    void setScenarioPath(const QString &path);
    // False when the user declines replacing a file that Load or the command line did not read
    // as a scenario.
    bool mayReplaceScenarioFile();
    QWidget *scenarioOptions();
    QWidget *levelsFrame();
    void setHeader(const ScenarioHeader &header);
    // The header fields and the levels text as they are now count as saved.
    void markSaved();
    void headerEdited();
    void showModified();
    // The unsaved work as the recovery snapshot keeps it, and back.
    void keepWorkSafe();
    std::array<QLineEdit *, 5> headerFields() const;
    WorkFields work() const;
    void restoreWork(const WorkFields &work);

    AboutBox *m_about;
    QPointer<FrmAddLevel> m_addLevel;
    QPointer<FrmAddBall> m_addBall;
    QPointer<FrmPreview> m_preview;
    LevelMarks *m_marks;
    LevelPlayer *m_player;
    WorkKeeper *m_keeper = nullptr;
    FileChoice m_comFile;
    QString m_scenarioPath;
    // The file, as an absolute path, last refused or imported as a ball list, until a scenario
    // is read or built: Build asks before writing over it.
    QString m_notReadAsScenario;
    // The header as last built or loaded, and whether the fields now differ from it.
    ScenarioHeader m_savedHeader;
    bool m_headerChanged = false;
};

} // namespace kolabrix::level_maker
