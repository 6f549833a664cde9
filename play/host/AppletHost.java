import java.applet.Applet;
import java.applet.AppletContext;
import java.applet.AppletStub;
import java.applet.AudioClip;
import java.awt.Desktop;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.GridLayout;
import java.awt.Image;
import java.awt.Label;
import java.awt.Panel;
import java.awt.Toolkit;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.io.IOException;
import java.io.InputStream;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;
import javax.sound.midi.MidiSystem;
import javax.sound.midi.Sequencer;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.Clip;

/**
 * Runs the applet of a web page in a window of its own, as a browser's applet viewer did: reads
 * the page's first applet tag and its parameters, loads the applet class from the tag's archives
 * and code base, gives it a stub and a context, and calls init and start; closing the window
 * calls stop and destroy.
 *
 * <pre>java AppletHost.java [--cache-into DIR [--source-hash HASH]] [--log FILE] [--] PAGE</pre>
 *
 * Run from source, the host keeps its own compiled classes in DIR/AppletHost.jar (--cache-into),
 * so that the next start can skip the compile step with {@code java -cp DIR/AppletHost.jar
 * AppletHost}; a jar, unlike a folder of classes, can also go into a class data sharing archive.
 * Beside the jar, AppletHost.jar.sha256 records the jar's SHA-256 and HASH, the source's, so
 * that the jar is run only while it is the one compiled from that source.
 * --log names the file that standard output and error go to, for the message shown when the
 * applet fails.
 *
 * Every class of the host is a named nested class: the cache keeps exactly those.
 */
@SuppressWarnings({"removal", "deprecation"})
public final class AppletHost {

    private AppletHost() {
    }

    public static void main(String[] args) {
        ToolkitStarter.begin();
        Options options;
        try {
            options = Options.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("AppletHost: " + e.getMessage());
            System.err.println("usage: java AppletHost.java [--cache-into DIR [--source-hash HASH]] [--log FILE] [--] PAGE");
            System.exit(2);
            return;
        }
        if (options.cacheInto != null) {
            ClassCache.storeInBackground(options.cacheInto, options.sourceHash);
        }
        Page page;
        try {
            page = Page.read(options.page);
        } catch (IOException | PageException e) {
            String reason = e instanceof PageException ? e.getMessage()
                                                       : "the page " + options.page + " could not be read: " + e;
            System.err.println("AppletHost: " + reason);
            Window.showFailure(options.page.getFileName().toString(), reason, options.log);
            return;
        }
        new Session(page, options.log).run();
    }

    /** The command line. */
    static final class Options {
        Path page;
        Path cacheInto;
        String sourceHash = "";
        String log;

        static Options parse(String[] args) {
            Options options = new Options();
            int i = 0;
            while (i < args.length && args[i].startsWith("--")) {
                String option = args[i++];
                if (option.equals("--")) {
                    break;
                }
                if (i >= args.length) {
                    throw new IllegalArgumentException(option + " needs a value");
                }
                String value = args[i++];
                switch (option) {
                case "--cache-into":
                    options.cacheInto = Paths.get(value);
                    break;
                case "--source-hash":
                    options.sourceHash = value;
                    break;
                case "--log":
                    options.log = value;
                    break;
                default:
                    throw new IllegalArgumentException("unknown option " + option);
                }
            }
            if (args.length - i != 1) {
                throw new IllegalArgumentException("one page expected");
            }
            options.page = Paths.get(args[i]).toAbsolutePath().normalize();
            return options;
        }
    }

    /** A page that cannot run an applet. */
    static final class PageException extends Exception {
        private static final long serialVersionUID = 1L;

        PageException(String message) {
            super(message);
        }
    }

    /** What the page says about its applet: the first applet tag, its parameters, the title. */
    static final class Page {
        final URL documentBase;
        String title;
        String code;
        String archive;
        String codebase;
        String name;
        int width;
        int height;
        /** Parameter values by name in lower case: names are compared without regard to case. */
        final Map<String, String> parameters = new LinkedHashMap<>();

        private Page(URL documentBase) {
            this.documentBase = documentBase;
        }

