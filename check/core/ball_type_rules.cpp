#include "ball_type_rules.h"

#include "ball_type_block.h"
#include "finding_cap.h"
#include "fixes.h"
#include "java_values.h"
#include "list_rules.h"
#include "newline.h"
#include "text_file.h"

#include <QFileInfo>

#include <array>
#include <limits>

namespace kolabrix::check {

namespace bt = kolabrix::balltypes;

namespace {

// The rule names the findings carry. The last one lacks the types- prefix the others have.
const QString ruleHeader = QStringLiteral("types-header");
const QString ruleEnd = QStringLiteral("types-end");
const QString ruleStray = QStringLiteral("types-stray");
const QString ruleEmptyLine = QStringLiteral("types-empty-line");
const QString ruleAfterEnd = QStringLiteral("types-after-end");
const QString ruleBlockLines = QStringLiteral("types-block-lines");
const QString ruleSizesLine = QStringLiteral("types-sizes-line");
const QString ruleSize = QStringLiteral("types-size");
const QString ruleSizes = QStringLiteral("types-sizes");
const QString ruleFactor = QStringLiteral("types-factor");
const QString ruleValues = QStringLiteral("types-values");
const QString ruleValuesCount = QStringLiteral("types-values-count");
const QString ruleChildren = QStringLiteral("types-children");
const QString ruleChildNumber = QStringLiteral("types-child-number");
const QString ruleChildType = QStringLiteral("types-child-type");
const QString ruleChildrenCount = QStringLiteral("types-children-count");
const QString ruleDirectionFlag = QStringLiteral("types-direction-flag");
const QString ruleImage = QStringLiteral("types-image-missing");
const QString ruleNoImage = QStringLiteral("types-image-none");
const QString ruleImageCase = QStringLiteral("file-missing");

// The lines of a block after its tag, by their place in block.lines.
constexpr int pointsLine = 0;
constexpr int bounceLine = 1;
constexpr int sizesLine = 2;
// The places from here on are looked at in extended blocks alone; a simple block ends with its
// sizes line.
constexpr int childTypesLine = 3;
constexpr int childCountLine = 4;
constexpr int xOffsetsLine = 5;
constexpr int yOffsetsLine = 6;
constexpr int horizontalLine = 7;
constexpr int verticalLine = 8;

// The items of the sizes line: smallest and largest size, image prefix and suffix, factor.
constexpr int sizeItems = 5;
// These index the result of itemsOf(), so the list must be known to have five items, or be read
// with value(), before they are used.
constexpr int smallestItem = 0;
constexpr int largestItem = 1;
constexpr int prefixItem = 2;
constexpr int suffixItem = 3;
constexpr int factorItem = 4;

// The game looks for an image per size; a range wider than this is a typo, not a set of images.
constexpr qint64 imagesLookedFor = 100;

// A piece of a line and the column it starts at, counted from 1. The text is a view, so the line
// it was cut from has to outlive the item.
struct Item
{
    QStringView text;
    qsizetype column = 0;
};

// Splits without trimming and keeps empty pieces: "3,,5" gives "3" at column 1, an empty item at
// column 3 and "5" at column 4. An empty line gives one empty item, so the result has at least one
// item and callers may take first() and last() unasked.
QList<Item> itemsOf(QStringView line, QChar separator = u',', qsizetype firstColumn = 1)
{
    QList<Item> items;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = line.indexOf(separator, start);
        const qsizetype end = at < 0 ? line.size() : at;
        items.append({line.sliced(start, end - start), firstColumn + start});
        if (at < 0)
            return items;
        start = at + 1;
    }
}

// The whole line has to match: a tag with a blank before or after it is an ordinary line.
bool isTag(QStringView line)
{
    return line == bt::blockTag(false) || line == bt::blockTag(true);
}

QString kindName(bool extended)
{
    return extended ? QStringLiteral("an extended") : QStringLiteral("a simple");
}

// Checks the rules of one block, collecting findings with the block's line numbers.
class BlockCheck
{
public:
    BlockCheck(const bt::BallTypeBlockText &block, const BallTypeContext &context)
        : m_block(block), m_context(context)
    {
    }

