/*
 * Checks an applet page, or one value meant for it, against the way the game reads it. A whole
 * page goes through checkAppletPage, which takes the parsed page, reports missing, repeated and
 * unknown names, and hands the values it finds to checkReadValue. A single text goes through
 * checkSettingValue or checkPageValue, which first ask where the page would cut it off. Both paths
 * then look up the value's kind by its name and share the kind test, its message and its fix. The
 * rules keep no state between calls: findings are returned, or appended to the caller's list, with
 * the file name left empty.
 */
#include "page_rules.h"

#include "fixes.h"
#include "java_values.h"

namespace kolabrix::check {

using config::Setting;
namespace syntax = config::pageSyntax;

namespace {

// The rule names that findings carry. ruleCut serves several cases: text left over after a value,
// quotes not closed on their line, a quote inside a bare value, and an empty width.
const QString ruleNoApplet = QStringLiteral("page-no-applet");
const QString ruleSizeMissing = QStringLiteral("page-size-missing");
const QString ruleMissing = QStringLiteral("page-parameter-missing");
const QString ruleTwice = QStringLiteral("page-parameter-twice");
const QString ruleValueMissing = QStringLiteral("page-value-missing");
const QString ruleCut = QStringLiteral("page-value-cut");
const QString ruleKind = QStringLiteral("page-value-kind");
const QString ruleUnknown = QStringLiteral("page-parameter-unknown");

// How many letters must be put in, taken out or changed to make `a` into `b`, whatever their
// case, counted up to `most` + 1.
int editDistance(QStringView a, QStringView b, int most)
{
    // The lengths alone already need that many letters put in or taken out. For 3 and 6 letters
    // with `most` 2, the answer is 3 without building the table.
    if (std::abs(a.size() - b.size()) > most)
        return most + 1;
    // Two rows of the distance table are enough. While row i is filled, previous[j] is the
    // distance from the first i - 1 letters of `a` to the first j letters of `b`.
    QList<int> previous(b.size() + 1);
    QList<int> current(b.size() + 1);
    // Row zero: making j letters out of nothing takes j insertions. When `a` is empty, this row is
    // the result.
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const bool same = a[i - 1].toCaseFolded() == b[j - 1].toCaseFolded();
            // The cheapest of three ways: take out a's letter, put in b's letter, or keep or
            // change the letter on both sides. "factr" against "FACTOR" gives 1, for the one
            // letter put in.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (same ? 0 : 1)});
        }
        // The finished row becomes `previous`, which is why the result is read from there after
        // the loop. The old row left in `current` is overwritten from index 0 on.
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], most + 1);
}

// A parameter name a typo away from the known ones: a warning at the name, with the fix when
// one known name alone is within two letters of it.
std::optional<Finding> unknownParameter(const config::PageParameter &parameter)
{
    // A parameter with no name, or an empty one, gives no warning here: there is no text to
    // compare or to point at.
    if (!parameter.nameValue || parameter.name.isEmpty()
        || std::any_of(config::appletParameters().cbegin(), config::appletParameters().cend(),
                       [&](const config::AppletParameter &known) {
                           // A name that differs from a known one only in letter case counts as
                           // known.
                           return known.name.compare(parameter.name, Qt::CaseInsensitive) == 0;
                       }))
        return std::nullopt;
    constexpr int typo = 2;
    QStringList near;
    for (const config::AppletParameter &known : config::appletParameters()) {
        // Whatever is further away comes back as 3, so the comparison holds for long names as
        // well.
        if (editDistance(parameter.name, known.name, typo) <= typo)
            near.append(known.name);
    }
    const config::PageValue &name = *parameter.nameValue;
    Finding found{QString(), name.line, name.column, name.length, Severity::Warning, ruleUnknown,
                  QStringLiteral("the game reads no parameter ") + quoted(parameter.name), {}};
    // A name whose quotes run past its line is no name a fix on one line can replace.
    if (near.size() == 1 && !parameter.name.contains(u'\r') && !parameter.name.contains(u'\n')) {
        // The column of a quoted name is that of its opening quote, so the fix starts one further
        // on and replaces the letters alone. Two or more near names leave the choice open, and the
        // warning then goes out without a fix.
        found.fix = replacement(parameter.name, name.line, name.column + (name.quoted ? 1 : 0),
                                near.first());
        found.message += QStringLiteral(": write ") + near.first();
    }
    return found;
}

