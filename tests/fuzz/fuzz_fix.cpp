// The fixes over arbitrary text, through applyFix, the function every fix goes through: a fix
// lies inside its line, changes it, and the fixed line no longer has the finding it fixed and no
// error that was not there before outside the text the fix wrote.
#include "fixes.h"
#include "fuzz_check.h"
#include "page_rules.h"
#include "scenario_rules.h"
#include "text_file.h"

#include <cstdint>
#include <functional>

using namespace kolabrix::check;

namespace {

// The rules over one line of text, each as a window or the checker runs it on that line.
using LineRule = std::function<QList<Finding>(const QString &line)>;

bool sameError(const Finding &a, const Finding &b)
{
    return a.rule == b.rule && a.message == b.message;
}

void checkFixes(const QString &line, const LineRule &rule)
{
    const QList<Finding> before = rule(line);
    for (const Finding &found : before) {
        if (!found.fix)
            continue;
        const Fix &fix = *found.fix;
        check(fitsLine(fix, line.size()));
        check(!fix.replacement.contains(u'\r') && !fix.replacement.contains(u'\n'));
        check(!fix.title.isEmpty());
        const QString fixed = applyFix(line, fix);
        check(fixed != line);
        // What the fix wrote spans these columns of the fixed line.
        const int start = fix.column;
        const int end = fix.column + int(fix.replacement.size());
        for (const Finding &after : rule(fixed)) {
            const bool inFix = after.column < end && after.column + std::max(after.length, 1) > start;
            check(!(inFix && after.rule == found.rule));
            if (after.severity != Severity::Error || inFix)
                continue;
            bool wasThere = false;
            for (const Finding &earlier : before)
                wasThere = wasThere || sameError(earlier, after);
            check(wasThere);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QByteArray> input =
        asGuardedReadGives(data, size, kolabrix::readLimit::listFile);
    if (!input)
        return 0;
    const QStringList lines = kolabrix::fileLines(*input);
    const ScenarioContext context{4, 3, 5};
    const QList<LineRule> rules{
        [&](const QString &line) { return checkScenarioLine(line, 1, context, true); },
        [](const QString &line) { return checkStartingLives(line, 1); },
        [](const QString &line) { return checkBonusLives(line, 1); },
        [](const QString &line) { return checkPageValue(QStringLiteral("Scale"), line, false); },
        [](const QString &line) { return checkPageValue(QStringLiteral("width"), line, false); },
        [](const QString &line) {
            return checkPageValue(QStringLiteral("BallFrameRate"), line, true);
        },
    };
    for (const QString &line : lines) {
        for (const LineRule &rule : rules)
            checkFixes(line, rule);
    }
    return 0;
}
