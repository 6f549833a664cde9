// Each benchmark runs the program's variant and its floor alternately, iteration by iteration,
// so that machine noise hits both alike, and reports as counters the median of the rounds'
// ratios and their spread.
#include "ratio_counters.h"
#include "settings_record.h"
#include "timing.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; passing it to `posix_spawn` hands the children
// this process's environment, later `setenv` calls included.
extern char **environ;

using namespace kolabrix::bench;
using namespace kolabrix::config;

namespace {

using Clock = std::chrono::steady_clock;

struct Run
{
    double seconds = 0;
    // User plus system time, summed over the child's threads, so it can exceed the wall time.
    double cpuSeconds = 0;
    // Linux gives `ru_maxrss` in kilobytes, so the value is taken over unconverted.
    double peakKilobytes = 0;
};

// The fraction comes in microseconds: 1 s and 250000 us give 1.25.
double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Starts the program, waits for it and takes its wall time and peak resident memory.
Run runProcess(const char *program)
{
    const auto start = Clock::now();
    pid_t pid = 0;
    char *const argv[] = {const_cast<char *>(program), nullptr};
    // `posix_spawn` doesn't search PATH, so `program` must be a usable path. It returns an error
    // number instead of setting -1, hence the test against zero.
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        std::abort();
    int status = 0;
    rusage usage{};
    // `wait4` gives the usage of this one child, whereas `RUSAGE_CHILDREN` would mix in the
    // earlier runs. A child that crashes or exits non-zero ends the benchmark, so no failed start
    // counts as a fast one.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss)};
}

GameSettings sampleSettings();

void StartupToFirstPaint(benchmark::State &state)
{
    // Must come before the first spawn, since the children inherit it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The editor starts in a game folder and loads its settings file, as it does for a user.
    QTemporaryDir folder;
    GameSettings settings = sampleSettings();
    // Replaces the sample's fixed folder with one that exists for this run.
    settings[Setting::DirList] = folder.path();
    if (!saveSettings(folder.filePath(defaultSettingsFileName()), settings)
        || chdir(QFile::encodeName(folder.path()).constData()) != 0)
        std::abort();
    std::vector<double> editorTime, floorTime, editorMemory, floorMemory, labelTime, editorCpu,
        floorCpu;
    // One iteration starts three processes, so the library's own time column covers all three; the
    // counters hold the separate figures. Each vector gains one entry per round, so equal indexes
    // belong to the same round and can be paired as ratios.
    for (auto _ : state) {
        const Run floor = runProcess(MINIMAL_FIRST_PAINT);
        const Run editor = runProcess(CONFIG_EDITOR_FIRST_PAINT);
        labelTime.push_back(runProcess(LABEL_FIRST_PAINT).seconds);
        floorTime.push_back(floor.seconds);
        floorCpu.push_back(floor.cpuSeconds);
        editorCpu.push_back(editor.cpuSeconds);
        editorTime.push_back(editor.seconds);
        floorMemory.push_back(floor.peakKilobytes);
        editorMemory.push_back(editor.peakKilobytes);
    }
    state.counters["editor_ms"] = median(editorTime) * 1000;
    state.counters["minimal_ms"] = median(floorTime) * 1000;
    countRatios(state, "time_ratio", alternationRatios(editorTime, floorTime));
    countRatios(state, "cpu_ratio", alternationRatios(editorCpu, floorCpu));
    state.counters["one_label_time_ratio"] = alternationRatios(labelTime, floorTime).median;
    // The same editor times against the one-label program instead of the minimal one: with medians
    // near 150, 110 and 100 ms, this gives about 1.36 where `time_ratio` gives 1.5.
    countRatios(state, "to_one_label_ratio", alternationRatios(editorTime, labelTime));
    state.counters["editor_peak_kB"] = median(editorMemory);
    state.counters["minimal_peak_kB"] = median(floorMemory);
    state.counters["memory_ratio"] = alternationRatios(editorMemory, floorMemory).median;
}

// Runs `work` and `floor` alternately and reports the ratios of their times.
void compareWithFloor(benchmark::State &state, const std::function<void()> &work,
                      const std::function<void()> &floor)
{
    std::vector<double> workTimes, floorTimes;
    const auto timed = [](const std::function<void()> &f) {
        const auto start = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // The library's time column includes floor and work together; only the counters tell them
    // apart.
    for (auto _ : state) {
        floorTimes.push_back(timed(floor));
        workTimes.push_back(timed(work));
    }
    state.counters["us"] = median(workTimes) * 1e6;
    state.counters["floor_us"] = median(floorTimes) * 1e6;
    countRatios(state, "ratio", alternationRatios(workTimes, floorTimes));
}

// Two long texts of 4000 characters give saving and loading a sizeable payload.
GameSettings sampleSettings()
{
    GameSettings settings;
    settings[Setting::DirList] = QStringLiteral("/home/ann/kolabrix");
    settings[Setting::TxtSoundFile] = QString(4000, QLatin1Char('s'));
    settings[Setting::TxtBackgrounds] = QString(4000, QLatin1Char('b'));
    return settings;
}

void SaveSettingsAgainstQFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.kxcf"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.kxcf"));
    const GameSettings settings = sampleSettings();
    // Built before timing starts, so the floor pays only for opening, writing and closing the
    // file.
    const QByteArray bytes(settingsRecordLength, ' ');
    compareWithFloor(
        state, [&] { benchmark::DoNotOptimize(saveSettings(path, settings)); },
        [&] {
            QFile file(floorPath);
            benchmark::DoNotOptimize(file.open(QIODevice::WriteOnly) && file.write(bytes));
        });
}

void LoadSettingsAgainstQFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.kxcf"));
    // Written once up front, because both variants read this same file; a failed save would leave
    // them timing a missing one.
    if (!saveSettings(path, sampleSettings()))
        std::abort();
    compareWithFloor(
        state, [&] { benchmark::DoNotOptimize(loadSettings(path)); },
        [&] {
            QFile file(path);
            benchmark::DoNotOptimize(file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty());
        });
}

} // namespace

// A fixed count makes the library run the function once with exactly 30 rounds, rather than
// repeating it with growing counts. Process starts are slow, so they get far fewer rounds than the
// file operations.
BENCHMARK(StartupToFirstPaint)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveSettingsAgainstQFile)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadSettingsAgainstQFile)->Iterations(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
