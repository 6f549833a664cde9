/*
 * Lists the applet's parameters and reads them back out of a page. readAppletPage drives one
 * Scanner forward through the text: it finds a tag's name, lets readAttributes collect the
 * attributes, then picks the wanted ones with attributeValue. That step also works out which text
 * on the line was cut off from a value, which needs the whole tag to have been read first. Tags
 * and attributes are views into the page, so they last only as long as its text, whereas the
 * values in the result are copies.
 */
#include "page_parameters.h"

namespace kolabrix::config {

const QList<AppletParameter> &appletParameters()
{
    // Values that may hold a blank, such as file names, depend on the quoted flag: written bare,
    // they would end at the first blank.
    static const QList<AppletParameter> parameters{
        {QStringLiteral("Scale"), Setting::TxtFactor, false},
        {QStringLiteral("ScaleBackground"), Setting::OptBack, false},
        {QStringLiteral("InitialBackgroundColour"), Setting::TxtBackColour, false},
        {QStringLiteral("HarpoonHeadLength"), Setting::TxtHarpHeadLength, false},
        {QStringLiteral("BackgroundFile"), Setting::TxtBackgroundFile, true},
        {QStringLiteral("BallFrameRate"), Setting::TxtBallFrameRate, false},
        {QStringLiteral("BallStepRate"), Setting::TxtBallStepRate, false},
        {QStringLiteral("CharacterFrameRate"), Setting::TxtCharacterFrameRate, false},
        {QStringLiteral("CharacterStepRate"), Setting::TxtCharacterStepRate, false},
        {QStringLiteral("HarpoonStepRate"), Setting::TxtWeaponStepRate, false},
        {QStringLiteral("HarpoonFrameRate"), Setting::TxtWeaponFrameRate, false},
        {QStringLiteral("HarpoonHeadLengthFrozen"), Setting::TxtFrozenHarpoonHeadLength, false},
        {QStringLiteral("HarpoonFreezeTime"), Setting::TxtHarpoonFrozenTime, false},
        {QStringLiteral("AbsoluteMaxHarpoons"), Setting::TxtAbsoluteMaxWeapons, false},
        {QStringLiteral("SoundFile"), Setting::TxtSoundFilename, true},
        {QStringLiteral("Level"), Setting::TxtLevelFile, false},
        {QStringLiteral("IntroImage"), Setting::TxtIntro, true},
        {QStringLiteral("EndImage"), Setting::TxtEnd, true},
        {QStringLiteral("AlternateImages"), Setting::TxtAltImages, true},
        {QStringLiteral("BallTypes"), Setting::TxtBallType, true},
        {QStringLiteral("Author"), std::nullopt, true},
    };
    return parameters;
}

// Author has no setting and so never matches. The pointer leads into the static list and stays
// valid until the program ends.
const AppletParameter *appletParameterOf(Setting setting)
{
    for (const AppletParameter &parameter : appletParameters()) {
        if (parameter.setting == setting)
            return &parameter;
    }
    return nullptr;
}

QString pageAuthor()
{
    return QStringLiteral("Harlan Quist");
}

// The pointers lead into this page's own list, so they must not outlive the page or a change to
// its parameters. A name given twice yields two entries.
QList<const PageParameter *> AppletPage::parametersNamed(QStringView name) const
{
    QList<const PageParameter *> found;
    for (const PageParameter &parameter : parameters) {
        if (parameter.name.compare(name, Qt::CaseInsensitive) == 0)
            found.append(&parameter);
    }
    return found;
}

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Walks the page one character at a time, counting lines as the text files end them.
class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    QStringView text() const { return m_text; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Reads without a bounds check, so callers test atEnd first.
    QChar peek() const { return m_text[m_pos]; }
    bool lookingAt(QLatin1String what) const
    {
        return m_text.sliced(m_pos).startsWith(what, Qt::CaseInsensitive);
    }
    qsizetype pos() const { return m_pos; }
    int line() const { return m_line; }
    // Counts QChars from the start of the line, the first being column 1.
    int column() const { return int(m_pos - m_lineStart) + 1; }