        static Page read(Path file) throws IOException, PageException {
            String text = new String(Files.readAllBytes(file), StandardCharsets.ISO_8859_1);
            Page page = new Page(file.toUri().toURL());
            page.parse(text, file.getFileName().toString());
            return page;
        }

        private void parse(String text, String pageName) throws PageException {
            Tags tags = new Tags(text);
            boolean inApplet = false;
            for (Tag tag = tags.next(); tag != null; tag = tags.next()) {
                if (tag.name.equals("title") && title == null) {
                    title = tags.textUntil("</title").trim();
                } else if (tag.name.equals("applet") && code == null) {
                    inApplet = true;
                    readAppletTag(tag, pageName);
                } else if (tag.name.equals("/applet") && inApplet) {
                    break;
                } else if (tag.name.equals("param") && inApplet) {
                    String paramName = tag.attributes.get("name");
                    if (paramName != null) {
                        parameters.putIfAbsent(paramName.toLowerCase(Locale.ROOT),
                                               tag.attributes.getOrDefault("value", ""));
                    }
                }
            }
            if (code == null) {
                throw new PageException("the page " + pageName + " has no <applet> tag with a code attribute");
            }
        }

        private void readAppletTag(Tag tag, String pageName) throws PageException {
            String attribute = tag.attributes.get("code");
            if (attribute == null || attribute.trim().isEmpty()) {
                throw new PageException("the <applet> tag of " + pageName + " names no class (code=...)");
            }
            code = attribute.trim();
            if (code.endsWith(".class")) {
                code = code.substring(0, code.length() - ".class".length());
            }
            code = code.replace('/', '.');
            archive = tag.attributes.getOrDefault("archive", "");
            codebase = tag.attributes.get("codebase");
            name = tag.attributes.get("name");
            width = size(tag, "width", pageName);
            height = size(tag, "height", pageName);
        }

        private static int size(Tag tag, String attribute, String pageName) throws PageException {
            String value = tag.attributes.get(attribute);
            if (value == null) {
                throw new PageException("the <applet> tag of " + pageName + " has no " + attribute);
            }
            try {
                int size = Integer.parseInt(value.trim());
                if (size > 0) {
                    return size;
                }
            } catch (NumberFormatException e) {
                // reported below, with the value
            }
            throw new PageException("the <applet> tag of " + pageName + " has " + attribute + "=\"" + value
                                    + "\", which is no size in pixels");
        }

        URL codeBase() throws PageException {
            if (codebase == null || codebase.isEmpty()) {
                return resolve(documentBase, ".");
            }
            return resolve(documentBase, codebase.endsWith("/") ? codebase : codebase + "/");
        }

        List<URL> archives() throws PageException {
            List<URL> urls = new ArrayList<>();
            URL base = codeBase();
            for (String entry : archive.split(",")) {
                if (!entry.trim().isEmpty()) {
                    urls.add(resolve(base, entry.trim()));
                }
            }
            return urls;
        }

        String title() {
            if (title != null && !title.isEmpty()) {
                return title;
            }
            String path = documentBase.getPath();
            return path.substring(path.lastIndexOf('/') + 1);
        }

        private static URL resolve(URL base, String relative) throws PageException {
            try {
                return new URL(base, relative);
            } catch (MalformedURLException e) {
                throw new PageException("\"" + relative + "\" is no address the page can name: " + e.getMessage());
            }
        }
    }

    /** One start tag or end tag, its name in lower case and its attributes by lower-case name. */
    static final class Tag {
        final String name;
        final Map<String, String> attributes = new HashMap<>();

        Tag(String name) {
            this.name = name;
        }
    }

    /**
     * Walks the tags of a page as a browser reads them: names and attribute names without regard
     * to case, values in double or single quotes or bare up to a blank or the tag's end, blanks
     * allowed around the equals sign, comments skipped.
     */
    static final class Tags {
        private final String text;
        private int at;

        Tags(String text) {
            this.text = text;
        }

