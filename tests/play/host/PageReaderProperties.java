import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Random;

/**
 * The applet host's page reader over generated pages, compiled together with the host:
 * a page written with any mix of letter case, quoting, blanks, comments and surrounding text is
 * read as written, and a page of arbitrary text is either read or refused with a PageException,
 * never anything else. Exits 1 on the first property that does not hold, naming its seed.
 */
public final class PageReaderProperties {

    private static final int PAGES = 3000;
    private static final String[] WORDS = {"Kolabrix", "game.jar", "lib/sound.jar", "a b", "x=y", "<b>", "\u00e9t\u00e9", ""};

    private PageReaderProperties() {
    }

    public static void main(String[] args) throws Exception {
        long seed = args.length > 0 ? Long.parseLong(args[0]) : 20261214L;
        Path file = Files.createTempFile("page-properties", ".html");
        try {
            Random random = new Random(seed);
            for (int i = 0; i < PAGES; i++) {
                long pageSeed = random.nextLong();
                wellFormedPageReadsAsWritten(file, pageSeed);
                arbitraryTextIsReadOrRefused(file, pageSeed);
            }
        } finally {
            Files.deleteIfExists(file);
        }
        System.out.println("PageReaderProperties: " + PAGES + " pages of each kind held (seed " + seed + ")");
    }

    /** What a generated page means: the values the reader must find. */
    static final class Expected {
        String code;
        String archive = "";
        String codebase;
        int width;
        int height;
        String title;
        final Map<String, String> parameters = new LinkedHashMap<>();
    }

    static void wellFormedPageReadsAsWritten(Path file, long pageSeed) throws Exception {
        Random random = new Random(pageSeed);
        Expected expected = new Expected();
        StringBuilder page = new StringBuilder();
        page.append(noise(random));
        if (random.nextBoolean()) {
            expected.title = word(random, "<").trim();
            page.append(casing(random, "<title>")).append(expected.title).append(casing(random, "</title>"));
        }
        page.append("<!-- <applet code=Hidden width=1 height=1> -->");
        page.append(noise(random));
        List<String> attributes = new ArrayList<>();
        String className = "pkg" + random.nextInt(100) + "/Game" + random.nextInt(100);
        expected.code = className.replace('/', '.');
        attributes.add(attribute(random, "code", random.nextBoolean() ? className + ".class" : className));
        expected.width = 1 + random.nextInt(4000);
        expected.height = 1 + random.nextInt(4000);
        attributes.add(attribute(random, "width", Integer.toString(expected.width)));
        attributes.add(attribute(random, "height", Integer.toString(expected.height)));
        if (random.nextBoolean()) {
            expected.archive = word(random, "") + "," + word(random, "");
            attributes.add(attribute(random, "archive", expected.archive));
        }
        if (random.nextBoolean()) {
            expected.codebase = word(random, "");
            attributes.add(attribute(random, "codebase", expected.codebase));
        }
        java.util.Collections.shuffle(attributes, random);
        page.append('<').append(casing(random, "applet"));
        for (String attribute : attributes) {
            page.append(blanks(random, 1)).append(attribute);
        }
        page.append(blanks(random, 0)).append('>');
        int count = random.nextInt(6);
        for (int i = 0; i < count; i++) {
            String name = "P" + random.nextInt(4);
            String value = word(random, "");
            page.append(noise(random)).append('<').append(casing(random, "param")).append(blanks(random, 1));
            String nameAttribute = attribute(random, "name", name);
            String valueAttribute = attribute(random, "value", value);
            if (random.nextBoolean()) {
                page.append(nameAttribute).append(blanks(random, 1)).append(valueAttribute);
            } else {
                page.append(valueAttribute).append(blanks(random, 1)).append(nameAttribute);
            }
            page.append('>');
            expected.parameters.putIfAbsent(name.toLowerCase(Locale.ROOT), value);
        }
        page.append(casing(random, "</applet>"));
        // What follows the applet's end is not its own.
        page.append("<param name=After value=x>").append(noise(random));

        AppletHost.Page read = readPage(file, page.toString());
        check(read.code.equals(expected.code), pageSeed, "code " + read.code, page);
        check(read.width == expected.width && read.height == expected.height, pageSeed, "size", page);
        check(read.archive.equals(expected.archive), pageSeed, "archive " + read.archive, page);
        check(java.util.Objects.equals(read.codebase, expected.codebase), pageSeed, "codebase " + read.codebase, page);
        check(read.parameters.equals(expected.parameters), pageSeed, "parameters " + read.parameters, page);
        if (expected.title != null && !expected.title.isEmpty()) {
            check(read.title().equals(expected.title), pageSeed, "title " + read.title(), page);
        }
    }