// How the game reads each value.
enum class ValueKind { Text, Whole, Number, Flag };

ValueKind kindOf(Setting setting)
{
    // A setting not listed here is Text, which kindProblem accepts whatever it holds. A new
    // numeric setting therefore goes unchecked until it gets a case.
    switch (setting) {
    case Setting::TxtWidth:
    case Setting::TxtHeight:
    case Setting::TxtBackColour:
    case Setting::TxtHarpHeadLength:
    case Setting::TxtBallFrameRate:
    case Setting::TxtBallStepRate:
    case Setting::TxtCharacterFrameRate:
    case Setting::TxtCharacterStepRate:
    case Setting::TxtWeaponStepRate:
    case Setting::TxtWeaponFrameRate:
    case Setting::TxtFrozenHarpoonHeadLength:
    case Setting::TxtHarpoonFrozenTime:
    case Setting::TxtAbsoluteMaxWeapons:
        return ValueKind::Whole;
    case Setting::TxtFactor:
        return ValueKind::Number;
    case Setting::OptBack:
        return ValueKind::Flag;
    default:
        return ValueKind::Text;
    }
}

// The setting a parameter or size attribute carries, looked up whatever its letter case.
std::optional<Setting> settingNamed(const QString &name)
{
    // The two sizes are attributes of the applet tag, so they are matched by their attribute names
    // before the parameter list is searched.
    if (name.compare(syntax::widthAttribute, Qt::CaseInsensitive) == 0)
        return Setting::TxtWidth;
    if (name.compare(syntax::heightAttribute, Qt::CaseInsensitive) == 0)
        return Setting::TxtHeight;
    for (const config::AppletParameter &parameter : config::appletParameters()) {
        if (parameter.name.compare(name, Qt::CaseInsensitive) == 0)
            return parameter.setting;
    }
    return std::nullopt;
}

ValueKind kindNamed(const QString &name)
{
    const std::optional<Setting> setting = settingNamed(name);
    // An unknown name is treated as Text and so never gives a kind error.
    return setting ? kindOf(*setting) : ValueKind::Text;
}

// Returns nothing when the text fits its kind, else the words that follow the value in the
// message.
std::optional<QString> kindProblem(ValueKind kind, QStringView text)
{
    switch (kind) {
    case ValueKind::Text:
        return std::nullopt;
    case ValueKind::Whole:
        if (javaWhole(text, JavaWhole::Int))
            return std::nullopt;
        return wholeNumberProblem(text, JavaWhole::Int);
    case ValueKind::Number:
        if (isJavaDouble(text))
            return std::nullopt;
        return QStringLiteral("not a number");
    case ValueKind::Flag:
        // The flag must match one of the two spellings exactly: another letter case or a blank
        // beside it is an error.
        if (text == config::scaleBackgroundFlag(true) || text == config::scaleBackgroundFlag(false))
            return std::nullopt;
        return QStringLiteral("not %1 (stretch the background) or %2 (do not)")
            .arg(config::scaleBackgroundFlag(true), config::scaleBackgroundFlag(false));
    }
    return std::nullopt;
}

// The fix of a value that is not of its kind, where the value meant is plain, and what the
// message then says to do.
std::optional<Fix> kindFix(ValueKind kind, QStringView text, int line, int column)
{
    // Text and Flag have no fix: a wrong flag does not tell which of the two values was meant.
    if (kind == ValueKind::Whole)
        return wholeNumberFix(text, JavaWhole::Int, line, column);
    if (kind == ValueKind::Number)
        return decimalCommaFix(text, line, column);
    return std::nullopt;
}

