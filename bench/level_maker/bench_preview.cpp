// Measures the level preview and editor: moving the cursor deep in a 100,000-line levels text
// against the same move near its top, drawing a level of 50 balls with their pictures loaded,
// a drag step and a release on such a level at the end of a 100,000-line text, and choosing a
// level in the list deep in the text against near its top. Each
// comparison alternates its two sides iteration by iteration, so machine noise hits both alike.
// Run offscreen:
//   QT_QPA_PLATFORM=offscreen bench_preview
#include "applet_page.h"
#include "ball_type_block.h"
#include "field_text.h"
#include "game_settings.h"
#include "level_fields.h"
#include "level_edits.h"
#include "level_index.h"
#include "level_lines.h"
#include "level_list_model.h"
#include "level_maker_window.h"
#include "newline.h"
#include "preview_window.h"
#include "scripted_prompter.h"
#include "text_file.h"
#include "text_line_change.h"
#include "ratios.h"
#include "timing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace kolabrix;
using namespace kolabrix::bench;
using namespace kolabrix::level_maker;

namespace {

constexpr int textLines = 100'000;
constexpr int ballsPerLevel = 3;
constexpr int nearLine = 1'000;
constexpr int drawnBalls = 50;
constexpr double drawLimitMs = 16;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A ball picture: a filled circle on a clear ground, as the game's GIFs are.
bool writeBall(const QString &path, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(220, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, side, side));
    painter.end();
    return image.save(path, "PNG");
}

// A game folder as the config editor and the ball type editor leave it: the page with its
// defaults (640 x 480, Scale 1.3), a background list with one picture, and a ball type file
// whose pictures exist for sizes 1 to 4.
struct GameFiles
{
    GameFiles()
    {
        using config::Setting;
        config::GameSettings settings;
        settings[Setting::TxtBackgroundFile] = QStringLiteral("backgrounds.kxbf");
        ok = writeBytes(path("Kolabrix.html"), config::composePage(settings))
             && writeBytes(path("backgrounds.kxbf"), "sky.png\r\n");
        QImage sky(640, 480, QImage::Format_RGB32);
        sky.fill(QColor(90, 150, 220));
        ok = ok && sky.save(path("sky.png"), "PNG") && QDir(dir.path()).mkdir("balls");
        balltypes::BallTypeValues type = balltypes::defaultBallTypeValues();
        type.simple[4] = QStringLiteral("balls/ball");
        type.simple[5] = QStringLiteral(".png");
        ok = ok
             && writeBytes(path("type.kxbt"),
                           toFileBytes(balltypes::ballTypeHeaderLine() + newline()
                                       + balltypes::ballTypeBlock(type) + newline()
                                       + balltypes::ballTypeEndLine() + newline()));
        for (int size = 1; size <= 4; ++size)
            ok = ok && writeBall(path(QStringLiteral("balls/ball-%1.png").arg(size)), 12 * size);
        if (!ok)
            std::fprintf(stderr, "could not write the game folder in %s\n",
                         qPrintable(dir.path()));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    bool ok = false;
};

QString levelNamed(const QString &name, bool ballDrop, bool dropInTheArea = false)
{
    QStringList fields;
    for (const FieldTexts &field : levelFields())
        fields.append(field.defaultText);
    fields[2] = name;
    fields[20] = QStringLiteral("0");
    if (dropInTheArea) {
        fields[9] = QStringLiteral("20");
        fields[10] = QStringLiteral("200");
    }
    return levelLine(fields, ballDrop);
}

// Ball `i`, over the top of the area now and then unless `inTheArea`.
QString ballAt(int i, bool inTheArea = false)
{
    return QStringLiteral("B %1,%2,%3,-10,%4,0")
        .arg(20 + (i * 37) % 600)
        .arg((inTheArea ? 0 : -60) + (i * 53) % 400)
        .arg(1 + i % 4)
        .arg(i % 2 == 0 ? 1 : -1);
}

// Levels of a few balls each, one level line every ballsPerLevel + 1 lines.
QString generatedText(int lines)
{
    QStringList text;
    text.reserve(lines);
    for (int i = 0; i < lines; ++i)
        text.append(i % (ballsPerLevel + 1) == 0
                        ? levelNamed(QStringLiteral("Level %1").arg(i), i % 8 == 0)
                        : ballAt(i));
    return text.join(newline());
}

// The level maker pointed at the game folder, with the preview shown beside it.
struct Scene
{
    Scene()
    {
        script.files.enqueue(files.path("bench.kxl"));
        window.CmdChooseFile->click();
        window.show();
        window.CmdPreview->click();
        preview = window.previewWindow();
        QCoreApplication::processEvents();
    }

