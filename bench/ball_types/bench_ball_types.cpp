// Measures "Add" and "Save" of the ball type editor against their floors, alternating the
// variants round by round in one run so that machine noise hits both alike, and prints the ratio
// of the medians. Run offscreen: QT_QPA_PLATFORM=offscreen bench_ball_types
#include "add_type_window.h"
#include "ball_type_block.h"
#include "field_text.h"
#include "scripted_prompter.h"
#include "timing.h"
#include "type_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kolabrix;
using namespace kolabrix::bench;
using namespace kolabrix::balltypes;

namespace {

// Runs the variants in turn, `rounds` times, and gives each one's median in nanoseconds.
std::vector<double> alternate(int rounds, const std::vector<std::function<void()>> &variants)
{
    std::vector<std::vector<qint64>> samples(variants.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < variants.size(); ++i)
            samples[i].push_back(timed(variants[i]));
    }
    std::vector<double> medians;
    for (const auto &each : samples)
        medians.push_back(median(each));
    return medians;
}

// A body of `lines` lines made of default simple blocks.
QString bodyOfLines(int lines)
{
    const QString block = ballTypeBlock(defaultBallTypeValues());
    QStringList blocks;
    for (int i = 0; i < lines / 4; ++i)
        blocks.append(block);
    return blocks.join(QStringLiteral("\r\n"));
}

struct Editor
{
    explicit Editor(int lines)
    {
        window.show();
        setFieldText(window.TxtBody, bodyOfLines(lines));
        window.CmdAdd->click();
        add = window.addTypeWindow();
        block = ballTypeBlock(add->values());
        QCoreApplication::processEvents();
    }

    FrmType window;
    FrmAddType *add = nullptr;
    QString block;
};

void report(const char *what, double measured, double floor, double limit)
{
    const double ratio = measured / floor;
    std::printf("%-52s %10.1f us  floor %10.1f us  ratio %5.2f  (limit %.2f) %s\n", what,
                measured / 1000, floor / 1000, ratio, limit, ratio <= limit ? "ok" : "OVER");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ScriptedPrompter script;
    PrompterOverride installed(script);

    Editor big(100000);
    Editor small(1000);
    const auto add = alternate(300, {
        [&] { big.add->CmdAdd->click(); },
        [&] { big.window.TxtBody->appendPlainText(big.block); },
        [&] { small.add->CmdAdd->click(); },
    });
    report("Add on 100,000 lines vs appendPlainText", add[0], add[1], 2.0);
    report("Add on 100,000 lines vs Add on 1,000 lines", add[0], add[2], 1.3);

    QTemporaryDir dir;
    const QString savedPath = dir.filePath(QStringLiteral("saved.kxbt"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.kxbt"));
    const FileFrame frame = ballTypeFileFrame();
    const QByteArray bytes = fieldBytes(big.window.TxtBody, frame.before, frame.after);
    const auto save = alternate(15, {
        [&] {
            // The command itself, without the button's pressed and released repaints, which
            // the floor does not have either.
            script.files.enqueue(savedPath);
            Q_EMIT big.window.CmdSave->clicked();
        },
        [&] {
            QSaveFile file(floorPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                std::fprintf(stderr, "floor write failed\n");
        },
    });
    std::printf("body: %d lines, %lld bytes; %lld boxes shown\n",
                big.window.TxtBody->document()->blockCount(), static_cast<long long>(bytes.size()),
                static_cast<long long>(script.messages().size()));
    report("Save of the 100,000-line body vs QSaveFile", save[0], save[1], 1.5);

    QByteArray encoded;
    const auto parts = alternate(15, {
        [&] { encoded = fieldBytes(big.window.TxtBody, frame.before, frame.after); },
    });
    std::printf("of which: composing the file bytes %.1f us\n", parts[0] / 1000);
    return 0;
}