        Tag next() {
            while (true) {
                int open = text.indexOf('<', at);
                if (open < 0 || open + 1 >= text.length()) {
                    at = text.length();
                    return null;
                }
                at = open + 1;
                if (text.startsWith("!--", at)) {
                    int end = text.indexOf("-->", at + 3);
                    at = end < 0 ? text.length() : end + 3;
                    continue;
                }
                int nameStart = at;
                if (at < text.length() && text.charAt(at) == '/') {
                    at++;
                }
                while (at < text.length() && Character.isLetterOrDigit(text.charAt(at))) {
                    at++;
                }
                if (at == nameStart) {
                    continue;
                }
                Tag tag = new Tag(text.substring(nameStart, at).toLowerCase(Locale.ROOT));
                readAttributes(tag);
                return tag;
            }
        }

        /** The text from here up to the given end tag (not included), which is then passed. */
        String textUntil(String endTag) {
            int end = text.toLowerCase(Locale.ROOT).indexOf(endTag, at);
            if (end < 0) {
                end = text.length();
            }
            String inner = text.substring(at, end);
            at = end;
            return inner;
        }

        private void readAttributes(Tag tag) {
            while (true) {
                skipBlanks();
                if (at >= text.length()) {
                    return;
                }
                char c = text.charAt(at);
                if (c == '>') {
                    at++;
                    return;
                }
                int nameStart = at;
                while (at < text.length() && !isBlank(text.charAt(at)) && "=>".indexOf(text.charAt(at)) < 0) {
                    at++;
                }
                if (at == nameStart) {
                    at++;
                    continue;
                }
                String attribute = text.substring(nameStart, at).toLowerCase(Locale.ROOT);
                skipBlanks();
                String value = "";
                if (at < text.length() && text.charAt(at) == '=') {
                    at++;
                    skipBlanks();
                    value = readValue();
                }
                tag.attributes.putIfAbsent(attribute, value);
            }
        }

        private String readValue() {
            if (at >= text.length()) {
                return "";
            }
            char quote = text.charAt(at);
            if (quote == '"' || quote == '\'') {
                int end = text.indexOf(quote, at + 1);
                if (end < 0) {
                    end = text.length();
                }
                String value = text.substring(at + 1, end);
                at = Math.min(end + 1, text.length());
                return value;
            }
            int start = at;
            while (at < text.length() && !isBlank(text.charAt(at)) && text.charAt(at) != '>') {
                at++;
            }
            return text.substring(start, at);
        }

        private void skipBlanks() {
            while (at < text.length() && isBlank(text.charAt(at))) {
                at++;
            }
        }

        private static boolean isBlank(char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
        }
    }

    /** One run of the applet: loads it, shows it, starts it, and stops it when the window closes. */
    static final class Session implements AppletStub, AppletContext {
        private final Page page;
        private final String log;
        private final Map<String, InputStream> streams = new HashMap<>();
        private final AtomicBoolean closing = new AtomicBoolean();
        private volatile boolean active;
        private Applet applet;
        private Frame frame;

        Session(Page page, String log) {
            this.page = page;
            this.log = log;
        }

        void run() {
            try {
                URL codeBase = page.codeBase();
                List<URL> path = new ArrayList<>(page.archives());
                path.add(codeBase);
                ClassLoader loader = new URLClassLoader(path.toArray(new URL[0]), ClassLoader.getPlatformClassLoader());
                Thread.currentThread().setContextClassLoader(loader);
                Object instance = Class.forName(page.code, true, loader).getDeclaredConstructor().newInstance();
                if (!(instance instanceof Applet)) {
                    throw new PageException(page.code + " is not an applet");
                }
                applet = (Applet) instance;
                applet.setStub(this);
                EventQueue.invokeAndWait(new WindowShower(this));
                applet.init();
                applet.validate();
                active = true;
                applet.start();
            } catch (Throwable e) {
                Throwable cause = e instanceof java.lang.reflect.InvocationTargetException ? e.getCause() : e;
                cause.printStackTrace();
                Window.replaceWithFailure(frame, page.title(), firstLine(cause), log);
            }
        }

        void showWindow() {
            frame = new Frame(page.title());
            applet.setPreferredSize(new Dimension(page.width, page.height));
            applet.setSize(page.width, page.height);
            frame.add(applet);
            frame.addWindowListener(new Closer(this));
            frame.pack();
            frame.setLocationRelativeTo(null);
            frame.setVisible(true);
        }

