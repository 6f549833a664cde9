// Measures the level maker's commands on a scenario of 100,000 level lines against their floors.
// Each benchmark alternates the command and its floor iteration by iteration, so machine noise
// hits both alike, and reports the ratio of the medians beside its limit. Run offscreen:
//   QT_QPA_PLATFORM=offscreen bench_level_maker
#include "add_ball_window.h"
#include "add_level_window.h"
#include "field_mirror.h"
#include "field_text.h"
#include "freed_memory.h"
#include "guarded_read.h"
#include "level_fields.h"
#include "level_lines.h"
#include "level_maker_window.h"
#include "newline.h"
#include "ratios.h"
#include "scenario_file.h"
#include "scripted_prompter.h"
#include "timing.h"
#include "text_file.h"
#include "work_keeper.h"
#include "work_snapshot.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace kolabrix;
using namespace kolabrix::bench;
using namespace kolabrix::level_maker;

namespace {

constexpr int scenarioLines = 100000;
constexpr int smallLines = 1000;
constexpr const char *memoryArgument = "--load-memory";
// A ball list of many short lines, where the text document's cost per line dominates (within
// the lines a levels text may hold).
constexpr int ballListLines = 400'000;
constexpr const char *importMemoryArgument = "--import-memory";
constexpr const char *bulkSetMemoryArgument = "--bulk-set-memory";

// Peak and current resident memory of this process, in bytes (Linux /proc).
qint64 statusBytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return -1;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString generatedLevelLine(int i)
{
    QStringList fields;
    for (const FieldTexts &field : levelFields())
        fields.append(field.defaultText);
    fields[0] = QString::number(1000 + i);
    fields[2] = QStringLiteral("Generated Level %1").arg(i);
    fields[8] = QString::number(i % 640);
    return levelLine(fields, i % 2 == 0);
}

QString generatedLevels(int lines)
{
    QStringList levels;
    for (int i = 0; i < lines; ++i)
        levels.append(generatedLevelLine(i));
    return levels.join(newline());
}

void setUpLikeTheProgram(QPlainTextEdit *edit)
{
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->resize(380, 200);
}

// The shared scene: the generated scenario file, the program's window loaded with it, and a
// widget for the floors set up like the levels text.
struct Scene
{
    Scene()
    {
        scenarioPath = dir.filePath(QStringLiteral("generated.kxl"));
        levelLines = generatedLevels(scenarioLines).split(newline());
        ScenarioWriter writer(defaultScenarioHeader(), 0);
        writer.addLevels(levelLines.join(QLatin1Char('\n')), QLatin1Char('\n'));
        const QByteArray bytes = writer.bytes();
        QFile file(scenarioPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "could not write %s\n", qPrintable(scenarioPath));
        fileSize = file.size();

        script.files.enqueue(scenarioPath);
        window.CmdChooseFile->click();
        window.show();
        setUpLikeTheProgram(&floorEdit);
        floorEdit.show();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString scenarioPath;
    QStringList levelLines;
    qint64 fileSize = 0;
    ScriptedPrompter script;
    PrompterOverride installed{script};
    KolabrixLevelMaker window;
    QPlainTextEdit floorEdit;
};

std::unique_ptr<Scene> scene;

struct Verdict
{
    QString what;
    double measured; // medians
    double floor;
    Ratios ratios;
    double limit;
    QString wrong; // what went wrong in the command's result, if anything
    bool memory = false; // bytes rather than nanoseconds
};
std::vector<Verdict> verdicts;

// Judges a command's samples against its floor's, taken round by round.
void judge(const QString &what, const std::vector<qint64> &command,
           const std::vector<qint64> &floor, double limit)
{
    verdicts.push_back({what, median(command), median(floor), alternationRatios(command, floor), limit,
                        QString()});
}

// Judges and shows the ratio beside the benchmark's own figures.
void judge(benchmark::State &state, const QString &what, const std::vector<qint64> &command,
           const std::vector<qint64> &floor, double limit)
{
    judge(what, command, floor, limit);
    state.counters["floor_ms"] = verdicts.back().floor / 1e6;
    state.counters["ratio"] = verdicts.back().ratios.median;
    state.counters["limit"] = limit;
}

// The timings of a command that gave a wrong result count for nothing: the last `judged`
// verdicts are void.
void spoil(benchmark::State &state, const QString &why, size_t judged = 1)
{
    for (size_t i = verdicts.size() - judged; i < verdicts.size(); ++i)
        verdicts[i].wrong = why;
    state.SkipWithError(qPrintable(why));
}

// Runs the variants in turn once per iteration and gives each one's times in nanoseconds; the
// first one is the command, whose time the iteration reports.
std::vector<std::vector<qint64>> alternateSamples(benchmark::State &state,
                                                  const std::vector<std::function<void()>> &variants)
{
    std::vector<std::vector<qint64>> times(variants.size());
    for (auto _ : state) {
        for (size_t i = 0; i < variants.size(); ++i)
            times[i].push_back(timed(variants[i]));
        state.SetIterationTime(double(times[0].back()) / 1e9);
    }
    return times;
}

// Alternates `command` and `floor` once per iteration and judges their times.
void alternate(benchmark::State &state, const QString &what, double limit,
               const std::function<void()> &command, const std::function<void()> &floor)
{
    const std::vector<std::vector<qint64>> times = alternateSamples(state, {command, floor});
    judge(state, what, times[0], times[1], limit);
}

void floorLoad()
{
    QFile file(scene->scenarioPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromLatin1(file.readAll());
    scene->floorEdit.setPlainText(text);
}

// Loads the scenario into an empty levels text. What Load holds beside the widget's own document
// is the levels text's mirror, which stays, plus whatever the peak resident size shows above
// what stays afterwards. Runs in a process of its own; prints what it saw to the error channel
// and, as its result, the memory beside the document and one copy of the text in bytes.
int measureLoadMemory()
{
    setFieldText(scene->window.TxtLevels, QString());
    QCoreApplication::processEvents();
    const qint64 before = statusBytes("VmRSS:");
    resetPeakMemory();
    // Load asks before it replaces the emptied text, which counts as unsaved work.
    scene->script.answers.enqueue(Prompter::Answer::Yes);
    scene->window.CmdLoad->click();
    QCoreApplication::processEvents();
    if (scene->window.TxtLevels->document()->blockCount() != scenarioLines)
        return 1;
    const qint64 peak = statusBytes("VmHWM:");
    const qint64 after = statusBytes("VmRSS:");
    // One copy of the document: its text as the program holds it, two bytes a character.
    const double documentCopy = 2.0 * double(scene->fileSize);
    const double mirror = 2.0 * double(fieldMirror(scene->window.TxtLevels)->rawText().size());
    const double beside = mirror + double(peak - after);
    std::fprintf(stderr, "Load memory: file %.1f MB, one copy of its text %.1f MB, kept after the "
                 "load %.1f MB (the widget's document and its mirror of %.1f MB), peak resident "
                 "%.1f MB\n", double(scene->fileSize) / 1e6, documentCopy / 1e6,
                 double(after - before) / 1e6, mirror / 1e6, double(peak) / 1e6);
    std::printf("%.0f %.0f\n", beside, documentCopy);
    return 0;
}

// The ball list file of `ballListLines` lines "B 1" (LF ends, as an editor here writes them).
QString writeBallList(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("balls.kxlb"));
    QByteArray bytes;
    bytes.reserve(qsizetype(ballListLines) * 4);
    for (int i = 0; i < ballListLines; ++i)
        bytes += "B 1\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return path;
}

// The same lines as the levels text holds them after the import.
QString ballListText()
{
    QString text;
    text.reserve(qsizetype(ballListLines) * 5);
    for (int i = 0; i < ballListLines; ++i) {
        if (i > 0)
            text += newline();
        text += QLatin1String("B 1");
    }
    return text;
}

// Peak resident memory of one import into an empty levels text, or of one bulk set of the same
// text into a field set up like it (whose text is made first, and counts as the one copy the
// import may hold). Each runs in a process of its own; prints the peak above the start in bytes.
int measureBallListMemory(bool import)
{
    const qint64 before = statusBytes("VmRSS:");
    resetPeakMemory();
    if (import) {
        QTemporaryDir dir;
        const QString path = writeBallList(dir);
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        window.show();
        QCoreApplication::processEvents();
        resetPeakMemory();
        script.files.enqueue(path);
        window.addBallWindow()->CmdAddBallList->click();
        QCoreApplication::processEvents();
        if (window.TxtLevels->document()->blockCount() != ballListLines)
            return 1;
    } else {
        QPlainTextEdit edit;
        setUpLikeTheProgram(&edit);
        edit.show();
        QCoreApplication::processEvents();
        resetPeakMemory();
        setFieldText(&edit, ballListText());
        QCoreApplication::processEvents();
    }
    std::printf("%lld\n", static_cast<long long>(statusBytes("VmHWM:") - before));
    return 0;
}

// The numbers a measuring process printed as its result; none when it failed.
QList<double> resultOfProcess(const char *argument)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(argument)});
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QList<double> numbers;
    for (const QByteArray &word : process.readAllStandardOutput().simplified().split(' '))
        numbers.append(word.toDouble());
    return numbers;
}

