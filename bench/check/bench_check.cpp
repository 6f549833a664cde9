// Measures kolabrix-check's rule pass over a game folder whose scenario holds the level maker
// benchmark's 100,000 level lines, against a floor of reading the scenario and splitting every
// line into its fields once. Command and floor alternate iteration by iteration, so machine
// noise hits both alike; the ratio of the medians is printed beside its limit.
//   bench_check
#include "applet_page.h"
#include "ball_type_block.h"
#include "finding_cap.h"
#include "fix_files.h"
#include "folder_check.h"
#include "game_settings.h"
#include "guarded_read.h"
#include "level_fields.h"
#include "level_lines.h"
#include "newline.h"
#include "report.h"
#include "sarif_report.h"
#include "scenario_file.h"
#include "text_file.h"
#include "freed_memory.h"
#include "ratios.h"
#include "timing.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <memory>

using namespace kolabrix;
using namespace kolabrix::bench;

namespace {

constexpr int scenarioLines = 100000;
constexpr double commandLimit = 1.5;
// --format=sarif and --fix with nothing to fix, against the text format.
constexpr double outputLimit = 1.1;

// The level maker benchmark's scenario: default levels, each with its own points, name and
// maximum drop X, every other one with ball drop.
QString generatedLevelLine(int i)
{
    QStringList fields;
    for (const level_maker::FieldTexts &field : level_maker::levelFields())
        fields.append(field.defaultText);
    fields[0] = QString::number(1000 + i);
    fields[2] = QStringLiteral("Generated Level %1").arg(i);
    fields[8] = QString::number(i % 640);
    return level_maker::levelLine(fields, i % 2 == 0);
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A game folder as the programs write it, its page naming the generated scenario.
struct Scene
{
    Scene()
    {
        config::GameSettings settings;
        settings[config::Setting::TxtLevelFile] = QStringLiteral("generated.kxl");
        // Files the page names that do not matter here are not used.
        for (config::Setting unused : {config::Setting::TxtSoundFilename, config::Setting::TxtIntro,
                                       config::Setting::TxtEnd, config::Setting::TxtBallType})
            settings[unused].clear();
        QStringList levels;
        for (int i = 0; i < scenarioLines; ++i)
            levels.append(generatedLevelLine(i));
        const QString text = levels.join(u'\n');
        level_maker::ScenarioWriter writer(level_maker::defaultScenarioHeader(), text.size());
        writer.addLevels(text, u'\n');
        scenarioPath = dir.filePath(settings[config::Setting::TxtLevelFile]);
        // The scenario's own ball type file, whose one block type 0 picks.
        const balltypes::FileFrame frame = balltypes::ballTypeFileFrame();
        const QString types = balltypes::ballTypeBlock(balltypes::defaultBallTypeValues());
        ok = write(dir.filePath(settings[config::Setting::TxtFilename]),
                   config::composePage(settings))
             && write(scenarioPath, writer.bytes())
             && write(dir.filePath(level_maker::defaultScenarioHeader().typeFile),
                      frame.before + toFileBytes(types) + frame.after)
             && write(dir.filePath(settings[config::Setting::TxtBackgroundFile]), "\r\n");
        const balltypes::BallTypeValues values = balltypes::defaultBallTypeValues();
        ok = ok && QDir(dir.path()).mkpath(QFileInfo(dir.filePath(values.simple[4])).path());
        for (int size = values.simple[2].toInt(); size <= values.simple[3].toInt(); ++size)
            ok = ok && write(dir.filePath(values.simple[4] + u'-' + QString::number(size)
                                          + values.simple[5]),
                             QByteArray());
        fileSize = writer.bytes().size();
    }

    QTemporaryDir dir;
    QString scenarioPath;
    qint64 fileSize = 0;
    bool ok = false;
};

std::unique_ptr<Scene> scene;

struct Verdict
{
    QString what;
    double measured; // medians
    double floor;
    Ratios ratios;
    QString wrong;
    double limit = commandLimit;
};
std::vector<Verdict> verdicts;

Verdict judged(const QString &what, const std::vector<qint64> &command,
               const std::vector<qint64> &floor, const QString &wrong, double limit)
{
    return {what, median(command), median(floor), alternationRatios(command, floor), wrong, limit};
}

// The floor: the scenario read through the guarded read, and every line cut at its commas once.
qsizetype readAndSplit()
{
    const FileRead read = readTextFile(scene->scenarioPath, readLimit::scenarioFile);
    if (!read)
        return -1;
    std::array<QByteArrayView, level_maker::levelFieldCount> fields;
    qsizetype total = 0;
    FileLineCursor lines(*read.bytes);
    while (const std::optional<QByteArrayView> line = lines.next()) {
        qsizetype start = 0;
        size_t count = 0;
        for (;;) {
            const qsizetype comma = line->indexOf(',', start);
            const qsizetype end = comma < 0 ? line->size() : comma;
            if (count < fields.size())
                fields[count] = line->sliced(start, end - start);
            ++count;
            if (comma < 0)
                break;
            start = comma + 1;
        }
        benchmark::DoNotOptimize(fields);
        total += qsizetype(count);
    }
    return total;
}

void rulePass(benchmark::State &state)
{
    std::vector<qint64> command;
    std::vector<qint64> floor;
    qsizetype findings = 0;
    qsizetype fields = 0;
    for (auto _ : state) {
        command.push_back(timed([&] { findings = check::checkPath(scene->dir.path()).findings.size(); }));
        floor.push_back(timed([&] { fields = readAndSplit(); }));
        state.SetIterationTime(double(command.back()) / 1e9);
    }
    const Verdict verdict = judged(QStringLiteral("kolabrix-check vs read + split into fields"),
                                   command, floor, QString(), commandLimit);
    state.counters["floor_ms"] = verdict.floor / 1e6;
    state.counters["ratio"] = verdict.ratios.median;
    state.counters["findings"] = double(findings);
    // Every other level has ball drop, and those whose maximum drop X (i % 640) is below the
    // minimum of 20 are flagged: 10 of each 320 even levels, all by one rule in one file, so
    // past the cap the rest are counted in one more finding.
    const qsizetype flagged = 10 * (scenarioLines / 640) + 10 * ((scenarioLines % 640) > 20);
    const qsizetype expected = std::min(flagged, check::FindingCap::findingsPerRule + 1);
    QString wrong;
    if (findings != expected)
        wrong = QStringLiteral("%1 findings, not %2").arg(findings).arg(expected);
    if (fields < qsizetype(scenarioLines) * level_maker::levelFieldCount)
        wrong = QStringLiteral("the floor split %1 fields").arg(fields);
    if (!wrong.isEmpty())
        state.SkipWithError(qPrintable(wrong));
    verdicts.push_back(verdict);
    verdicts.back().wrong = wrong;
}
BENCHMARK(rulePass)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The whole command's work for one output, the check included: the text report, the SARIF log,
// and --fix, which with nothing to fix checks once and writes the text report.
qsizetype textOutput()
{
    return check::textReport(check::checkPath(scene->dir.path()).findings).size();
}

qsizetype sarifOutput()
{
    const check::CheckRun run = check::checkPath(scene->dir.path());
    return check::sarifReport(run.findings, scene->dir.path(), QStringLiteral("1")).size();
}

qsizetype fixOutput()
{
    const check::CheckRun run = check::checkPath(scene->dir.path());
    return check::fixFiles(run).size() + check::textReport(run.findings).size();
}

void outputAgainstText(benchmark::State &state, const QString &what, qsizetype (*output)())
{
    std::vector<qint64> command;
    std::vector<qint64> floor;
    qsizetype bytes = 0;
    for (auto _ : state) {
        command.push_back(timed([&] { bytes = output(); }));
        floor.push_back(timed([&] { benchmark::DoNotOptimize(textOutput()); }));
        state.SetIterationTime(double(command.back()) / 1e9);
    }
    verdicts.push_back(judged(what, command, floor,
                              bytes > 0 ? QString() : QStringLiteral("no output"), outputLimit));
    state.counters["ratio"] = verdicts.back().ratios.median;
}

void sarif(benchmark::State &state)
{
    outputAgainstText(state, QStringLiteral("--format=sarif vs the text format"), sarifOutput);
}
BENCHMARK(sarif)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void fixNothing(benchmark::State &state)
{
    outputAgainstText(state, QStringLiteral("--fix, nothing to fix, vs the text format"), fixOutput);
}
BENCHMARK(fixNothing)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    scene = std::make_unique<Scene>();
    if (!scene->ok) {
        std::fprintf(stderr, "could not write the game folder\n");
        return 1;
    }
    std::printf("scenario: %d level lines, %lld bytes\n", scenarioLines,
                static_cast<long long>(scene->fileSize));
    keepFreedMemory();
    benchmark::RunSpecifiedBenchmarks();
    for (const Verdict &verdict : verdicts) {
        const QString outcome = !verdict.wrong.isEmpty()
                                    ? QStringLiteral("WRONG: ") + verdict.wrong
                                    : QString::fromLatin1(limitVerdict(verdict.ratios, verdict.limit));
        std::printf("%-45s %10.3f ms  floor %10.3f ms  %s %s\n", qPrintable(verdict.what),
                    verdict.measured / 1e6, verdict.floor / 1e6,
                    ratioText(verdict.ratios, verdict.limit).c_str(), qPrintable(outcome));
    }
    scene.reset();
    benchmark::Shutdown();
    return 0;
}