        /** Stops and destroys the applet once, then ends the program, even if the applet hangs. */
        void close() {
            if (!closing.compareAndSet(false, true)) {
                return;
            }
            Thread watchdog = new Thread(() -> {
                sleep(3000);
                System.err.println("AppletHost: the applet did not stop within 3 seconds");
                Runtime.getRuntime().halt(1);
            });
            watchdog.setDaemon(true);
            watchdog.start();
            Thread stopper = new Thread(() -> {
                try {
                    if (applet != null) {
                        active = false;
                        applet.stop();
                        applet.destroy();
                    }
                } catch (Throwable e) {
                    e.printStackTrace();
                }
                System.out.flush();
                System.exit(0);
            }, "applet-stop");
            stopper.start();
        }

        // AppletStub

        @Override
        public boolean isActive() {
            return active;
        }

        @Override
        public URL getDocumentBase() {
            return page.documentBase;
        }

        @Override
        public URL getCodeBase() {
            try {
                return page.codeBase();
            } catch (PageException e) {
                return page.documentBase;
            }
        }

        @Override
        public String getParameter(String name) {
            return name == null ? null : page.parameters.get(name.toLowerCase(Locale.ROOT));
        }

        @Override
        public AppletContext getAppletContext() {
            return this;
        }

        @Override
        public void appletResize(int width, int height) {
            EventQueue.invokeLater(() -> {
                applet.setPreferredSize(new Dimension(width, height));
                applet.setSize(width, height);
                if (frame != null) {
                    frame.pack();
                }
            });
        }

        // AppletContext

        @Override
        public AudioClip getAudioClip(URL url) {
            return Sound.load(url);
        }

        @Override
        public Image getImage(URL url) {
            return Toolkit.getDefaultToolkit().getImage(url);
        }

        @Override
        public Applet getApplet(String name) {
            return name != null && page.name != null && page.name.equalsIgnoreCase(name) ? applet : null;
        }

        @Override
        public Enumeration<Applet> getApplets() {
            return Collections.enumeration(applet == null ? List.of() : List.of(applet));
        }

        @Override
        public void showDocument(URL url) {
            showDocument(url, "_self");
        }

        @Override
        public void showDocument(URL url, String target) {
            if (url == null) {
                return;
            }
            new Thread(() -> {
                try {
                    if (Desktop.isDesktopSupported() && Desktop.getDesktop().isSupported(Desktop.Action.BROWSE)) {
                        Desktop.getDesktop().browse(url.toURI());
                        return;
                    }
                } catch (Exception e) {
                    System.err.println("AppletHost: " + url + " could not be shown: " + e);
                    return;
                }
                System.out.println("AppletHost: the applet asks to show " + url + "; this desktop has no browser to show it");
            }, "show-document").start();
        }

        @Override
        public void showStatus(String status) {
            System.out.println("status: " + status);
        }

        @Override
        public synchronized void setStream(String key, InputStream stream) throws IOException {
            if (stream == null) {
                streams.remove(key);
            } else {
                streams.put(key, stream);
            }
        }

        @Override
        public synchronized InputStream getStream(String key) {
            return streams.get(key);
        }

        @Override
        public synchronized Iterator<String> getStreamKeys() {
            return new ArrayList<>(streams.keySet()).iterator();
        }
    }

    /**
     * Starts the window system's toolkit while the page is read and the applet's classes are
     * loaded: of all the host does before the applet's init, the toolkit takes the longest, and
     * the applet's window needs it. A toolkit that cannot start fails again, and is reported, when
     * the window is made.
     */
    static final class ToolkitStarter extends Thread {
        private ToolkitStarter() {
            super("toolkit-start");
            setDaemon(true);
        }

        static void begin() {
            new ToolkitStarter().start();
        }

        @Override
        public void run() {
            try {
                Toolkit.getDefaultToolkit().getScreenSize();
            } catch (Throwable e) {
                // the window's own start reports it
            }
        }
    }

    /** Makes and shows the applet's window, on the event thread. */
    static final class WindowShower implements Runnable {
        private final Session session;

        WindowShower(Session session) {
            this.session = session;
        }

        @Override
        public void run() {
            session.showWindow();
        }
    }

    /** Closing the window from its frame stops the applet. */
    static final class Closer extends WindowAdapter {
        private final Session session;