qint64 peakOfProcess(const char *argument)
{
    const QList<double> result = resultOfProcess(argument);
    return result.size() == 1 ? qint64(result.constFirst()) : 0;
}

void loadMemory()
{
    const QList<double> result = resultOfProcess(memoryArgument);
    const bool measured = result.size() == 2 && result[1] > 0;
    verdicts.push_back({QStringLiteral("Load memory beside the document vs one copy of its text"),
                        measured ? result[0] : 0, measured ? result[1] : 0,
                        measured ? singleRatio(result[0], result[1]) : Ratios{}, 1.0,
                        measured ? QString() : QStringLiteral("the measuring process failed"),
                        true});
}

void ballListImportMemory()
{
    const double import = double(peakOfProcess(importMemoryArgument));
    const double bulkSet = double(peakOfProcess(bulkSetMemoryArgument));
    std::printf("Ball list import of %d short lines: peak %.0f MB, one bulk set of the same text "
                "%.0f MB\n", ballListLines, import / 1e6, bulkSet / 1e6);
    verdicts.push_back({QStringLiteral("Ball list import peak memory vs one bulk set"), import,
                        bulkSet, singleRatio(import, bulkSet), 1.3,
                        import > 0 && bulkSet > 0 ? QString()
                                                  : QStringLiteral("a measuring process failed"),
                        true});
}