// Called only when kindFix gave a fix. That leaves Number and Whole, so whatever is not Number is
// worded as a whole number.
QString kindHint(ValueKind kind, QStringView text, const Fix &fix)
{
    if (kind == ValueKind::Number)
        return QStringLiteral("use a decimal point: ") + fix.replacement;
    return wholeNumberHint(text, fix);
}

// Builds an error without a fix; callers that have one set it on the result afterwards.
Finding finding(int line, int column, qsizetype length, const QString &rule, QString message)
{
    return {QString(), line, column, int(length), Severity::Error, rule, std::move(message), {}};
}

bool isBlank(QChar c)
{
    // Just these five characters count as blanks. Others, such as a no-break space, do not end a
    // bare value here.
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\r' || c == u'\n';
}

// Where the page would end a value early, if anywhere: a quoted value at its first double
// quote; a bare one at a blank or ">", or at once when it starts with a quote.
std::optional<qsizetype> cutAt(QStringView value, bool quoted)
{
    if (quoted) {
        // Blanks and ">" do no harm between quotes. For a"b the cut is at 1, and for a b > c there
        // is none.
        const qsizetype quote = value.indexOf(u'"');
        return quote < 0 ? std::nullopt : std::optional<qsizetype>(quote);
    }
    // A single quote counts only as the first character of a bare value; further in, as in it's,
    // it cuts nothing.
    if (value.startsWith(u'\''))
        return 0;
    // The index is also the number of characters the game keeps: 2 for a bare "12 px". A double
    // quote at the start gives 0, and an empty value gives no cut.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (isBlank(value[i]) || value[i] == u'>' || value[i] == u'"')
            return i;
    }
    return std::nullopt;
}

// `at` must be an index inside `value`, as cutAt returns it. The character there picks the reason
// given: for "12 px" cut at 2, the message says that only "12" is read and that the blank ends the
// value.
QString cutMessage(const QString &name, QStringView value, qsizetype at)
{
    const QChar c = value[at];
    const QString what = c == u'>'                ? QStringLiteral("the \">\" ends the tag")
                         : c == u'"' || c == u'\'' ? QStringLiteral("the quote breaks the tag")
                                                   : QStringLiteral("the blank ends the value");
    return QStringLiteral("the game reads only ") + quoted(value.first(at))
           + QStringLiteral(" of ") + quoted(value) + QStringLiteral(" as ") + name
           + QStringLiteral(": ") + what;
}

// A value not of its kind: over `length` characters from `column`, the text itself from
// `textColumn`.
Finding kindFinding(const QString &name, QStringView text, const QString &problem, int line,
                    int column, qsizetype length, int textColumn)
{
    const ValueKind kind = kindNamed(name);
    // The finding and the fix may start at different columns. With a quoted value at column 20,
    // the finding marks it from the quote at 20, while the fix replaces the text from 21. When
    // there is a fix, its hint takes the place of `problem` in the message.
    const std::optional<Fix> fix = kindFix(kind, text, line, textColumn);
    Finding found = finding(line, column, length, ruleKind,
                            name + QStringLiteral(" is ") + quoted(text) + QStringLiteral(": ")
                                + (fix ? kindHint(kind, text, *fix) : problem));
    found.fix = fix;
    return found;
}