        Closer(Session session) {
            this.session = session;
        }

        @Override
        public void windowClosing(WindowEvent event) {
            session.close();
        }
    }

    /** Closing the window that tells of a failure ends the program. */
    static final class FailureCloser extends WindowAdapter {
        @Override
        public void windowClosing(WindowEvent event) {
            System.exit(1);
        }
    }

    /** The window that tells why the applet could not run. */
    static final class Window {
        private Window() {
        }

        static void showFailure(String title, String reason, String log) {
            try {
                EventQueue.invokeAndWait(() -> {
                    Frame frame = new Frame(title);
                    frame.addWindowListener(new FailureCloser());
                    fill(frame, reason, log);
                    frame.setLocationRelativeTo(null);
                    frame.setVisible(true);
                });
            } catch (Exception e) {
                System.exit(1);
            }
        }

        static void replaceWithFailure(Frame frame, String title, String reason, String log) {
            if (frame == null) {
                showFailure(title, reason, log);
                return;
            }
            EventQueue.invokeLater(() -> {
                frame.removeAll();
                fill(frame, reason, log);
            });
        }

        private static void fill(Frame frame, String reason, String log) {
            Panel panel = new Panel(new GridLayout(0, 1, 0, 4));
            panel.add(new Label("The game could not start:"));
            panel.add(new Label(reason));
            panel.add(new Label(log == null ? "Details: on standard error" : "Details: " + log));
            frame.add(panel);
            frame.pack();
            frame.validate();
            System.err.println("AppletHost: shown in the window: " + reason);
        }
    }

    /**
     * A sound the applet asked for. Sampled sounds (.au, .wav, .aiff) play through a clip, MIDI
     * files through the sequencer. A sound that cannot be loaded or played, or a machine without
     * a sound device, gives a clip that plays nothing: the game goes on silently.
     */
    static final class Sound implements AudioClip {
        private final Clip clip;
        private final Sequencer sequencer;

        private Sound(Clip clip, Sequencer sequencer) {
            this.clip = clip;
            this.sequencer = sequencer;
        }

        static Sound load(URL url) {
            if (url == null) {
                return new Sound(null, null);
            }
            try {
                return new Sound(sampledClip(url), null);
            } catch (Exception | LinkageError sampledFailure) {
                try {
                    Sequencer sequencer = MidiSystem.getSequencer();
                    sequencer.open();
                    sequencer.setSequence(MidiSystem.getSequence(url));
                    return new Sound(null, sequencer);
                } catch (Exception | LinkageError midiFailure) {
                    System.err.println("AppletHost: the sound " + url + " plays nothing: " + sampledFailure);
                    return new Sound(null, null);
                }
            }
        }

        private static Clip sampledClip(URL url) throws Exception {
            AudioInputStream stream = AudioSystem.getAudioInputStream(url);
            AudioFormat format = stream.getFormat();
            if (format.getEncoding() != AudioFormat.Encoding.PCM_SIGNED
                && format.getEncoding() != AudioFormat.Encoding.PCM_UNSIGNED) {
                AudioFormat pcm = new AudioFormat(format.getSampleRate(), 16, format.getChannels(), true, false);
                stream = AudioSystem.getAudioInputStream(pcm, stream);
            }
            Clip clip = AudioSystem.getClip();
            clip.open(stream);
            return clip;
        }

        @Override
        public synchronized void play() {
            try {
                if (clip != null) {
                    clip.stop();
                    clip.setFramePosition(0);
                    clip.start();
                } else if (sequencer != null) {
                    sequencer.stop();
                    sequencer.setTickPosition(0);
                    sequencer.setLoopCount(0);
                    sequencer.start();
                }
            } catch (RuntimeException e) {
                System.err.println("AppletHost: a sound could not be played: " + e);
            }
        }

        @Override
        public synchronized void loop() {
            try {
                if (clip != null) {
                    clip.setFramePosition(0);
                    clip.loop(Clip.LOOP_CONTINUOUSLY);
                } else if (sequencer != null) {
                    sequencer.setTickPosition(0);
                    sequencer.setLoopCount(Sequencer.LOOP_CONTINUOUSLY);
                    sequencer.start();
                }
            } catch (RuntimeException e) {
                System.err.println("AppletHost: a sound could not be looped: " + e);
            }
        }

