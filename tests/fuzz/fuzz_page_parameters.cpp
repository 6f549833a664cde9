// The page's parameter reader over arbitrary text, and the page writer, reader and checker
// together:
// - every value the reader finds stands where it says: at its line and column the page holds
//   the value as written (its quotes included);
// - a setting value the checker finds no cut in, written into the page, is read back whole by
//   the game's reading; a value the reading leaves something of is one the checker flags.
#include "applet_page.h"
#include "fuzz_check.h"
#include "game_settings.h"
#include "page_parameters.h"
#include "page_rules.h"
#include "text_file.h"

#include <cstdint>

// `check` is the property check of fuzz_check.h; the checker's functions are named in full.
using namespace kolabrix::config;
using kolabrix::fileLines;
using kolabrix::fromFileBytes;
using kolabrix::toFileBytes;

namespace {

// The page's lines as the reader counts them: a line ends at CR LF, CR or LF.
QStringList pageLines(const QString &page)
{
    return fileLines(toFileBytes(page));
}

void checkPlaced(const QStringList &lines, const PageValue &value)
{
    check(value.line >= 1 && value.line <= lines.size());
    const QString &line = lines[value.line - 1];
    check(value.column >= 1 && value.column - 1 + value.length <= line.size());
    const QStringView written = QStringView(line).sliced(value.column - 1, value.length);
    if (value.quoted) {
        // The opening quote, and the value up to its closing quote or the end of the line.
        check(written.startsWith(u'"') || written.startsWith(u'\''));
        const bool closed = written.size() > 1 && written.back() == written.front();
        const QStringView inside = written.sliced(1, written.size() - 1 - (closed ? 1 : 0));
        check(closed ? inside == value.text : QStringView(value.text).startsWith(inside));
    } else {
        check(written == value.text);
    }
    check(value.column - 1 + value.length + value.leftOver.size() <= line.size());
}

bool isWholeLineValue(const QString &text)
{
    return !text.contains(u'\r') && !text.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QByteArray> input =
        asGuardedReadGives(data, size, kolabrix::readLimit::pageFile);
    if (!input)
        return 0;
    const QString page = fromFileBytes(*input);
    const AppletPage read = readAppletPage(page);
    check(read.hasApplet || (read.parameters.isEmpty() && !read.width && !read.height));
    const QStringList lines = pageLines(page);
    for (const std::optional<PageValue> &size : {read.width, read.height}) {
        if (size)
            checkPlaced(lines, *size);
    }
    for (const PageParameter &parameter : read.parameters) {
        check(parameter.line >= 1 && parameter.line <= lines.size());
        check(lines[parameter.line - 1].mid(parameter.column - 1, 6).compare(
                  QLatin1String("<param"), Qt::CaseInsensitive)
              == 0);
        if (parameter.value)
            checkPlaced(lines, *parameter.value);
    }
    check(!kolabrix::check::checkAppletPage(read).isEmpty()
          || read.parameters.size() >= appletParameters().size());

    // The input's bytes as setting texts, cut at each 0xFF, written into a page and read back.
    const QStringList texts = page.split(QChar(0xFF));
    GameSettings settings;
    QList<Setting> carried{Setting::TxtWidth, Setting::TxtHeight};
    for (const AppletParameter &parameter : appletParameters()) {
        if (parameter.setting && *parameter.setting != Setting::OptBack)
            carried.append(*parameter.setting);
    }
    for (qsizetype i = 0; i < carried.size(); ++i)
        settings[carried[i]] = texts.value(i);
    const AppletPage back = readAppletPage(fromFileBytes(composePage(settings)));
    bool allWhole = true;
    for (Setting setting : carried) {
        const QString &text = settings[setting];
        if (!isWholeLineValue(text)) {
            allWhole = false;
            continue;
        }
        bool cut = false;
        for (const kolabrix::check::Finding &finding : kolabrix::check::checkSettingValue(setting, text))
            cut = cut || finding.rule == QLatin1String("page-value-cut");
        allWhole = allWhole && !cut;
    }
    // With every value whole, the game reads back each one as it was typed.
    if (allWhole) {
        check(back.width && back.width->text == settings[Setting::TxtWidth]);
        check(back.width->leftOver.isEmpty());
        check(back.height && back.height->text == settings[Setting::TxtHeight]);
        for (const AppletParameter &parameter : appletParameters()) {
            const QList<const PageParameter *> found = back.parametersNamed(parameter.name);
            check(found.size() == 1 && found.first()->value);
            check(found.first()->value->leftOver.isEmpty());
            if (parameter.setting && *parameter.setting != Setting::OptBack)
                check(found.first()->value->text == settings[*parameter.setting]);
        }
    }
    return 0;
}