void ballListImport(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeBallList(dir);
    const QString text = ballListText();
    KolabrixLevelMaker window;
    window.show();
    QPlainTextEdit floorEdit;
    setUpLikeTheProgram(&floorEdit);
    floorEdit.show();
    QCoreApplication::processEvents();
    FrmAddBall *addBall = window.addBallWindow();
    alternate(state, QStringLiteral("Ball list import vs one bulk set, 400,000 lines"), 1.3,
              [&] {
                  setFieldText(window.TxtLevels, QString());
                  scene->script.files.enqueue(path);
                  addBall->CmdAddBallList->click();
              },
              [&] {
                  setFieldText(&floorEdit, QString());
                  setFieldText(&floorEdit, text);
              });
    if (window.TxtLevels->document()->blockCount() != ballListLines)
        spoil(state, QStringLiteral("the import did not give the list's lines"));
}
BENCHMARK(ballListImport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Each benchmark starts from the window holding exactly the generated levels.
void holdGeneratedLevels()
{
    setFieldText(scene->window.TxtLevels, scene->levelLines.join(newline()));
    QCoreApplication::processEvents();
}

void load(benchmark::State &state)
{
    const qsizetype boxes = scene->script.messages().size();
    // One round of each first, unmeasured: the first load of a text this size takes its memory
    // from the system, page by page, and the later ones reuse it.
    scene->window.CmdLoad->click();
    floorLoad();
    QCoreApplication::processEvents();
    alternate(state, QStringLiteral("Load vs read + setPlainText"), 1.25,
              [] { scene->window.CmdLoad->click(); }, floorLoad);
    if (scene->window.TxtLevels->document()->blockCount() != scenarioLines
        || scene->script.messages().size() != boxes)
        spoil(state, QStringLiteral("Load did not load the generated levels"));
}
BENCHMARK(load)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void addThisLevel(benchmark::State &state)
{
    holdGeneratedLevels();
    FrmAddLevel *addLevel = scene->window.addLevelWindow();
    const QString line = levelLine(addLevel->fieldTexts(), addLevel->ChkBallDrop->isChecked());
    alternate(state, QStringLiteral("Add This Level vs appendPlainText, 100,000 lines"), 2.0,
              [addLevel] { addLevel->CmdAddThis->click(); },
              [line] { scene->window.TxtLevels->appendPlainText(line); });
}
BENCHMARK(addThisLevel)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void addThisLevelSmallVsBig(benchmark::State &state)
{
    holdGeneratedLevels();
    KolabrixLevelMaker small;
    small.show();
    setFieldText(small.TxtLevels, generatedLevels(smallLines));
    FrmAddLevel *smallAdd = small.addLevelWindow();
    FrmAddLevel *bigAdd = scene->window.addLevelWindow();
    QCoreApplication::processEvents();
    alternate(state, QStringLiteral("Add This Level, 100,000 lines vs 1,000 lines"), 1.3,
              [bigAdd] { bigAdd->CmdAddThis->click(); },
              [smallAdd] { smallAdd->CmdAddThis->click(); });
}
BENCHMARK(addThisLevelSmallVsBig)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void editLevel(benchmark::State &state)
{
    KolabrixLevelMaker &window = scene->window;
    holdGeneratedLevels();
    const QString lastName = scene->levelLines.constLast().split(QLatin1Char(',')).at(2);
    const QTextDocument *document = window.TxtLevels->document();
    qsizetype characters = 0;
    alternate(state, QStringLiteral("Edit Level (last name) vs one pass reading the lines"), 1.5,
              [&] {
                  scene->script.inputs.enqueue(lastName);
                  window.CmdEditLevel->click();
              },
              [&] {
                  for (QTextBlock block = document->begin(); block.isValid();
                       block = block.next())
                      characters += block.text().size();
                  benchmark::DoNotOptimize(characters);
              });
    const QString shown = scene->script.messages().constLast().text;
    if (shown != QStringLiteral("Level Loaded!"))
        spoil(state, QStringLiteral("Edit Level said: ") + shown);
}
BENCHMARK(editLevel)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void build(benchmark::State &state)
{
    KolabrixLevelMaker &window = scene->window;
    holdGeneratedLevels();
    const QString floorPath = scene->dir.filePath(QStringLiteral("floor.kxl"));
    const ScenarioHeader header = window.header();
    const QStringList headerLines = {QStringLiteral("<Kolabrix Scenario File v1.2>"),
                                     QStringLiteral("BallType=") + header.typeFile, header.author,
                                     header.title, header.startingLives, header.bonusLives};
    const QStringList &levels = scene->levelLines;
    const QTextDocument *document = window.TxtLevels->document();
    const std::vector<std::vector<qint64>> times = alternateSamples(
        state, {[&window] { window.CmdBuild->click(); },
                [&] {
                    QByteArray bytes;
                    bytes.reserve(scene->fileSize);
                    for (const QStringList *lines : {&headerLines, &levels}) {
                        for (const QString &line : *lines) {
                            bytes += line.toLatin1();
                            bytes += "\r\n";
                        }
                    }
                    QSaveFile file(floorPath);
                    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
                        || !file.commit())
                        std::fprintf(stderr, "floor write failed\n");
                },
                [document] { benchmark::DoNotOptimize(document->toRawText()); }});
    judge(state, QStringLiteral("Build vs joining Latin-1 lines + QSaveFile"), times[0], times[1],
          1.5);
    // The floor has its lines in hand; Build must first read them out of the widget, and one
    // copy of the widget's text is the cheapest read there is.
    state.counters["widget_read_ms"] = median(times[2]) / 1e6;
    std::vector<qint64> readAndFloor;
    for (size_t round = 0; round < times[1].size(); ++round)
        readAndFloor.push_back(times[1][round] + times[2][round]);
    judge(QStringLiteral("Build vs one read of the widget's text + the floor"), times[0],
          readAndFloor, 1.5);
    if (readFile(scene->scenarioPath, readLimit::scenarioFile).bytes
        != readFile(floorPath, readLimit::scenarioFile).bytes)
        spoil(state, QStringLiteral("Build wrote other bytes than the floor"), 2);
}
BENCHMARK(build)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Waits, untimed, until the keeper's writer is done, so that no write runs beside a timing.
void waitForTheWriter(const WorkKeeper *keeper)
{
    while (!keeper->isUpToDate())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void typeKey(QPlainTextEdit *edit)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
}