    GameFiles files;
    ScriptedPrompter script;
    PrompterOverride installed{script};
    KolabrixLevelMaker window;
    FrmPreview *preview = nullptr;
};

std::unique_ptr<Scene> scene;

struct Verdict
{
    QString what;
    double measured;
    double floor; // 0: judged against an absolute limit in milliseconds
    Ratios ratios;
    double limit;
    QString wrong;
};
std::vector<Verdict> verdicts;

void spoil(benchmark::State &state, const QString &why)
{
    verdicts.back().wrong = why;
    state.SkipWithError(qPrintable(why));
}

// A cursor on line `line` and the name of the level the preview should then show.
struct Stop
{
    QTextCursor cursor;
    QString level;
};

Stop stopAt(int line)
{
    const QTextBlock block = scene->window.TxtLevels->document()->findBlockByNumber(line);
    const int levelLine = line - line % (ballsPerLevel + 1);
    return {QTextCursor(block), QStringLiteral("Level %1").arg(levelLine)};
}

void cursorMove(benchmark::State &state)
{
    setFieldText(scene->window.TxtLevels, generatedText(textLines));
    QCoreApplication::processEvents();
    // Two ball lines of neighbouring levels at each end, visited in turn, so every move shows
    // another level.
    const std::vector<Stop> far{stopAt(textLines - 7), stopAt(textLines - 2)};
    const std::vector<Stop> near{stopAt(nearLine + 1), stopAt(nearLine + 6)};
    QString wrong;
    // Moves the cursor, which the preview follows at the event loop's next pass; timed() runs it.
    const auto move = [](const Stop &stop) { scene->window.TxtLevels->setTextCursor(stop.cursor); };
    const auto check = [&wrong](const Stop &stop) {
        const QString shown = scene->preview->PicPreview->accessibleName();
        if (!shown.startsWith(QStringLiteral("Level ") + stop.level + u':'))
            wrong = QStringLiteral("the preview showed: ") + shown.left(40);
    };
    std::vector<qint64> farTimes;
    std::vector<qint64> nearTimes;
    size_t turn = 0;
    for (auto _ : state) {
        const Stop &farStop = far[turn % 2];
        const Stop &nearStop = near[turn % 2];
        farTimes.push_back(timed([&] { move(farStop); }));
        check(farStop);
        nearTimes.push_back(timed([&] { move(nearStop); }));
        check(nearStop);
        ++turn;
        state.SetIterationTime(double(farTimes.back()) / 1e9);
    }
    const double farMedian = median(farTimes);
    const double nearMedian = median(nearTimes);
    state.counters["line_1000_ms"] = nearMedian / 1e6;
    const Ratios ratios = alternationRatios(farTimes, nearTimes);
    state.counters["ratio"] = ratios.median;
    verdicts.push_back({QStringLiteral("Cursor move at line 100,000 vs line 1,000"), farMedian,
                        nearMedian, ratios, 1.3, QString()});
    if (!wrong.isEmpty())
        spoil(state, wrong);
}
BENCHMARK(cursorMove)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// One level of 50 balls with its pictures loaded, all in the area so that the picture is the
// whole 640 x 480 area at one to one, at the size it asks for (on a screen with room for it:
// the offscreen one is smaller than a desktop's).
void showCrowdedLevel()
{
    QStringList lines{levelNamed(QStringLiteral("Crowded"), true, true)};
    for (int i = 0; i < drawnBalls; ++i)
        lines.append(ballAt(i, true));
    setFieldText(scene->window.TxtLevels, lines.join(newline()));
    scene->window.TxtLevels->setTextCursor(QTextCursor(scene->window.TxtLevels->document()));
    QCoreApplication::processEvents();
    const PreviewPicture *picture = scene->preview->PicPreview;
    const QSize missing = (picture->sizeHint() - picture->size()).expandedTo(QSize(0, 0));
    scene->preview->resize(scene->preview->size() + missing);
    QCoreApplication::processEvents();
}

void judgeDraw(benchmark::State &state, const QString &what, const std::vector<qint64> &times)
{
    const double measured = median(times);
    state.counters["limit_ms"] = drawLimitMs;
    verdicts.push_back({what, measured, 0, {}, drawLimitMs, QString()});
    const LevelPreview &shown = scene->preview->PicPreview->preview();
    int pictures = 0;
    for (const PreviewBall &ball : shown.balls)
        pictures += ball.image.isEmpty() ? 0 : 1;
    if (shown.balls.size() != drawnBalls || pictures != drawnBalls
        || shown.backgroundImage.isEmpty() || shown.stripHeight != 0 || !shown.drop)
        spoil(state, QStringLiteral("%1 balls, %2 with pictures, background \"%3\"")
                         .arg(shown.balls.size())
                         .arg(pictures)
                         .arg(shown.backgroundImage));
}

void drawFiftyBalls(benchmark::State &state)
{
    showCrowdedLevel();
    PreviewPicture *picture = scene->preview->PicPreview;
    std::vector<qint64> times;
    for (auto _ : state) {
        // The picture is drawn in the view's viewport.
        times.push_back(timed([picture] { picture->viewport()->repaint(); }));
        state.SetIterationTime(double(times.back()) / 1e9);
    }
    state.counters["width"] = picture->width();
    state.counters["height"] = picture->height();
    state.counters["wanted_width"] = picture->sizeHint().width();
    state.counters["wanted_height"] = picture->sizeHint().height();
    judgeDraw(state, QStringLiteral("Painting a level of 50 balls"), times);
}
BENCHMARK(drawFiftyBalls)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// The whole redraw after an edit: the lines found, the model, the checker over the 51 lines,
// the texts under the picture and the painting.
void redrawFiftyBalls(benchmark::State &state)
{
    showCrowdedLevel();
    FrmPreview *preview = scene->preview;
    std::vector<qint64> times;
    for (auto _ : state) {
        times.push_back(timed([preview] {
            preview->refresh();
            preview->PicPreview->viewport()->repaint();
        }));
        state.SetIterationTime(double(times.back()) / 1e9);
    }
    judgeDraw(state, QStringLiteral("Redrawing a level of 50 balls (model, checks, paint)"),
              times);
}
BENCHMARK(redrawFiftyBalls)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// The crowded level of 50 balls after 100,000 lines of other levels, with the cursor on it.
int showCrowdedLevelDeep()
{
    QStringList lines{generatedText(textLines)};
    const int levelLine = textLines;
    lines.append(levelNamed(QStringLiteral("Crowded"), true, true));
    for (int i = 0; i < drawnBalls; ++i)
        lines.append(ballAt(i, true));
    setFieldText(scene->window.TxtLevels, lines.join(newline()));
    scene->window.TxtLevels->setTextCursor(
        QTextCursor(scene->window.TxtLevels->document()->findBlockByNumber(levelLine)));
    QCoreApplication::processEvents();
    return levelLine;
}

// The time `work` takes, without the events it posts.
qint64 timedAlone(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

// One step of a drag: the ball follows the mouse by a pixel, the status line shows its line as
// it would be, and the picture is painted again.
void dragStep(benchmark::State &state)
{
    const int levelLine = showCrowdedLevelDeep();
    PreviewPicture *picture = scene->preview->PicPreview;
    QWidget *viewport = picture->viewport();
    const int ballLine = levelLine + 1 + drawnBalls / 2;
    const std::optional<QPoint> centre = picture->ballCentre(ballLine);
    if (!centre) {
        spoil(state, QStringLiteral("no ball to drag"));
        return;
    }
    QMouseEvent press(QEvent::MouseButtonPress, *centre, viewport->mapToGlobal(*centre),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    std::vector<qint64> times;
    int step = 0;
    for (auto _ : state) {
        const QPoint to = *centre + QPoint(2 + step % 2, 0);
        ++step;
        times.push_back(timed([&] {
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
            viewport->repaint();
        }));
        state.SetIterationTime(double(times.back()) / 1e9);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, *centre, viewport->mapToGlobal(*centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    QCoreApplication::processEvents();
    const double measured = median(times);
    state.counters["limit_ms"] = drawLimitMs;
    verdicts.push_back({QStringLiteral("Drag step, 50 balls, 100,000 lines"), measured, 0, {},
                        drawLimitMs, QString()});
    if (!scene->preview->LblStatus->text().startsWith(QStringLiteral("Line ")))
        spoil(state, QStringLiteral("the status line showed: ") + scene->preview->LblStatus->text());
}
BENCHMARK(dragStep)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// The text change a release makes (the ball's line with its new x and y, through one edit
// block) against one QTextCursor replacement of that line.
void releaseChange(benchmark::State &state)
{
    const int levelLine = showCrowdedLevelDeep();
    QTextDocument *document = scene->window.TxtLevels->document();
    const int line = levelLine + 1 + drawnBalls / 2;
    std::vector<qint64> editorTimes;
    std::vector<qint64> cursorTimes;
    int turn = 0;
    QString wrong;
    for (auto _ : state) {
        const QString x = QString::number(100 + turn % 7);
        ++turn;
        editorTimes.push_back(timedAlone([&] {
            const QString text = document->findBlockByNumber(line).text();
            applyLineChanges(document,
                             {*fieldChange(line, text, {{ballXField, x}, {ballYField, x}})});
        }));
        QCoreApplication::processEvents();
        const QString expected = *lineWithFields(document->findBlockByNumber(line).text(),
                                                 {{ballXField, x}, {ballYField, x}});
        if (document->findBlockByNumber(line).text() != expected)
            wrong = QStringLiteral("the line is ") + document->findBlockByNumber(line).text();
        const QString replacement = ballAt(turn, true);
        cursorTimes.push_back(timedAlone([&] {
            const QTextBlock block = document->findBlockByNumber(line);
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(replacement);
        }));
        QCoreApplication::processEvents();
        state.SetIterationTime(double(editorTimes.back()) / 1e9);
    }
    const Ratios ratios = alternationRatios(editorTimes, cursorTimes);
    state.counters["ratio"] = ratios.median;
    verdicts.push_back({QStringLiteral("Release's text change vs one cursor replacement"),
                        median(editorTimes), median(cursorTimes), ratios, 1.3, QString()});
    if (!wrong.isEmpty())
        spoil(state, wrong);
}
BENCHMARK(releaseChange)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// Choosing a level in the list at line 100,000 against one at line 1,000: the cursor goes to
// its line and the editor shows it.
void levelChoice(benchmark::State &state)
{
    setFieldText(scene->window.TxtLevels, generatedText(textLines));
    QCoreApplication::processEvents();
    QListView *list = scene->preview->LstLevels;
    const LevelIndex &index = scene->preview->levelList()->levels();
    const int stride = ballsPerLevel + 1;
    const std::vector<int> far{(textLines - 2 * stride) / stride, (textLines - stride) / stride};
    const std::vector<int> near{nearLine / stride, nearLine / stride + 1};
    QString wrong;
    const auto choose = [&](int row) {
        list->setCurrentIndex(list->model()->index(row, 0));
    };
    const auto check = [&](int row) {
        if (scene->window.TxtLevels->textCursor().blockNumber() != index.levelLine(row))
            wrong = QStringLiteral("the cursor is on line %1")
                        .arg(scene->window.TxtLevels->textCursor().blockNumber());
    };
    std::vector<qint64> farTimes;
    std::vector<qint64> nearTimes;
    size_t turn = 0;
    for (auto _ : state) {
        const int farRow = far[turn % 2];
        const int nearRow = near[turn % 2];
        farTimes.push_back(timed([&] { choose(farRow); }));
        check(farRow);
        nearTimes.push_back(timed([&] { choose(nearRow); }));
        check(nearRow);
        ++turn;
        state.SetIterationTime(double(farTimes.back()) / 1e9);
    }
    const Ratios ratios = alternationRatios(farTimes, nearTimes);
    state.counters["ratio"] = ratios.median;
    verdicts.push_back({QStringLiteral("Level chosen at line 100,000 vs line 1,000"),
                        median(farTimes), median(nearTimes), ratios, 1.3, QString()});
    if (!wrong.isEmpty())
        spoil(state, wrong);
}
BENCHMARK(levelChoice)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    scene = std::make_unique<Scene>();
    if (!scene->files.ok)
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const Verdict &verdict : verdicts) {
        if (verdict.floor > 0) {
            const QString outcome =
                !verdict.wrong.isEmpty()
                    ? QStringLiteral("WRONG: ") + verdict.wrong
                    : QString::fromLatin1(limitVerdict(verdict.ratios, verdict.limit));
            std::printf("%-55s %10.3f ms  floor %10.3f ms  %s %s\n", qPrintable(verdict.what),
                        verdict.measured / 1e6, verdict.floor / 1e6,
                        ratioText(verdict.ratios, verdict.limit).c_str(), qPrintable(outcome));
        } else {
            const double ms = verdict.measured / 1e6;
            const QString outcome = !verdict.wrong.isEmpty()
                                        ? QStringLiteral("WRONG: ") + verdict.wrong
                                    : ms <= verdict.limit ? QStringLiteral("ok")
                                                          : QStringLiteral("OVER");
            std::printf("%-55s %10.3f ms  (limit %.2f ms) %s\n", qPrintable(verdict.what), ms,
                        verdict.limit, qPrintable(outcome));
        }
    }
    scene.reset();
    benchmark::Shutdown();
    return 0;
}