    // Meant for one call per object, since the findings and sizes gather in members. The findings
    // come in the order of the checks, not of the lines: those on the sizes line precede those on
    // the points line above it.
    QList<Finding> run()
    {
        checkLineCount();
        checkSizes();
        checkValues(pointsLine, QStringLiteral("points values"));
        checkValues(bounceLine, QStringLiteral("bounce values"));
        if (m_block.extended)
            checkChildren();
        checkImages();
        return m_findings;
    }

private:
    // A block may be cut short, so each check asks this before it indexes m_block.lines.
    bool has(int line) const { return line < m_block.lines.size(); }
    int lineNumber(int line) const { return m_block.firstLine + 1 + line; }

    // Here `line` is a line number of the text, while addOnItem and addOnLine take a place in the
    // block and convert it. A caller with a fix sets it on m_findings.last() right afterwards, so
    // no other finding may be added in between.
    void add(int line, qsizetype column, qsizetype length, Severity severity, const QString &rule,
             QString message)
    {
        m_findings.append({QString(), line, int(column), int(length), severity, rule,
                           std::move(message), {}});
    }
    void addOnItem(int line, const Item &item, Severity severity, const QString &rule,
                   const QString &message)
    {
        add(lineNumber(line), item.column, item.text.size(), severity, rule, message);
    }
    // Marks the line from its first column to its end. The line must exist: its length is read
    // without a check.
    void addOnLine(int line, Severity severity, const QString &rule, const QString &message)
    {
        add(lineNumber(line), 1, m_block.lines[line].size(), severity, rule, message);
    }

    void checkLineCount()
    {
        // The expected count includes the tag, which m_block.lines leaves out, hence the 1 added
        // to the lines found.
        const int expected = blockLineCount(m_block.extended);
        const qsizetype lines = m_block.lines.size() + 1;
        const QString kind = kindName(m_block.extended) + QStringLiteral(" block (")
                             + counted(expected, QStringLiteral("line")) + u')';
        // Missing lines have no place of their own, so the finding goes on the tag.
        if (lines < expected) {
            add(m_block.firstLine, 1, bt::blockTag(m_block.extended).size(), Severity::Error,
                ruleBlockLines,
                QStringLiteral("this block has %1, %2 too few for ")
                    .arg(counted(lines, QStringLiteral("line")))
                    .arg(expected - lines)
                    + kind);
        } else if (lines > expected) {
            // At the first line too many: the lines above it are the block as it should be.
            const int extra = expected - 1;
            const int first = lineNumber(extra);
            const qsizetype over = lines - expected;
            add(first, 1, m_block.lines[extra].size(), Severity::Error, ruleBlockLines,
                (over == 1 ? QStringLiteral("line %1 is one line too many").arg(first)
                           : QStringLiteral("lines %1 to %2 are %3 lines too many")
                                 .arg(first)
                                 .arg(first + over - 1)
                                 .arg(over))
                    + QStringLiteral(" for ") + kind);
        }
    }

    // Reads an item as a Java int, or reports it and returns nothing. A fix on offer does not
    // change the result: the item still counts as unreadable, and checks that need its value are
    // skipped.
    std::optional<qint64> whole(int line, const Item &item, const QString &what,
                                const QString &rule)
    {
        const std::optional<qint64> value = javaWhole(item.text, JavaWhole::Int);
        if (value)
            return value;
        const std::optional<Fix> fix =
            wholeNumberFix(item.text, JavaWhole::Int, lineNumber(line), item.column);
        addOnItem(line, item, Severity::Error, rule,
                  what + QStringLiteral(" ") + quoted(item.text) + QStringLiteral(": ")
                      + (fix ? wholeNumberHint(item.text, *fix)
                             : wholeNumberProblem(item.text, JavaWhole::Int)));
        // Belongs to the finding added just above, so it has to stay directly after that call.
        m_findings.last().fix = fix;
        return value;
    }