// A value written between two pairs of double quotes (""1.3""), which the game reads as empty:
// the value between one pair.
std::optional<Fix> doubledQuotesFix(const config::PageValue &value)
{
    const QString doubled = QStringLiteral("\"\"");
    // In ""1.3"" the first pair is read as an empty quoted value of length 2, quotes included, and
    // 1.3"" is left over. All these conditions together pick out that shape.
    if (!value.quoted || !value.text.isEmpty() || value.length != doubled.size()
        || !value.leftOver.endsWith(doubled))
        return std::nullopt;
    const QString inner = value.leftOver.chopped(doubled.size());
    // What stands between the pairs must be one unbroken run. With a blank, a quote or ">" in it,
    // or with nothing there, no single value can be put between one pair.
    if (inner.isEmpty() || inner.contains(u'"') || inner.contains(u'>')
        || std::any_of(inner.cbegin(), inner.cend(), isBlank))
        return std::nullopt;
    // The replaced text starts at the value's opening quote and takes in the left-over part, so
    // ""1.3"" becomes "1.3" in one step.
    return replacement(doubled + value.leftOver, value.line, value.column,
                       u'"' + inner + u'"');
}

// The rules over a value as the game read it from the page.
void checkReadValue(const QString &name, const config::PageValue &value, QList<Finding> &findings)
{
    // This must come before the test for left-over text, which also matches such a value and would
    // report it without the fix. Each case returns after its finding, so a value cut short is not
    // also reported for its kind.
    if (const std::optional<Fix> fix = doubledQuotesFix(value)) {
        Finding found = finding(value.line, value.column, value.length + value.leftOver.size(),
                                ruleCut,
                                QStringLiteral("the game reads only ") + quoted(value.text)
                                    + QStringLiteral(" as ") + name
                                    + QStringLiteral(": remove the quotes around the value"));
        found.fix = fix;
        findings.append(found);
        return;
    }
    // Blanks alone after a value are no error. Text after a closing quote is named apart from the
    // value, while for a bare value the two are joined again to show what was written.
    if (!value.leftOver.trimmed().isEmpty()) {
        const QString message =
            value.quoted ? QStringLiteral("the game reads only ") + quoted(value.text)
                               + QStringLiteral(" as ") + name + QStringLiteral("; ")
                               + quoted(value.leftOver.trimmed()) + QStringLiteral(" is left out")
                         : QStringLiteral("the game reads only ") + quoted(value.text)
                               + QStringLiteral(" of ") + quoted(value.text + value.leftOver)
                               + QStringLiteral(" as ") + name;
        findings.append(finding(value.line, value.column, value.length + value.leftOver.size(),
                                ruleCut, message));
        return;
    }
    if (value.text.contains(u'\r') || value.text.contains(u'\n')) {
        findings.append(finding(value.line, value.column, value.length, ruleCut,
                                QStringLiteral("the quotes of ") + name
                                    + QStringLiteral(" are not closed on their line: the value "
                                                     "takes in the lines after it")));
        return;
    }
    // A bare value is tested for a double quote even when nothing is left over after it.
    if (!value.quoted && value.text.contains(u'"')) {
        findings.append(finding(value.line, value.column, value.length, ruleCut,
                                QStringLiteral("the value ") + quoted(value.text)
                                    + QStringLiteral(" of ") + name
                                    + QStringLiteral(" holds a quote, which breaks the tag")));
        return;
    }
    // Reached only by a value that none of the cases above reported. A quoted text starts one
    // column after the value, past its opening quote.
    if (const std::optional<QString> problem = kindProblem(kindNamed(name), value.text))
        findings.append(kindFinding(name, value.text, *problem, value.line, value.column,
                                    value.length, value.quoted ? value.column + 1 : value.column));
}

} // namespace

QList<Finding> checkPageValue(const QString &name, QStringView value, bool isQuoted)
{
    if (const std::optional<qsizetype> at = cutAt(value, isQuoted))
        return {finding(1, 1, value.size(), ruleCut, cutMessage(name, value, *at))};
    if (const std::optional<QString> problem = kindProblem(kindNamed(name), value))
        return {kindFinding(name, value, *problem, 1, 1, value.size(), 1)};
    return {};
}

