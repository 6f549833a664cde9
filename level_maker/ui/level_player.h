#pragma once

#include "game_start.h"
#include "scenario_file.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimer>

class QWidget;

namespace kolabrix::level_maker {

// Plays levels of the text at hand in the game: writes a scenario of the chosen lines and a copy
// of the game folder's page that names it, both temporary files of their own in that folder,
// starts the game on that page as Launch does, and removes the two when the game has ended.
class LevelPlayer : public QObject
{
    Q_OBJECT

public:
    explicit LevelPlayer(QObject *parent = nullptr);

    // Where the game is looked for and how it is run; tests put their own in its place.
    play::LaunchSetup &launchSetup() { return m_setup; }

    // Plays the level at line `cursorLine` of `levels` (lines separated by `lineEnd`), alone or,
    // `onward`, with every line after it, under `header`, in the folder of `scenarioPath`.
    // Reports through the prompter why it cannot. The game starts once a runtime is found, which
    // may take seconds; the temporary files wait for it.
    void play(QWidget *window, const QString &scenarioPath, const ScenarioHeader &header,
              QStringView levels, QChar lineEnd, int cursorLine, bool onward);

    // The temporary files of the games still running, by their paths.
    QStringList filesInUse() const;

private:
    struct Running
    {
        qint64 pid = 0;
        QStringList paths;
    };
    void started(const play::GameStart &start, const QStringList &paths);
    void removeEnded();

    play::LaunchSetup m_setup = play::LaunchSetup::fromEnvironment();
    QList<Running> m_running;
    bool m_starting = false; // a start waits for its runtime
    QTimer m_watch;
};

} // namespace kolabrix::level_maker