    // Leaves m_smallest and m_largest both set, with smallest not above largest, or both empty.
    // Later checks rely on that and stay silent when the range is unknown, so one bad size does
    // not set off a string of further findings.
    void checkSizes()
    {
        if (!has(sizesLine))
            return;
        m_sizeItems = itemsOf(m_block.lines[sizesLine]);
        if (m_sizeItems.size() != sizeItems) {
            addOnLine(sizesLine, Severity::Error, ruleSizesLine,
                      QStringLiteral("this line has %1, not %2 (smallest size, largest "
                                     "size, image prefix, image suffix, factor)")
                          .arg(counted(m_sizeItems.size(), QStringLiteral("item")))
                          .arg(sizeItems));
            // Dropped so that m_sizeItems holds either five items or none, and the item constants
            // are valid whenever it is not empty.
            m_sizeItems.clear();
            return;
        }
        const std::optional<qint64> smallest = whole(sizesLine, m_sizeItems[smallestItem],
                                                     QStringLiteral("smallest size"), ruleSize);
        const std::optional<qint64> largest = whole(sizesLine, m_sizeItems[largestItem],
                                                    QStringLiteral("largest size"), ruleSize);
        if (smallest && largest) {
            if (*smallest > *largest) {
                const Item &first = m_sizeItems[smallestItem];
                const Item &second = m_sizeItems[largestItem];
                // Marks both sizes and the comma between them: for a line starting "10,4" the
                // first item is at column 1 and the second at column 4, so the length is 4 + 1 - 1
                // = 4.
                add(lineNumber(sizesLine), first.column,
                    second.column + second.text.size() - first.column, Severity::Error, ruleSizes,
                    QStringLiteral("smallest size %1 is greater than largest size %2")
                        .arg(*smallest)
                        .arg(*largest));
            } else {
                // Equal sizes land here too and make a range of one size.
                m_smallest = smallest;
                m_largest = largest;
            }
        }
        // Looked at even when the sizes are unreadable or reversed, as it does not depend on them.
        const Item &factor = m_sizeItems[factorItem];
        if (!isJavaDouble(factor.text))
            addOnItem(sizesLine, factor, Severity::Error, ruleFactor,
                      QStringLiteral("factor ") + quoted(factor.text)
                          + QStringLiteral(": not a number"));
    }

    // `what` is the plural name of the values; chopping its last letter gives the singular for the
    // messages. This works only for names whose plural is a plain "s".
    void checkValues(int line, const QString &what)
    {
        if (!has(line))
            return;
        const QList<Item> items = itemsOf(m_block.lines[line]);
        for (const Item &item : items)
            whole(line, item, what.chopped(1), ruleValues);
        // Sizes 2 to 5 need 5 - 2 + 1 = 4 values. The sum is done in 64 bits, so a range across
        // all ints does not overflow. Items that are not numbers count as well, having been
        // reported above.
        if (m_smallest && m_largest && items.size() != *m_largest - *m_smallest + 1)
            addOnLine(line, Severity::Warning, ruleValuesCount,
                      QStringLiteral("%1 for sizes %2 to %3, which need one each, smallest "
                                     "first")
                          .arg(counted(items.size(), what.chopped(1)))
                          .arg(*m_smallest)
                          .arg(*m_largest));
    }

    // The entries of a list of the children, each a whole number.
    QList<Item> childList(int line, QStringView text, qsizetype firstColumn, const QString &what)
    {
        // Unreadable entries stay in the list, so that the count check sees as many entries as the
        // line has.
        const QList<Item> items = itemsOf(text, u',', firstColumn);
        for (const Item &item : items)
            whole(line, item, what, ruleChildNumber);
        return items;
    }