    static void arbitraryTextIsReadOrRefused(Path file, long pageSeed) throws Exception {
        Random random = new Random(pageSeed);
        String[] pieces = {"<", ">", "<applet", "</applet>", "<param", "name=", "value=", "code=", "width=",
                           "height=", "archive=", "codebase=", "\"", "'", "<!--", "-->", " ", "\n", "=", "x",
                           "1", "-5", "99999999999", "<title>", "</title"};
        StringBuilder text = new StringBuilder();
        int length = random.nextInt(60);
        for (int i = 0; i < length; i++) {
            text.append(random.nextInt(8) == 0 ? Character.toString((char) random.nextInt(256))
                                               : pieces[random.nextInt(pieces.length)]);
        }
        try {
            AppletHost.Page read = readPage(file, text.toString());
            check(read.code != null && !read.code.isEmpty() && read.width > 0 && read.height > 0, pageSeed,
                  "a page read without a class or a size", text);
            read.title();
            try {
                read.codeBase();
                read.archives();
            } catch (AppletHost.PageException e) {
                check(e.getMessage() != null, pageSeed, "a refusal without a reason", text);
            }
        } catch (AppletHost.PageException e) {
            check(e.getMessage() != null && !e.getMessage().isEmpty(), pageSeed, "a refusal without a reason", text);
        } catch (RuntimeException e) {
            check(false, pageSeed, "the reader threw " + e, text);
        }
    }

    static AppletHost.Page readPage(Path file, String text) throws Exception {
        Files.write(file, text.getBytes(StandardCharsets.ISO_8859_1));
        return AppletHost.Page.read(file);
    }

    /** NAME=VALUE in one of the ways a page may write it; the value never holds its own quote. */
    static String attribute(Random random, String name, String value) {
        String written = casing(random, name) + blanks(random, 0) + "=" + blanks(random, 0);
        boolean bare = !value.isEmpty() && value.chars().noneMatch(c -> " \t\r\n\f>\"'".indexOf(c) >= 0);
        int style = random.nextInt(bare ? 3 : 2);
        if (style == 0 && value.indexOf('"') < 0) {
            return written + '"' + value + '"';
        }
        if (style <= 1 && value.indexOf('\'') < 0) {
            return written + '\'' + value + '\'';
        }
        return written + (bare ? value : '"' + value + '"');
    }

    static String word(Random random, String without) {
        String word = WORDS[random.nextInt(WORDS.length)] + random.nextInt(10);
        return without.isEmpty() ? word : word.replace(without, "");
    }

    static String casing(Random random, String text) {
        StringBuilder cased = new StringBuilder();
        for (char c : text.toCharArray()) {
            cased.append(random.nextBoolean() ? Character.toUpperCase(c) : c);
        }
        return cased.toString();
    }

    static String blanks(Random random, int least) {
        String[] blanks = {" ", "\t", "\r\n", "\n", "\f"};
        StringBuilder text = new StringBuilder();
        int count = least + random.nextInt(3);
        for (int i = 0; i < count; i++) {
            text.append(blanks[random.nextInt(blanks.length)]);
        }
        return text.toString();
    }

    static String noise(Random random) {
        String[] noise = {"", "text ", "<p>", "<b>bold</b>", "<!-- <param name=P0 value=hidden> -->", "\r\n", "a > b "};
        return noise[random.nextInt(noise.length)];
    }

    static void check(boolean holds, long seed, String what, CharSequence page) {
        if (!holds) {
            System.err.println("PageReaderProperties: broken for page seed " + seed + ": " + what);
            System.err.println(page);
            System.exit(1);
        }
    }
}