        @Override
        public synchronized void stop() {
            try {
                if (clip != null) {
                    clip.stop();
                } else if (sequencer != null) {
                    sequencer.stop();
                }
            } catch (RuntimeException e) {
                System.err.println("AppletHost: a sound could not be stopped: " + e);
            }
        }
    }

    /**
     * Keeps the classes the source launcher compiled in memory in a jar in a folder, so that the
     * next start runs them without compiling. The folder appears whole or not at all: the jar is
     * written into a fresh folder beside it, which is then renamed.
     */
    static final class ClassCache {
        static final String JAR_NAME = "AppletHost.jar";
        static final String RECORD_NAME = JAR_NAME + ".sha256";

        private ClassCache() {
        }

        static void storeInBackground(Path folder, String sourceHash) {
            Thread thread = new Thread(() -> store(folder, sourceHash), "class-cache");
            thread.setDaemon(true);
            thread.setPriority(Thread.MIN_PRIORITY);
            thread.start();
        }

        static void store(Path folder, String sourceHash) {
            Path parent = folder.toAbsolutePath().getParent();
            Path staging = null;
            try {
                Files.createDirectories(parent);
                staging = Files.createTempDirectory(parent, folder.getFileName() + ".");
                Path jarFile = ownerOnlyFile(staging.resolve(JAR_NAME));
                try (JarOutputStream jar = new JarOutputStream(Files.newOutputStream(jarFile))) {
                    for (Class<?> type : hostClasses(AppletHost.class, new ArrayList<>())) {
                        String file = type.getName() + ".class";
                        try (InputStream in = AppletHost.class.getClassLoader().getResourceAsStream(file)) {
                            if (in == null) {
                                throw new IOException(file + " is not among the compiled classes");
                            }
                            jar.putNextEntry(new JarEntry(file));
                            in.transferTo(jar);
                            jar.closeEntry();
                        }
                    }
                }
                String record = sha256(Files.readAllBytes(jarFile)) + " " + sourceHash + "\n";
                Files.write(ownerOnlyFile(staging.resolve(RECORD_NAME)), record.getBytes(StandardCharsets.US_ASCII));
                try {
                    Files.move(staging, folder, StandardCopyOption.ATOMIC_MOVE);
                    staging = null;
                } catch (FileAlreadyExistsException | AtomicMoveNotSupportedException e) {
                    // another start stored them first
                }
            } catch (IOException | RuntimeException e) {
                System.err.println("AppletHost: the compiled host could not be kept in " + folder + ": " + e);
            } finally {
                removeQuietly(staging);
            }
        }

        /** A new empty file only its owner may read or change, whatever the umask. */
        private static Path ownerOnlyFile(Path file) throws IOException {
            return Files.createFile(file, PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------")));
        }

        static String sha256(byte[] bytes) {
            try {
                StringBuilder hex = new StringBuilder();
                for (byte b : MessageDigest.getInstance("SHA-256").digest(bytes)) {
                    hex.append(String.format("%02x", b & 0xff));
                }
                return hex.toString();
            } catch (NoSuchAlgorithmException e) {
                throw new IllegalStateException(e);
            }
        }

        private static List<Class<?>> hostClasses(Class<?> type, List<Class<?>> found) {
            found.add(type);
            for (Class<?> nested : type.getDeclaredClasses()) {
                hostClasses(nested, found);
            }
            return found;
        }

        private static void removeQuietly(Path staging) {
            if (staging == null) {
                return;
            }
            try (var files = Files.list(staging)) {
                for (Path file : (Iterable<Path>) files::iterator) {
                    Files.deleteIfExists(file);
                }
                Files.deleteIfExists(staging);
            } catch (IOException e) {
                System.err.println("AppletHost: " + staging + " could not be removed: " + e);
            }
        }
    }

    static String firstLine(Throwable e) {
        String text = e.toString();
        int end = text.indexOf('\n');
        return end < 0 ? text : text.substring(0, end).trim();
    }

    static void sleep(long milliseconds) {
        try {
            Thread.sleep(milliseconds);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