    // Compares a list's length with the number of children, if that number could be read. With 3
    // children, "1,2" is reported; a lone "1" passes only where `oneForAll` is set, which is the
    // case for the child types.
    void checkChildCount(int line, const QList<Item> &items, const QString &what,
                         bool oneForAll)
    {
        if (!m_children || items.size() == *m_children || (oneForAll && items.size() == 1))
            return;
        const Item &last = items.last();
        // One mark over the entire list, from its first item to the end of its last. On the
        // vertical directions line this leaves out the flag behind the blank.
        add(lineNumber(line), items.first().column,
            last.column + last.text.size() - items.first().column, Severity::Warning,
            ruleChildrenCount,
            QStringLiteral("%1 for %2, which need one each%3")
                .arg(counted(items.size(), what.chopped(1)))
                .arg(*m_children == 1 ? QStringLiteral("1 child")
                                      : QStringLiteral("%1 children").arg(*m_children))
                .arg(oneForAll ? QStringLiteral(" (or a single one for all)") : QString()));
    }

    void checkChildren()
    {
        if (has(childCountLine)) {
            const Item count{m_block.lines[childCountLine], 1};
            m_children = whole(childCountLine, count, QStringLiteral("number of children"),
                               ruleChildren);
        }
        if (has(childTypesLine)) {
            const QList<Item> types = childList(childTypesLine, m_block.lines[childTypesLine], 1,
                                                QStringLiteral("child type"));
            for (const Item &item : types) {
                const std::optional<qint64> type = javaWhole(item.text, JavaWhole::Int);
                if (type && m_context.blockCount
                    && (*type < 0 || *type >= *m_context.blockCount)) {
                    addOnItem(childTypesLine, item, pastTheEnd, ruleChildType,
                              QStringLiteral("child type %1 is not a block of this file: it has "
                                             "%2, counted from 0")
                                  .arg(*type)
                                  .arg(counted(*m_context.blockCount, QStringLiteral("block"))));
                    m_findings.last().noFix = countRange(
                        *m_context.blockCount, QStringLiteral("the file"), QStringLiteral("type"));
                }
            }
            checkChildCount(childTypesLine, types, QStringLiteral("types"), true);
        }
        const std::array<std::pair<int, QString>, 3> lists{{
            {xOffsetsLine, QStringLiteral("X offsets")},
            {yOffsetsLine, QStringLiteral("Y offsets")},
            {horizontalLine, QStringLiteral("horizontal directions")},
        }};
        for (const auto &[line, what] : lists) {
            if (has(line))
                checkChildCount(line, childList(line, m_block.lines[line], 1, what.chopped(1)),
                                what, false);
        }
        if (has(verticalLine))
            checkVerticalLine();
    }

    // The vertical directions, a blank, and whether they are offsets.
    void checkVerticalLine()
    {
        // Only the first blank divides the line. In "1,-1 true" it is at index 4, so the
        // directions are "1,-1" and the flag starts at column 4 + 2 = 6. Later blanks belong to
        // the flag.
        const QString &text = m_block.lines[verticalLine];
        const qsizetype blank = text.indexOf(u' ');
        const QStringView directions = blank < 0 ? QStringView(text) : QStringView(text).first(blank);
        checkChildCount(verticalLine,
                        childList(verticalLine, directions, 1,
                                  QStringLiteral("vertical direction")),
                        QStringLiteral("vertical directions"), false);
        if (blank < 0) {
            // There is nothing to mark, so the finding is a point of length 0 just behind the last
            // character.
            add(lineNumber(verticalLine), text.size() + 1, 0, Severity::Error,
                ruleDirectionFlag,
                QStringLiteral("no true or false after the vertical directions: read as false"));
            return;
        }
        const Item flag{QStringView(text).sliced(blank + 1), blank + 2};
        if (isTrueOrFalse(flag.text))
            return;
        const std::optional<Fix> fix = flagFix(flag.text, lineNumber(verticalLine), flag.column);
        addOnItem(verticalLine, flag, Severity::Error, ruleDirectionFlag,
                  QStringLiteral("offset flag ") + quoted(flag.text)
                      + QStringLiteral(": the game reads every word but true as false; write ")
                      + (fix ? quoted(fix->replacement) : QStringLiteral("true or false")));
        m_findings.last().fix = fix;
    }