    void advance()
    {
        // In CR LF the CR leaves the line number alone and the LF raises it, so the pair counts
        // once. Every move goes through here, because changing the position directly would leave
        // line and column behind.
        const QChar c = m_text[m_pos++];
        // A CR right before an LF is counted with the LF.
        if (c == u'\n' || (c == u'\r' && (atEnd() || m_text[m_pos] != u'\n'))) {
            ++m_line;
            m_lineStart = m_pos;
        }
    }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            advance();
    }
    // Stops on the character without consuming it, or at the end of the page.
    void skipTo(QChar c)
    {
        while (!atEnd() && peek() != c)
            advance();
    }
    void skipPast(QLatin1String what)
    {
        // Without a match this runs to the end of the page, so an unclosed comment hides
        // everything after it.
        while (!atEnd() && !lookingAt(what))
            advance();
        for (qsizetype i = 0; i < what.size() && !atEnd(); ++i)
            advance();
    }
    // The end of the line that holds `from`.
    qsizetype lineEnd(qsizetype from) const
    {
        qsizetype end = from;
        while (end < m_text.size() && !isLineEnd(m_text[end]))
            ++end;
        return end;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    qsizetype m_lineStart = 0;
};

// A missing value and an empty one differ: a name without "=" has no value, while one followed by
// "=" and empty quotes has an empty text.
struct Attribute
{
    QStringView name;
    std::optional<PageValue> value;
    qsizetype valueStart = 0; // where the value as written starts
    qsizetype valueEnd = 0;   // just after it
    qsizetype end = 0;      // just after the whole attribute
};

struct Tag
{
    QList<Attribute> attributes;
    bool closed = false; // ended by ">", not by the end of the page
    qsizetype end = 0;   // just after the ">"
};

PageValue readValue(Scanner &scanner)
{
    PageValue value;
    value.line = scanner.line();
    value.column = scanner.column();
    const qsizetype start = scanner.pos();
    // The position was noted before the quote is passed, so line and column point at the quote
    // itself.
    if (!scanner.atEnd() && (scanner.peek() == u'"' || scanner.peek() == u'\'')) {
        const QChar quote = scanner.peek();
        scanner.advance();
        const qsizetype from = scanner.pos();
        // An unclosed quote takes in the rest of the page, which is why the closing quote is
        // passed only if there is one.
        scanner.skipTo(quote);
        value.text = scanner.text().sliced(from, scanner.pos() - from).toString();
        value.quoted = true;
        if (!scanner.atEnd())
            scanner.advance();
    } else {
        while (!scanner.atEnd() && !isBlank(scanner.peek()) && scanner.peek() != u'>')
            scanner.advance();
        value.text = scanner.text().sliced(start, scanner.pos() - start).toString();
    }
    // Cut at the end of the first line, since a quoted value may run on. For "ab" in quotes the
    // text has 2 characters and the length is 4.
    value.length = int(std::min(scanner.pos(), scanner.lineEnd(start)) - start);
    return value;
}

// The attributes of a tag whose name has been read, up to and including its ">".
Tag readAttributes(Scanner &scanner)
{
    Tag tag;
    for (;;) {
        scanner.skipBlanks();
        // Leaves closed false, which tells valueWithLeftOver that there is no text after the tag
        // to look at.
        if (scanner.atEnd())
            break;
        if (scanner.peek() == u'>') {
            scanner.advance();
            tag.closed = true;
            break;
        }
        Attribute attribute;
        const qsizetype nameStart = scanner.pos();
        // An "=" with no name before it is taken as the name, so the scan always moves on.
        do
            scanner.advance();
        while (!scanner.atEnd() && !isBlank(scanner.peek()) && scanner.peek() != u'='
               && scanner.peek() != u'>');
        attribute.name = scanner.text().sliced(nameStart, scanner.pos() - nameStart);
        // Kept before the blanks are skipped, so that an attribute without a value ends at its
        // name and not at whatever follows.
        const qsizetype nameEnd = scanner.pos();
        scanner.skipBlanks();
        if (!scanner.atEnd() && scanner.peek() == u'=') {
            scanner.advance();
            // An empty value at the very end of the page stands right after its "=".
            const Scanner afterEquals = scanner;
            // Blanks may stand on both sides of the "=", so the value can even start on a later
            // line.
            scanner.skipBlanks();
            if (scanner.atEnd())
                scanner = afterEquals;
            attribute.valueStart = scanner.pos();
            attribute.value = readValue(scanner);
            attribute.valueEnd = scanner.pos();
            attribute.end = scanner.pos();
        } else {
            attribute.end = nameEnd;
        }
        tag.attributes.append(attribute);
    }
    tag.end = scanner.pos();
    return tag;
}

// Valueless attributes an applet tag may carry on purpose.
bool isAppletFlag(QStringView name)
{
    return name.compare(QLatin1String("mayscript"), Qt::CaseInsensitive) == 0;
}

// The attribute's value with what the game leaves out of it: the valueless attributes that
// follow it and, for a bare value that ends the tag, the text after the ">" up to the next tag
// or the end of the line.
PageValue valueWithLeftOver(const Scanner &scanner, const Tag &tag, qsizetype index)
{
    // The attribute at index must have a value. With value=my level.kxl the text is "my",
    // level.kxl is read as an attribute without a value, and the left-over text becomes "
    // level.kxl", its leading blank included.
    const Attribute &attribute = tag.attributes[index];
    PageValue value = *attribute.value;
    qsizetype leftEnd = attribute.valueEnd;
    qsizetype next = index + 1;
    for (; next < tag.attributes.size(); ++next) {
        const Attribute &following = tag.attributes[next];
        // An attribute with its own value, or a known flag, was meant as an attribute, so the
        // left-over text stops before it.
        if (following.value || isAppletFlag(following.name))
            break;
        leftEnd = following.end;
    }
    const QStringView text = scanner.text();
    // Applies only if nothing but valueless attributes followed. With value=a>b.gif> the tag ends
    // at the first ">", the text after it is "b.gif>", and the left-over text becomes ">b.gif".
    if (next == tag.attributes.size() && !value.quoted && tag.closed) {
        qsizetype afterTag = tag.end;
        while (afterTag < text.size() && text[afterTag] != u'<' && !isLineEnd(text[afterTag]))
            ++afterTag;
        // Blanks before the next tag or the line's end are no part of the value. If only blanks
        // follow, this returns to the tag's end and nothing is added.
        while (afterTag > tag.end && isBlank(text[afterTag - 1]))
            --afterTag;
        // The last ">" on the line is the one written to end the tag; the ">" that ended it
        // before belongs to the value.
        if (afterTag > tag.end)
            leftEnd = text[afterTag - 1] == u'>' ? afterTag - 1 : afterTag;
    }
    // A value whose quotes run past its line has lost nothing on that line.
    const qsizetype lineEnd = scanner.lineEnd(attribute.valueStart);
    if (attribute.valueEnd > lineEnd)
        return value;
    // Valueless attributes may continue on later lines, but only what stands on the value's first
    // line is reported.
    const qsizetype end = std::min(leftEnd, lineEnd);
    if (end > attribute.valueEnd)
        value.leftOver = text.sliced(attribute.valueEnd, end - attribute.valueEnd).toString();
    return value;
}

std::optional<PageValue> attributeValue(const Scanner &scanner, const Tag &tag,
                                        QLatin1String name)
{
    // The first attribute of that name with a value wins; one without a value is passed over and
    // the search goes on.
    for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
        const Attribute &attribute = tag.attributes[i];
        if (attribute.value && attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return valueWithLeftOver(scanner, tag, i);
    }
    return std::nullopt;
}

bool isTagName(QStringView name, QLatin1String tag)
{
    return name.compare(tag, Qt::CaseInsensitive) == 0;
}

} // namespace

