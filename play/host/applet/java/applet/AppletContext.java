package java.applet;

import java.awt.Image;
import java.io.IOException;
import java.io.InputStream;
import java.net.URL;
import java.util.Enumeration;
import java.util.Iterator;

/**
 * The page and program an applet runs in: the images and sounds it loads, the other applets of
 * its page, the documents and status text it asks to show, and named streams it keeps between
 * pages.
 */
@Deprecated(since = "9", forRemoval = true)
@SuppressWarnings("removal")
public interface AppletContext {

    /** The sound at the URL. */
    AudioClip getAudioClip(URL url);

    /** The image at the URL; it is loaded when it is drawn or asked for its size. */
    Image getImage(URL url);

    /** The applet of this page with that name, or null. */
    Applet getApplet(String name);

    /** The applets of this page. */
    Enumeration<Applet> getApplets();

    /** Shows the document at the URL in place of the page. */
    void showDocument(URL url);

    /**
     * Shows the document at the URL in the frame named by target: "_self", "_parent", "_top",
     * "_blank" or a frame's name.
     */
    void showDocument(URL url, String target);

    /** Shows a short text where the program shows its status. */
    void showStatus(String status);

    /** Keeps the stream under the key; a null stream removes the key. */
    void setStream(String key, InputStream stream) throws IOException;

    /** The stream kept under the key, or null. */
    InputStream getStream(String key);

    /** The keys of the streams kept. */
    Iterator<String> getStreamKeys();
}