    // The image of each size the game looks for: "prefix-size" and the suffix.
    static QString imageName(QStringView prefix, qint64 size, const QString &suffix)
    {
        // Prefix "balls/ball", size 3 and suffix ".png" give "balls/ball-3.png".
        return prefix.toString() + u'-' + QString::number(size) + suffix;
    }

    // The prefix on disk where the first image missing differs from a file only in letter
    // case: the game on a case-sensitive server finds none of the images so named.
    std::optional<QString> prefixOnDisk(QStringView prefix, const QString &firstMissing) const
    {
        // The tail, such as "-1.png", has to match exactly, so that the difference lies in the
        // prefix alone. For the prefix "balls/Ball" and the file "balls/ball-1.png" the result is
        // "balls/ball". If the suffix differs in case, a new prefix would not help and nothing is
        // returned.
        const std::optional<QString> onDisk = nameOnDisk(m_context.gameFolder, firstMissing);
        const QString tail = firstMissing.sliced(prefix.size());
        if (!onDisk || !onDisk->endsWith(tail))
            return std::nullopt;
        return onDisk->chopped(tail.size());
    }

    void checkImages()
    {
        // A known size range also means that m_sizeItems has its five items, which makes the two
        // lookups below valid.
        if (m_context.gameFolder.isEmpty() || !m_smallest || !m_largest)
            return;
        const Item &prefix = m_sizeItems[prefixItem];
        const QString suffix = m_sizeItems[suffixItem].text.toString();
        QStringList missing;
        // Sizes 1 to 500 are looked up only as far as min(500, 1 + 100 - 1) = 100, which keeps a
        // mistyped size from causing a huge number of disk lookups.
        const qint64 last = std::min(*m_largest, *m_smallest + imagesLookedFor - 1);
        for (qint64 size = *m_smallest; size <= last; ++size) {
            const QString name = imageName(prefix.text, size, suffix);
            // Looked up with stat alone, wherever the name leads.
            if (!QFileInfo(resolveName(m_context.gameFolder, name)).isFile())
                missing.append(name);
        }
        if (missing.isEmpty())
            return;
        // Names the first missing image and counts the rest: with only sizes 3 and 4 of 1 to 4
        // missing, the text names size 3 and goes on "and 1 more of sizes 1 to 4 do not exist".
        const QString more = missing.size() == 1
                                 ? QStringLiteral(" does not exist")
                                 : QStringLiteral(" and %1 more of sizes %2 to %3 do not exist")
                                       .arg(missing.size() - 1)
                                       .arg(*m_smallest)
                                       .arg(*m_largest);
        const QString what = QStringLiteral("ball image ") + quoted(missing.first()) + more;
        // The letter case comes first because it explains the missing files and has a fix. After
        // it, none of the images found is an error, and some of them missing is only a note, as
        // the game can scale another one.
        if (const std::optional<QString> fixed =
                prefixOnDisk(prefix.text, missing.first())) {
            addOnItem(sizesLine, prefix, Severity::Error, ruleImageCase,
                      what + QStringLiteral(": the files on disk start with ") + *fixed
                          + QStringLiteral(" (letter case differs)"));
            m_findings.last().fix = replacement(prefix.text, lineNumber(sizesLine), prefix.column,
                                                *fixed);
        } else if (missing.size() == last - *m_smallest + 1) {
            // Compared with the sizes looked up, not with the whole range: for sizes 1 to 500, 100
            // missing images mean that none was found.
            addOnItem(sizesLine, prefix, Severity::Error, ruleNoImage,
                      what + QStringLiteral(": the ball has no image to draw"));
        } else {
            addOnItem(sizesLine, prefix, Severity::Note, ruleImage,
                      what + QStringLiteral("; the factor scales the last image found"));
        }
    }

