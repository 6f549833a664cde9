/*
 * Holds one fixed table of rules and answers two kinds of question from it: the whole table in its
 * written order, or one entry by its id. The table is built on the first call that needs it and
 * then shared by reference. The lookup by id builds an index over that same table, also once, and
 * hands out pointers into it rather than copies. Control therefore runs one way, from index to
 * table, and either function may be called first. Nothing here judges a file: an entry describes a
 * rule in words, with an id and a severity.
 */
#include "rule_catalog.h"

#include <QHash>

namespace kolabrix::check {

namespace {

// Turns the literals of one table row into a RuleInfo, so that a row can be written as plain text
// without a conversion around each string. The order of the arguments is the order in a row: id,
// severity, what the rule finds, why it matters. The last two have the same type, so swapping them
// in a row compiles without complaint and shows only in the text.
RuleInfo rule(const char *id, Severity severity, const char *finds, const char *why)
{
    // The braces fill RuleInfo by position, so this order has to match the order of its fields.
    // fromLatin1 makes one character of each byte, which suits the plain ASCII used in the rows; a
    // dash or curly quote typed into a UTF-8 source would come out as several wrong characters.
    return {QString::fromLatin1(id), severity, QString::fromLatin1(finds),
            QString::fromLatin1(why)};
}

} // namespace

// Returns a reference to the one table, so a call after the first costs no copying. The ids in it
// are matched as exact text elsewhere: codeOutsideRule, which checkPageCode puts into its
// findings, has to equal the id "page-code-outside" here. The compiler does not compare the two,
// so an id renamed on one side alone still builds, and ruleInfo then finds no entry for it.
const QList<RuleInfo> &ruleCatalog()
{
    using enum Severity;
    // A static local is built when control first reaches it, and the language makes other threads
    // wait until that is done. Being const, the list stays as built, which the pointers kept by
    // ruleInfo rely on. An id should stand here once: with two rows of the same id the list would
    // show both, while ruleInfo would give the later one. The severity in a row does not set that
    // of a finding made elsewhere: checkPageCode writes Severity::Error itself, so a change here
    // needs the same change there.
    static const QList<RuleInfo> rules{
        rule("page-no-applet", Error, "The page has no applet tag.",
             "Without it the game does not start."),
        rule("page-size-missing", Error, "The applet tag lacks its width or height.",
             "The browser gives the game no room to draw in."),
        rule("page-parameter-missing", Error, "A parameter the game reads is not on the page.",
             "The game reads a missing parameter as nothing and fails on it."),
        rule("page-parameter-unknown", Warning, "A parameter the game does not read, such as a misspelt name.",
             "The game never sees its value; the parameter meant is missing."),
        rule("page-parameter-twice", Error, "A parameter is given twice.",
             "The game takes the first one; the second is a change that does nothing."),
        rule("page-value-missing", Error, "A parameter has no value.",
             "The game reads nothing where it needs a value."),
        rule("page-value-cut", Error, "A value with a blank, quote or \">\" that ends it early.",
             "The game reads only the part before it."),
        rule("page-value-kind", Error, "A value that is not of its kind (a whole number, a number, a flag).",
             "Java's parse fails and the game stops."),
        rule("page-code-outside", Error, "The applet's archive or codebase is an address or leads out of the game folder.",
             "The game's code would come from elsewhere and run with the player's rights."),
        rule("page-level-not-file", Note, "The scenario the page names is no file of the folder.",
             "The game may take the name for a built-in level."),
        rule("file-missing", Error, "A file a page or scenario names does not exist.",
             "The game cannot load it."),
        rule("file-outside", Error, "A name that is absolute or leads out through a link.",
             "The game resolves names against the page's address; the file is not published with it."),
        rule("file-above", Note, "A name that goes up out of the game folder (\"../\") to a file that is there.",
             "The game finds it only where it is published with the game, in the same place."),
        rule("page-list-not-built", Note,
             "In the config editor: a list file not there yet while its list text holds lines.",
             "Build Background File or Build Sound File writes it from that text."),
        rule("file-unreadable", Error, "A file a page or scenario names cannot be read.",
             "The game cannot load it either."),
        rule("type-file-mismatch", Note, "The page and the scenario name different ball type files.",
             "The scenario's levels use the scenario's (\"default\": the page's), and their ball types are counted in it."),
        rule("scenario-header", Warning, "The scenario's first line is not the current header line.",
             "An older or foreign header may mean the file is laid out differently."),
        rule("scenario-short", Error, "The scenario ends before its six header lines do.",
             "The game reads the missing header values as nothing."),
        rule("scenario-header-missing", Error, "The levels start before the six header lines end.",
             "The game reads the first level line as a header value and loses that level."),
        rule("scenario-type-file", Error, "The header's second line does not start with \"BallType=\".",
             "The game finds no ball type file name."),
        rule("scenario-starting-lives", Error, "The starting lives are not a whole number.",
             "Java's Integer.parseInt fails on it."),
        rule("scenario-bonus-lives", Error, "A bonus life score is not a whole number.",
             "Java's Long.parseLong fails on it."),
        rule("scenario-bonus-order", Warning, "A bonus life score does not rise above the one before.",
             "The game awards lives in order; a lower score is never reached."),
        rule("scenario-tag", Warning, "A levels line starts with neither \"L \" nor \"B \".",
             "The game skips the line."),
        rule("scenario-empty-line", Note, "An empty line among the levels.", "The game skips it."),
        rule("level-field-count", Error, "A level line has more or fewer than 26 fields.",
             "Every field after a stray comma is read as the next one."),
        rule("level-number", Error, "A level field that must be a number is none.",
             "Java's parse fails on it and the level does not load."),
        rule("level-boolean", Error, "A level flag is not true or false.",
             "Java's Boolean.valueOf reads it as false, whatever was meant."),
        rule("level-boolean-case", Note, "A level flag is true or false in another letter case.",
             "The game reads it right; the tools write it in small letters."),
        rule("level-drop-size", Warning, "A ball drop size outside 1 to 4.",
             "The game has balls of sizes 1 to 4 only."),
        rule("level-drop-sizes", Warning, "The smallest ball drop size is above the largest.",
             "The game's random pick between them goes wrong."),
        rule("level-drop-x", Warning, "The smallest ball drop x is above the largest.",
             "The game's random pick between them goes wrong."),
        rule("level-direction", Warning, "A ball drop direction other than 1, 0, -1 or 556556.",
             "The game knows only those."),
        rule("level-weapon", Warning, "A weapon other than 0, 1 or 2.", "The game has only those three."),
        rule("level-background", Error, "A background number past the end of the background list.",
             "The game reads past the end of its list."),
        rule("level-sound", Error, "A sound number past the end of the sound list.",
             "The game reads past the end of its list."),
        rule("level-ball-type", Error, "A ball drop type past the end of the ball type file.",
             "The game reads past the end of its list."),
        rule("ball-before-level", Warning, "A ball line before any level line.",
             "The game has no level to put the ball in."),
        rule("ball-field-count", Error, "A ball line has more or fewer than 6 fields.",
             "The game reads the fields shifted."),
        rule("ball-number", Error, "A ball field that must be a number is none.",
             "Java's parse fails on it."),
        rule("ball-size", Warning, "A ball size outside 1 to 4.", "The game has balls of sizes 1 to 4 only."),
        rule("ball-direction", Warning, "A ball direction other than 1, 0 or -1.", "The game knows only those."),
        rule("ball-type", Error, "A ball type past the end of the ball type file.",
             "The game reads past the end of its list."),
        rule("types-header", Error, "The ball type file's first line is not its header.",
             "The game does not read the file."),
        rule("types-end", Error, "The ball type file has no end line.", "The game does not read the file."),
        rule("types-stray", Error, "Text outside a block.", "The game reads blocks only and loses its place."),
        rule("types-empty-line", Note, "An empty line outside a block.", "The game skips it."),
        rule("types-after-end", Warning, "Text after the end line.", "The game never reads it."),
        rule("types-block-lines", Error, "A block with more or fewer lines than its kind has.",
             "The game reads the following lines shifted."),
        rule("types-sizes-line", Error, "A sizes line without its five items.",
             "The game reads the items shifted."),
        rule("types-size", Error, "A smallest or largest size that is no whole number.",
             "Java's Integer.parseInt fails on it."),
        rule("types-sizes", Error, "The smallest size is above the largest.", "The game loads no images."),
        rule("types-factor", Error, "A factor that is no number.", "Java's Double.parseDouble fails on it."),
        rule("types-values", Error, "A points or bounce value that is no whole number.",
             "Java's Integer.parseInt fails on it."),
        rule("types-values-count", Warning, "Not one points or bounce value per size.",
             "The game reads past the values or leaves sizes without one."),
        rule("types-children", Error, "A number of children that is no whole number.",
             "Java's Integer.parseInt fails on it."),
        rule("types-child-number", Error, "A child list entry that is no whole number.",
             "Java's Integer.parseInt fails on it."),
        rule("types-child-type", Error, "A child type past the end of the file's blocks.",
             "The game reads past the end of its list."),
        rule("types-children-count", Warning, "A child list without one entry per child.",
             "The game reads past the list or leaves children without one."),
        rule("types-direction-flag", Error, "The offset flag is not true or false.",
             "Java's Boolean.valueOf reads it as false, whatever was meant."),
        rule("types-image-missing", Note, "A ball image of a size is not in the folder.",
             "The game scales the last image it found instead."),
        rule("types-image-none", Error, "A ball type has no image of any of its sizes.",
             "The game has no image to draw the ball with."),
        rule("list-empty-line", Warning, "An empty line in a list.", "The game counts it as an entry."),
        rule("list-file-missing", Error, "A list names a file that does not exist.",
             "The game cannot load it."),
        rule("list-image-type", Warning, "An image the game cannot show (not .gif, .jpg, .jpeg or .bmp).",
             "Java's applet image loader knows only those."),
        rule("list-sound-type", Warning, "A sound the game cannot play (not .wav, .au, .mid or .midi).",
             "Java's applet sound player knows only those."),
        rule("list-sound-code", Warning, "A sound list line with an unknown event code.",
             "The game never plays that sound."),
    };
    // The reference outlives the call because the list is static; with an ordinary local it would
    // dangle.
    return rules;
}

// Gives the entry for an id, or a null pointer when the table has none, so a caller with an id
// from elsewhere must test the result before using it. The entry belongs to the table: it must not
// be deleted, and it may be kept while the program runs.
const RuleInfo *ruleInfo(const QString &id)
{
    // Asked for every finding a report or a mark shows: looked up, not searched.
    static const QHash<QString, const RuleInfo *> byId = [] {
        // Filled in a local that can be changed, so that the finished index itself can be const.
        QHash<QString, const RuleInfo *> rules;
        // The loop variable has to be a reference: its address is what goes into the index. A copy
        // would end with each pass and leave every pointer dangling.
        for (const RuleInfo &rule : ruleCatalog())
            rules.insert(rule.id, &rule);
        // Calling ruleCatalog above finishes the table before this index is finished. Statics are
        // destroyed in reverse order, so the index goes first and its pointers do not outlast what
        // they point to.
        return rules;
    }();
    // For a missing key, value() returns a default-constructed value, here a null pointer, and
    // adds nothing to the index. The match is exact, letter case included: "ball-size" gives its
    // Warning entry, "Ball-Size" gives null.
    return byId.value(id);
}

} // namespace kolabrix::check
