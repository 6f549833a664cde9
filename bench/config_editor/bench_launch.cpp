// Launch, from the click to the applet's init, against a JVM that constructs the same applet
// directly and calls init: the floor of starting Java at all. The host runs from the classes it
// kept on the first launch, with the archive of classes that the second wrote, as every launch
// after those does. Alternates the two, iteration by iteration, and reports the median of the
// alternations' ratios and their spread.
// Needs Xvfb and a JDK. Run: QT_QPA_PLATFORM=offscreen bench_launch
#include "game_runner.h"
#include "kolabrix_window.h"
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
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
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

void LaunchToInit(benchmark::State &state)
{
    testing::VirtualDisplay display;
    if (display.name().isEmpty()) {
        state.SkipWithError(qPrintable(display.problem()));
        return;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    const std::optional<GameRunner> java = findGameRunner(RunnerSearch::fromEnvironment()).runner;
    if (!java || java->kind != GameRunner::Kind::Java) {
        state.SkipWithError("no Java runtime 11 to 25 (and no appletviewer in the way)");
        return;
    }

    QTemporaryDir game;
    QTemporaryDir machine;
    testing::copyFolder(testing::fixturePath("check/clean"), game.path());
    const QString built = testing::buildJar({testing::testAppletSource(),
                                             testing::fixturePath("play/DirectStart.java")},
                                            machine.filePath("classes"), game.filePath("Kolabrix.jar"));
    if (!built.isEmpty()) {
        state.SkipWithError(qPrintable(built));
        return;
    }
    ScriptedPrompter prompter;
    PrompterOverride override(prompter);
    Kolabrix window;
    window.setWorkingDirectory(game.path());
    LaunchSetup &setup = window.launchSetup();
    setup.search = RunnerSearch{};
    setup.search.kolabrixJava = java->program;
    setup.hostSource = QStringLiteral(KOLABRIX_APPLET_HOST);
    setup.cacheFolder = machine.filePath("cache");
    setup.stateFolder = machine.filePath("state");

    const auto launch = [&] {
        QFile::remove(game.filePath("host-record.txt"));
        QElapsedTimer timer;
        timer.start();
        window.CmdLaunch->click();
        const qint64 toInit = nanosecondsUntil(game.path(), QStringLiteral("init"), timer);
        nanosecondsUntil(game.path(), QStringLiteral("destroy"), timer);
        return toInit;
    };
    const auto direct = [&] {
        QFile::remove(game.filePath("host-record.txt"));
        QProcess floor;
        floor.setWorkingDirectory(game.path());
        QElapsedTimer timer;
        timer.start();
        floor.start(java->program, {QStringLiteral("-cp"), game.filePath("Kolabrix.jar"),
                                    QStringLiteral("DirectStart"), QStringLiteral("Kolabrix")});
        const qint64 toInit = nanosecondsUntil(game.path(), QStringLiteral("init"), timer);
        floor.waitForFinished();
        return toInit;
    };
    // The first launch compiles the host and keeps its classes, the second writes the archive of
    // the classes a launch loads; neither is measured.
    launch();
    QThread::sleep(2);
    launch();
    QThread::sleep(2);

    std::vector<qint64> launchTimes, floorTimes;
    for (auto _ : state) {
        floorTimes.push_back(direct());
        launchTimes.push_back(launch());
    }
    state.counters["launch_ms"] = median(launchTimes) / 1e6;
    state.counters["direct_ms"] = median(floorTimes) / 1e6;
    countRatios(state, "ratio", alternationRatios(launchTimes, floorTimes));
    state.counters["limit"] = 1.5;
}

} // namespace

BENCHMARK(LaunchToInit)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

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