    // Both are references, so the block and the context must outlive the check. The items in
    // m_sizeItems are views into this block's lines as well.
    const bt::BallTypeBlockText &m_block;
    const BallTypeContext &m_context;
    QList<Finding> m_findings;
    QList<Item> m_sizeItems;
    std::optional<qint64> m_smallest;
    std::optional<qint64> m_largest;
    // Empty until checkChildren has read the count, and still empty if that line is absent or not
    // a whole number.
    std::optional<qint64> m_children;
};

// Gives at most one finding for a run of stray lines, placed on its first line with text, or on
// the run's first line if all are empty. `endLine` is the line number of the file's end line: a
// run behind it is a warning if it has text and passes silently if it is empty, while one before
// it is an error or, if empty, a note.
void checkStray(const bt::StrayText &stray, int endLine, QList<Finding> &findings)
{
    qsizetype text = 0;
    while (text < stray.lines.size() && stray.lines[text].isEmpty())
        ++text;
    const int firstLine = stray.firstLine + int(text < stray.lines.size() ? text : 0);
    if (stray.firstLine > endLine) {
        if (text < stray.lines.size())
            findings.append({QString(), firstLine, 1, int(stray.lines[text].size()),
                             Severity::Warning, ruleAfterEnd,
                             QStringLiteral("text after the end line \"") + bt::ballTypeEndLine()
                                 + QStringLiteral("\" is not read"), {}});
    } else if (text < stray.lines.size()) {
        findings.append({QString(), firstLine, 1, int(stray.lines[text].size()), Severity::Error,
                         ruleStray,
                         QStringLiteral("text outside a block: a block starts with \"")
                             + bt::blockTag(false) + QStringLiteral("\" or \"")
                             + bt::blockTag(true) + u'"', {}});
    } else {
        findings.append({QString(), firstLine, 1, 0, Severity::Note, ruleEmptyLine,
                         QStringLiteral("empty line outside a block"), {}});
    }
}

} // namespace

// Reads the sizes line leniently and reports nothing. A short block or line yields empty texts
// instead of a failure, since value() stands in for a missing line or item. The sizes are not
// compared, so smallest may exceed largest and callers must cope with that.
BallTypeLook ballTypeLook(const bt::BallTypeBlockText &block)
{
    BallTypeLook look;
    // Kept in a variable because the items are views into it; splitting the temporary directly
    // would leave them dangling.
    const QString line = block.lines.value(sizesLine);
    const QList<Item> items = itemsOf(line);
    const auto item = [&](int index) { return items.value(index).text; };
    const auto size = [&](int index) -> std::optional<int> {
        const std::optional<qint64> value = javaWhole(item(index), JavaWhole::Int);
        return value ? std::optional<int>(int(*value)) : std::nullopt;
    };
    look.smallest = size(smallestItem);
    look.largest = size(largestItem);
    look.imagePrefix = item(prefixItem).toString();
    look.imageSuffix = item(suffixItem).toString();
    return look;
}

int blockLineCount(bool extended)
{
    // Counted once from a block as the tools write it, not built again for every block checked.
    static const auto count = [](bool withExtras) {
        bt::BallTypeValues values = bt::defaultBallTypeValues();
        values.extended = withExtras;
        return int(bt::ballTypeBlock(values).count(newline())) + 1;
    };
    static const int simple = count(false);
    static const int full = count(true);
    return extended ? full : simple;
}

QList<Finding> checkBallTypeBlock(const bt::BallTypeBlockText &block,
                                  const BallTypeContext &context)
{
    return BlockCheck(block, context).run();
}

