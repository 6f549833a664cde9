package java.applet;

import java.net.URL;

/**
 * What the program that shows an applet gives the applet about itself: its page, its
 * parameters, whether it runs, and a way to ask for another size. Set with
 * {@link Applet#setStub} before init is called.
 */
@Deprecated(since = "9", forRemoval = true)
@SuppressWarnings("removal")
public interface AppletStub {

    /** True from just before start is called until just after stop is called. */
    boolean isActive();

    /** The URL of the page that holds the applet. */
    URL getDocumentBase();

    /** The URL of the folder the applet's classes come from. */
    URL getCodeBase();

    /** The value of the page's parameter of that name, or null when it has none. */
    String getParameter(String name);

    /** The context the applet runs in. */
    AppletContext getAppletContext();

    /** Asks for the applet to take this size. */
    void appletResize(int width, int height);
}