AppletPage readAppletPage(QStringView page)
{
    AppletPage result;
    Scanner scanner(page);
    bool inApplet = false;
    for (;;) {
        scanner.skipTo(u'<');
        if (scanner.atEnd())
            break;
        // Tested before any tag name is read, so that an applet or param tag inside a comment is
        // not taken for a real one.
        if (scanner.lookingAt(QLatin1String("<!--"))) {
            scanner.skipPast(QLatin1String("-->"));
            continue;
        }
        // Noted before moving on, so that the reported position is that of the "<".
        const int tagLine = scanner.line();
        const int tagColumn = scanner.column();
        scanner.advance();
        const qsizetype nameStart = scanner.pos();
        while (!scanner.atEnd() && !isBlank(scanner.peek()) && scanner.peek() != u'>')
            scanner.advance();
        const QStringView name = page.sliced(nameStart, scanner.pos() - nameStart);

        // An end tag counts only once the applet has been opened. It ends the reading, so
        // parameters or applets further down are ignored; without it, parameters are collected to
        // the end of the page.
        if (inApplet && name.startsWith(u'/') && isTagName(name.sliced(1), pageSyntax::appletTag)) {
            break;
        } else if (!result.hasApplet && isTagName(name, pageSyntax::appletTag)) {
            // Reads the whole tag before any value is picked, as the left-over text depends on
            // later attributes and on where the tag ends. The scanner has moved on by then, but
            // the lookups use only its text.
            const Tag tag = readAttributes(scanner);
            result.hasApplet = true;
            result.appletLine = tagLine;
            result.appletColumn = tagColumn;
            result.width = attributeValue(scanner, tag, pageSyntax::widthAttribute);
            result.height = attributeValue(scanner, tag, pageSyntax::heightAttribute);
            result.archive = attributeValue(scanner, tag, pageSyntax::archiveAttribute);
            result.codebase = attributeValue(scanner, tag, pageSyntax::codebaseAttribute);
            inApplet = true;
        } else if (inApplet && isTagName(name, pageSyntax::parameterTag)) {
            const Tag tag = readAttributes(scanner);
            PageParameter parameter;
            parameter.line = tagLine;
            parameter.column = tagColumn;
            parameter.nameValue = attributeValue(scanner, tag, pageSyntax::nameAttribute);
            if (parameter.nameValue)
                parameter.name = parameter.nameValue->text;
            parameter.value = attributeValue(scanner, tag, pageSyntax::valueAttribute);
            // A param without a name or value is kept too, with an empty name or no value, so that
            // callers can still find its place in the page.
            result.parameters.append(parameter);
        } else {
            // Other tags are passed over, including a second applet tag inside the first. The ">"
            // itself is left for the next search for "<" to step across.
            scanner.skipTo(u'>');
        }
    }
    return result;
}

} // namespace kolabrix::config