std::optional<bt::BallTypeBlockText> ballTypeBlockAt(int index, int lineCount,
                                                     const std::function<QString(int)> &lineAt,
                                                     int firstLineNumber)
{
    const int longest = blockLineCount(true);
    int tag = index;
    QString tagText;
    for (; tag >= 0 && tag > index - longest; --tag) {
        tagText = lineAt(tag);
        if (isTag(tagText))
            break;
    }
    if (tag < 0 || tag <= index - longest)
        return std::nullopt;
    bt::BallTypeBlockText block;
    block.extended = tagText == bt::blockTag(true);
    block.firstLine = tag + firstLineNumber;
    bool stoppedAtEnd = true;
    for (int line = tag + 1; line < lineCount; ++line) {
        // Bounds the work in a long text without further tags: at most twice the longest block is
        // taken after the tag, enough for the line count check to see that there are too many.
        if (line > tag + 2 * longest) {
            // The block was cut in its middle, so empty lines at the cut are not its end and must
            // not be removed below.
            stoppedAtEnd = false;
            break;
        }
        QString text = lineAt(line);
        if (isTag(text))
            break;
        block.lines.append(std::move(text));
    }
    // As in the file: empty lines at a block's end belong to no block.
    while (stoppedAtEnd && !block.lines.isEmpty() && block.lines.last().isEmpty())
        block.lines.removeLast();
    return block;
}

QList<Finding> checkStrayText(const bt::StrayText &stray)
{
    QList<Finding> findings;
    // With the largest int as end line no run can count as lying behind the end, so text is
    // reported as outside a block and empty lines as a note.
    checkStray(stray, std::numeric_limits<int>::max(), findings);
    return findings;
}

QList<Finding> checkBallTypeText(QByteArrayView bytes, const QString &gameFolder)
{
    const bt::BallTypeRead read = bt::parseBallTypeFile(bytes);
    const QList<QByteArrayView> lines = splitFileLines(bytes);
    if (!read.file) {
        // With no file parsed there is a single finding. The header is compared first, as bytes;
        // only if it is right is the end line taken to be the missing one. An empty input is a
        // header error of length 0, which also guards the last() further down.
        const QString header = bt::ballTypeHeaderLine();
        if (lines.isEmpty() || lines.first() != toFileBytes(header))
            return {{QString(), 1, 1, int(lines.isEmpty() ? 0 : lines.first().size()),
                     Severity::Error, ruleHeader,
                     QStringLiteral("the first line is not \"") + header
                         + QStringLiteral("\": the game does not read the file"), {}}};
        return {{QString(), int(lines.size()), 1, int(lines.last().size()), Severity::Error,
                 ruleEnd,
                 QStringLiteral("no line is \"") + bt::ballTypeEndLine()
                     + QStringLiteral("\", the line that ends a ball type file"), {}}};
    }
    const bt::BallTypeFile &file = *read.file;
    const QByteArray endLine = toFileBytes(bt::ballTypeEndLine());
    int end = int(lines.size());
    while (end > 1 && lines[end - 1] != endLine)
        --end;

    QList<Finding> findings;
    // An empty body is saved as one empty line.
    const bool emptyBody = file.blocks.isEmpty() && file.body.isEmpty();
    // The exemption for an empty body covers only what stands before the end line; text behind it
    // is still reported.
    for (const bt::StrayText &stray : file.stray) {
        if (!(emptyBody && stray.firstLine < end))
            checkStray(stray, end, findings);
    }
    const BallTypeContext context{int(file.blocks.size()), gameFolder};
    FindingCap cap;
    cap.trim(findings, 0);
    for (const bt::BallTypeBlockText &block : file.blocks) {
        // Marks where this block's findings start, so that trim() is told which ones are new. The
        // summary has to wait until every block has been through it.
        const qsizetype before = findings.size();
        findings += checkBallTypeBlock(block, context);
        cap.trim(findings, before);
    }
    cap.summarise(findings);
    return findings;
}

} // namespace kolabrix::check