// The window thread's part of a snapshot: the copies of the fields, handed to the writer.
void recoverySnapshot(benchmark::State &state)
{
    KolabrixLevelMaker &window = scene->window;
    holdGeneratedLevels();
    WorkKeeper *keeper = window.workKeeper();
    keeper->start();
    typeKey(window.TxtLevels);
    std::vector<qint64> snapshots;
    std::vector<qint64> floors;
    for (auto _ : state) {
        waitForTheWriter(keeper);
        snapshots.push_back(timed([keeper] { keeper->snapshotNow(); }));
        waitForTheWriter(keeper);
        floors.push_back(timed([&window] {
            benchmark::DoNotOptimize(window.TxtLevels->toPlainText());
        }));
        state.SetIterationTime(double(snapshots.back()) / 1e9);
    }
    judge(state, QStringLiteral("Recovery snapshot (window thread) vs toPlainText"), snapshots,
          floors, 1.5);
    const WorkSnapshotRead kept = readWorkSnapshot(*readFile(keeper->snapshotPath(),
                                                             readLimit::workSnapshot).bytes);
    if (kept.snapshot.fields.value(window.TxtLevels->objectName()) != fieldRawText(window.TxtLevels))
        spoil(state, QStringLiteral("the snapshot does not hold the levels text"));
}
BENCHMARK(recoverySnapshot)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// A key typed into the levels text with snapshots on (the scene's window, whose keeper runs)
// against the same in a window whose keeper never started.
void keystrokeWithSnapshots(benchmark::State &state)
{
    holdGeneratedLevels();
    scene->window.workKeeper()->start();
    KolabrixLevelMaker off;
    off.show();
    setFieldText(off.TxtLevels, scene->levelLines.join(newline()));
    for (KolabrixLevelMaker *window : {&scene->window, &off}) {
        window->TxtLevels->moveCursor(QTextCursor::End);
        window->TxtLevels->ensureCursorVisible();
    }
    QCoreApplication::processEvents();
    alternate(state, QStringLiteral("Key in the levels text, snapshots on vs off"), 1.1,
              [] { typeKey(scene->window.TxtLevels); }, [&off] { typeKey(off.TxtLevels); });
    if (off.workKeeper()->isStarted() || !scene->window.isWindowModified())
        spoil(state, QStringLiteral("the keepers did not run as meant"));
}
BENCHMARK(keystrokeWithSnapshots)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const char *const last = argc > 1 ? argv[argc - 1] : "";
    const bool importMemory = qstrcmp(last, importMemoryArgument) == 0;
    const bool bulkSetMemory = qstrcmp(last, bulkSetMemoryArgument) == 0;
    const bool memoryOnly = qstrcmp(last, memoryArgument) == 0 || importMemory || bulkSetMemory;
    if (memoryOnly) {
        // Big blocks come from the system and go back to it when freed, so the resident size
        // shows what is in use (glibc would otherwise keep freed blocks of up to 32 MB).
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    }
    QApplication app(argc, argv);
    // Recovery snapshots go to a folder of this run.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    if (importMemory || bulkSetMemory)
        return measureBallListMemory(importMemory);
    if (memoryOnly) {
        scene = std::make_unique<Scene>();
        const int status = measureLoadMemory();
        scene.reset();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    // The memory is measured in processes of their own, whose allocator keeps nothing back.
    loadMemory();
    ballListImportMemory();
    keepFreedMemory();
    scene = std::make_unique<Scene>();
    std::printf("scenario: %d level lines, %lld bytes\n", scenarioLines,
                static_cast<long long>(scene->fileSize));
    benchmark::RunSpecifiedBenchmarks();
    for (const Verdict &verdict : verdicts) {
        const char *const unit = verdict.memory ? "MB" : "ms";
        const QString outcome = verdict.wrong.isEmpty()
                                    ? QString::fromLatin1(limitVerdict(verdict.ratios, verdict.limit))
                                    : QStringLiteral("WRONG: ") + verdict.wrong;
        std::printf("%-55s %10.3f %s  floor %10.3f %s  %s %s\n", qPrintable(verdict.what),
                    verdict.measured / 1e6, unit, verdict.floor / 1e6, unit,
                    ratioText(verdict.ratios, verdict.limit).c_str(), qPrintable(outcome));
    }
    scene.reset();
    benchmark::Shutdown();
    return 0;
}
