// Launch, from the click to the applet's init, against a JVM that constructs the same applet
// directly and calls init: the floor of starting Java at all. The host runs from the classes it
// kept on the first launch, with the archive of classes that the second wrote, as every launch
// after those does. Alternates the two, iteration by iteration, and reports the median of the
// alternations' ratios and their spread. Then the level maker's Play Level against Launch: the
// same road with two temporary files written first.
// Needs Xvfb and a JDK. Run: QT_QPA_PLATFORM=offscreen bench_launch
#include "game_runner.h"
#include "kolabrix_window.h"
#include "level_maker_window.h"
#include "level_player.h"
#include "ratio_counters.h"
#include "scripted_prompter.h"
#include "test_applet.h"
#include "test_files.h"
#include "timing.h"
#include "virtual_display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <cstdlib>
#include <iostream>
#include <vector>

using namespace kolabrix;
using namespace kolabrix::bench;
using namespace kolabrix::config;
using namespace kolabrix::play;

namespace {

constexpr qint64 waitNanoseconds = 120'000'000'000;

// Polls the test applet's record until it holds `line`; the time since `timer` started.
qint64 nanosecondsUntil(const QString &folder, const QString &line, const QElapsedTimer &timer)
{
    while (!testing::appletRecord(folder).contains(line)) {
        if (timer.nsecsElapsed() > waitNanoseconds) {
            std::cerr << "the applet never recorded " << qPrintable(line) << '\n';
            std::abort();
        }
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return timer.nsecsElapsed();
}

// A game folder with the test applet, and the two programs set to start it with the runtime
// Launch finds; nullptr with the benchmark skipped when the machine cannot.
struct Bench
{
    testing::VirtualDisplay display;
    std::optional<GameRunner> java;
    QTemporaryDir game;
    QTemporaryDir machine;
    ScriptedPrompter prompter;
    std::optional<PrompterOverride> override;
    std::unique_ptr<Kolabrix> window;
    std::unique_ptr<level_maker::KolabrixLevelMaker> levelMaker;

    bool setUp(benchmark::State &state)
    {
        if (display.name().isEmpty()) {
            state.SkipWithError(qPrintable(display.problem()));
            return false;
        }
        qputenv("DISPLAY", display.name().toLocal8Bit());
        java = findGameRunner(RunnerSearch::fromEnvironment()).runner;
        if (!java || java->kind != GameRunner::Kind::Java) {
            state.SkipWithError("no Java runtime 11 or later (and no appletviewer in the way)");
            return false;
        }
        testing::copyFolder(testing::fixturePath("check/clean"), game.path());
        const QString built = testing::buildJar({testing::testAppletSource(),
                                                 testing::fixturePath("play/DirectStart.java")},
                                                machine.filePath("classes"), game.filePath("Kolabrix.jar"));
        if (!built.isEmpty()) {
            state.SkipWithError(qPrintable(built));
            return false;
        }
        override.emplace(prompter);
        window = std::make_unique<Kolabrix>();
        window->setWorkingDirectory(game.path());
        setUp(window->launchSetup());
        levelMaker = std::make_unique<level_maker::KolabrixLevelMaker>();
        levelMaker->loadScenario(game.filePath("levels.kxl"));
        setUp(levelMaker->levelPlayer()->launchSetup());
        return true;
    }

    void setUp(LaunchSetup &setup)
    {
        setup.search = RunnerSearch{};
        setup.search.kolabrixJava = java->program;
        setup.hostSource = QStringLiteral(KOLABRIX_APPLET_HOST);
        setup.cacheFolder = machine.filePath("cache");
        setup.stateFolder = machine.filePath("state");
        setup.ownAppletClasses = false;
    }

    // How long Launch's own part of a start took, from the click to the game's process: the
    // runtime is found beside the window, and the button comes back once the game is started.
    std::vector<qint64> clickTimes;

    // Click to init of one start the click makes; waits for the game to end. `started`, when
    // given, says when the program's part is done, which clickTimes records.
    qint64 toInit(const std::function<void()> &click, const std::function<bool()> &started = {})
    {
        QFile::remove(game.filePath("host-record.txt"));
        QElapsedTimer timer;
        timer.start();
        click();
        if (started) {
            while (!started())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            clickTimes.push_back(timer.nsecsElapsed());
        }
        const qint64 toInit = nanosecondsUntil(game.path(), QStringLiteral("init"), timer);
        nanosecondsUntil(game.path(), QStringLiteral("destroy"), timer);
        return toInit;
    }

    qint64 launch()
    {
        // The page as it is: the fields are the program's defaults, not the fixture's.
        prompter.answers.enqueue(Prompter::Answer::No);
        return toInit([this] { window->CmdLaunch->click(); },
                      [this] { return window->CmdLaunch->isEnabled(); });
    }

    qint64 playLevel()
    {
        return toInit([this] { levelMaker->CmdPlayLevel->click(); });
    }
};

void LaunchToInit(benchmark::State &state)
{
    Bench bench;
    if (!bench.setUp(state))
        return;
    const auto direct = [&] {
        QFile::remove(bench.game.filePath("host-record.txt"));
        QProcess floor;
        floor.setWorkingDirectory(bench.game.path());
        QElapsedTimer timer;
        timer.start();
        floor.start(bench.java->program, {QStringLiteral("-cp"), bench.game.filePath("Kolabrix.jar"),
                                          QStringLiteral("DirectStart"), QStringLiteral("Kolabrix")});
        const qint64 toInit = nanosecondsUntil(bench.game.path(), QStringLiteral("init"), timer);
        floor.waitForFinished();
        return toInit;
    };
    // The first launch compiles the host and keeps its classes, the second writes the archive of
    // the classes a launch loads; neither is measured.
    bench.launch();
    QThread::sleep(2);
    bench.launch();
    QThread::sleep(2);

    std::vector<qint64> launchTimes, floorTimes;
    bench.clickTimes.clear();
    for (auto _ : state) {
        floorTimes.push_back(direct());
        launchTimes.push_back(bench.launch());
    }
    state.counters["launch_ms"] = median(launchTimes) / 1e6;
    state.counters["direct_ms"] = median(floorTimes) / 1e6;
    state.counters["click_ms"] = median(bench.clickTimes) / 1e6;
    countRatios(state, "ratio", alternationRatios(launchTimes, floorTimes));
    state.counters["limit"] = 1.5;
}

// Play Level against Launch, click to init each, both from the kept classes and archive.
void PlayLevelToInit(benchmark::State &state)
{
    Bench bench;
    if (!bench.setUp(state))
        return;
    bench.launch();
    QThread::sleep(2);
    bench.launch();
    QThread::sleep(2);
    bench.playLevel();

    std::vector<qint64> playTimes, launchTimes;
    for (auto _ : state) {
        launchTimes.push_back(bench.launch());
        playTimes.push_back(bench.playLevel());
    }
    state.counters["play_ms"] = median(playTimes) / 1e6;
    state.counters["launch_ms"] = median(launchTimes) / 1e6;
    countRatios(state, "ratio", alternationRatios(playTimes, launchTimes));
    state.counters["limit"] = 1.1;
}

} // namespace

BENCHMARK(LaunchToInit)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlayLevelToInit)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("KOLABRIX_FIXTURES"))
        qputenv("KOLABRIX_FIXTURES", KOLABRIX_FIXTURES_DIR);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
