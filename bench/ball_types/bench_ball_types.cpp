// Measures "Add", "Save" and "Open" of the ball type editor against their floors, alternating the
// variants round by round in one run so that machine noise hits both alike, and prints the ratio
// of the medians. Run offscreen: QT_QPA_PLATFORM=offscreen bench_ball_types
#include "add_type_window.h"
#include "ball_type_block.h"
#include "field_text.h"
#include "freed_memory.h"
#include "guarded_read.h"
#include "ratios.h"
#include "scripted_prompter.h"
#include "text_file.h"
#include "timing.h"
#include "type_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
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

// Runs the variants in turn, `rounds` times, and gives each one's times in nanoseconds.
std::vector<std::vector<qint64>> alternate(int rounds,
                                           const std::vector<std::function<void()>> &variants)
{
    std::vector<std::vector<qint64>> samples(variants.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < variants.size(); ++i)
            samples[i].push_back(timed(variants[i]));
    }
    return samples;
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

void typeCharacter(FrmType &window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(window.TxtBody, &press);
}

void report(const char *what, const std::vector<qint64> &command, const std::vector<qint64> &floor,
            double limit)
{
    const Ratios ratios = alternationRatios(command, floor);
    std::printf("%-52s %10.1f us  floor %10.1f us  %s %s\n", what, median(command) / 1000,
                median(floor) / 1000, ratioText(ratios, limit).c_str(), limitVerdict(ratios, limit));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    keepFreedMemory();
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
    std::printf("of which: composing the file bytes %.1f us\n", median(parts[0]) / 1000);

    // Open of the file just saved, against reading it and setting its text in one bulk set.
    const auto open = alternate(15, {
        [&] {
            const FileRead read = readTextFile(savedPath, readLimit::ballTypeFile);
            setFieldText(big.window.TxtBody, fromFileBytes(*read.bytes));
            // A document filled here counts as edited; Open would ask before replacing it.
            big.window.TxtBody->document()->setModified(false);
        },
        [&] {
            script.files.enqueue(savedPath);
            Q_EMIT big.window.CmdOpen->clicked();
        },
    });
    std::printf("opened: %d lines, %lld boxes shown\n", big.window.TxtBody->document()->blockCount(),
                static_cast<long long>(script.messages().size()));
    report("Open of the 100,000-line body vs read + bulk set", open[1], open[0], 1.3);

    // The marker follows the document's own modification state: a keystroke that turns it on,
    // and the undo that turns it off, against the same window with the marker cut off. Qt's own
    // undo grows with the document; the marker adds nothing to it.
    for (const auto &[lines, size] : {std::pair{100000, "100,000"}, std::pair{1000, "1,000"}}) {
        Editor marked(lines);
        Editor unmarked(lines);
        QObject::disconnect(unmarked.window.TxtBody, &QPlainTextEdit::modificationChanged,
                            &unmarked.window, &QWidget::setWindowModified);
        int markerFaults = 0;
        for (Editor *editor : {&marked, &unmarked}) {
            editor->window.TxtBody->moveCursor(QTextCursor::End);
            editor->window.TxtBody->document()->setModified(false);
        }
        const auto marker = alternate(200, {
            [&] {
                typeCharacter(marked.window);
                markerFaults += !marked.window.isWindowModified();
            },
            [&] {
                marked.window.TxtBody->undo();
                markerFaults += marked.window.isWindowModified();
            },
            [&] { typeCharacter(unmarked.window); },
            [&] { unmarked.window.TxtBody->undo(); },
        });
        report(("Keystroke turning the marker on, " + QByteArray(size) + " lines").constData(),
               marker[0], marker[2], 1.3);
        report(("Undo turning the marker off, " + QByteArray(size) + " lines").constData(),
               marker[1], marker[3], 1.3);
        if (markerFaults > 0)
            std::printf("the marker missed %d changes\n", markerFaults);
    }
    return 0;
}