QList<Finding> checkSettingValue(Setting setting, QStringView value)
{
    // The width stands before the height in the applet tag: with no value of its own, the
    // game takes the height's attribute for it.
    if (setting == Setting::TxtWidth && value.isEmpty())
        return {finding(1, 1, 0, ruleCut,
                        QStringLiteral("with no width, the game takes \"")
                            + syntax::heightAttribute
                            + QStringLiteral("=...\" for the width and finds no height"))};
    if (setting == Setting::TxtWidth)
        return checkPageValue(syntax::widthAttribute, value, false);
    // Both sizes are judged as bare values, so a blank, ">" or a quote in them is a cut. An empty
    // height has no case of its own and goes on to the whole number test.
    if (setting == Setting::TxtHeight)
        return checkPageValue(syntax::heightAttribute, value, false);
    // Whether a parameter's value is judged as quoted comes from the parameter list. A setting
    // that is neither a size nor a parameter gives no findings.
    if (const config::AppletParameter *parameter = config::appletParameterOf(setting))
        return checkPageValue(parameter->name, value, parameter->quoted);
    return {};
}

// Findings come in the order of the checks, not of the page's lines: sizes, unknown names, then
// the known parameters in the order of their list.
QList<Finding> checkAppletPage(const config::AppletPage &page)
{
    QList<Finding> findings;
    // Without the tag there are no sizes or parameters to judge, so this one error stands in for a
    // row of missing ones.
    if (!page.hasApplet) {
        findings.append(finding(1, 1, 0, ruleNoApplet,
                                QStringLiteral("the page has no applet tag: the game does not "
                                               "start")));
        return findings;
    }
    const qsizetype appletTagLength = syntax::appletTag.size() + 1;
    const auto checkSize = [&](QLatin1String name, const std::optional<config::PageValue> &value) {
        if (value)
            checkReadValue(name, *value, findings);
        else
            findings.append(finding(page.appletLine, page.appletColumn, appletTagLength,
                                    ruleSizeMissing,
                                    QStringLiteral("the applet tag has no ") + name));
    };
    checkSize(syntax::widthAttribute, page.width);
    checkSize(syntax::heightAttribute, page.height);

    // Unknown names need a pass of their own, because the loop after this one asks only for the
    // names the game knows.
    for (const config::PageParameter &parameter : page.parameters) {
        if (std::optional<Finding> unknown = unknownParameter(parameter))
            findings.append(std::move(*unknown));
    }
    // A misspelt parameter can show up twice: as an unknown name above and, if the right name is
    // nowhere on the page, as missing here.
    for (const config::AppletParameter &expected : config::appletParameters()) {
        const QList<const config::PageParameter *> found = page.parametersNamed(expected.name);
        if (found.isEmpty()) {
            findings.append(finding(page.appletLine, page.appletColumn, appletTagLength,
                                    ruleMissing,
                                    QStringLiteral("parameter ") + expected.name
                                        + QStringLiteral(" is missing")));
            continue;
        }
        // Each copy's value is checked, not just the first. A parameter given three times gets two
        // errors for the repeats, both naming the line of the first.
        for (qsizetype i = 0; i < found.size(); ++i) {
            const config::PageParameter &parameter = *found[i];
            if (i > 0)
                findings.append(finding(parameter.line, parameter.column,
                                        syntax::parameterTag.size() + 1, ruleTwice,
                                        QStringLiteral("parameter ") + expected.name
                                            + QStringLiteral(" is given twice (first on line %1)")
                                                  .arg(found.first()->line)));
            if (parameter.value)
                checkReadValue(expected.name, *parameter.value, findings);
            else
                findings.append(finding(parameter.line, parameter.column,
                                        syntax::parameterTag.size() + 1, ruleValueMissing,
                                        QStringLiteral("parameter ") + expected.name
                                            + QStringLiteral(" has no value")));
        }
    }
    return findings;
}

} // namespace kolabrix::check
