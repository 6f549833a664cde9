package java.applet;

import java.awt.Dimension;
import java.awt.GraphicsEnvironment;
import java.awt.HeadlessException;
import java.awt.Image;
import java.awt.Panel;
import java.io.IOException;
import java.io.ObjectInputStream;
import java.net.MalformedURLException;
import java.net.URL;
import java.util.Locale;
import javax.accessibility.AccessibleContext;
import javax.accessibility.AccessibleRole;
import javax.accessibility.AccessibleState;
import javax.accessibility.AccessibleStateSet;

/**
 * A small program embedded in a web page. The program that shows the page makes the applet, gives
 * it a stub ({@link #setStub}), and then calls {@link #init}, {@link #start}, {@link #stop} and
 * {@link #destroy} in the course of its life. Everything the applet learns about its page goes
 * through the stub.
 */
@Deprecated(since = "9", forRemoval = true)
@SuppressWarnings("removal")
public class Applet extends Panel {

    private static final long serialVersionUID = -5836846270535785031L;

    private transient AppletStub stub;
    private transient AccessibleContext accessibleContext;

    /** A new applet; there is none without a display. */
    public Applet() throws HeadlessException {
        if (GraphicsEnvironment.isHeadless()) {
            throw new HeadlessException();
        }
    }

    private void readObject(ObjectInputStream in) throws ClassNotFoundException, IOException {
        if (GraphicsEnvironment.isHeadless()) {
            throw new HeadlessException();
        }
        in.defaultReadObject();
    }

    /** Gives the applet its stub; the program that shows it calls this once, before init. */
    public final void setStub(AppletStub stub) {
        this.stub = stub;
    }

    /** True while the applet runs: from just before start until just after stop. */
    public boolean isActive() {
        return stub != null && stub.isActive();
    }

    /** The URL of the page that holds the applet. */
    public URL getDocumentBase() {
        return stub.getDocumentBase();
    }

    /** The URL of the folder the applet's classes come from. */
    public URL getCodeBase() {
        return stub.getCodeBase();
    }

    /** The value of the page's parameter of that name, or null when it has none. */
    public String getParameter(String name) {
        return stub.getParameter(name);
    }

    /** The context the applet runs in. */
    public AppletContext getAppletContext() {
        return stub.getAppletContext();
    }

    /** Takes this size, and asks the program that shows the applet for it. */
    @SuppressWarnings("deprecation")
    public void resize(int width, int height) {
        Dimension now = size();
        if (now.width != width || now.height != height) {
            super.resize(width, height);
            if (stub != null) {
                stub.appletResize(width, height);
            }
        }
    }

    /** Takes this size, and asks the program that shows the applet for it. */
    @SuppressWarnings("deprecation")
    public void resize(Dimension size) {
        resize(size.width, size.height);
    }

    /** An applet is a validate root: laying it out again stops at it. */
    @Override
    public boolean isValidateRoot() {
        return true;
    }

    /** Shows a short text where the program that shows the applet shows its status. */
    public void showStatus(String message) {
        getAppletContext().showStatus(message);
    }

    /** The image at the URL. */
    public Image getImage(URL url) {
        return getAppletContext().getImage(url);
    }

    /** The image at the name relative to the URL, or null when the two make no URL. */
    public Image getImage(URL url, String name) {
        try {
            return getImage(new URL(url, name));
        } catch (MalformedURLException e) {
            return null;
        }
    }

    /** A sound at the URL that needs no applet. */
    public static final AudioClip newAudioClip(URL url) {
        return new SampledAudioClip(url);
    }

    /** The sound at the URL. */
    public AudioClip getAudioClip(URL url) {
        return getAppletContext().getAudioClip(url);
    }

    /** The sound at the name relative to the URL, or null when the two make no URL. */
    public AudioClip getAudioClip(URL url, String name) {
        try {
            return getAudioClip(new URL(url, name));
        } catch (MalformedURLException e) {
            return null;
        }
    }

    /** What the applet says of itself: its author, version and copyright; null here. */
    public String getAppletInfo() {
        return null;
    }

    /** The applet's locale, else the default one. */
    @Override
    public Locale getLocale() {
        Locale locale = super.getLocale();
        return locale == null ? Locale.getDefault() : locale;
    }

    /**
     * The parameters the applet reads, each as its name, its kind and what it means; null here.
     */
    public String[][] getParameterInfo() {
        return null;
    }

    /** Plays the sound at the URL once, when there is one. */
    public void play(URL url) {
        AudioClip clip = getAudioClip(url);
        if (clip != null) {
            clip.play();
        }
    }

    /** Plays the sound at the name relative to the URL once, when there is one. */
    public void play(URL url, String name) {
        AudioClip clip = getAudioClip(url, name);
        if (clip != null) {
            clip.play();
        }
    }

    /** Called once the applet is loaded, before the first start. Does nothing here. */
    public void init() {
    }

    /** Called after init and each time the applet is shown again. Does nothing here. */
    public void start() {
    }

    /** Called when the applet is no longer shown, and before destroy. Does nothing here. */
    public void stop() {
    }

    /** Called once, when the applet is let go, after stop. Does nothing here. */
    public void destroy() {
    }

    /** The applet's accessibility information. */
    @Override
    public AccessibleContext getAccessibleContext() {
        if (accessibleContext == null) {
            accessibleContext = new AccessibleApplet();
        }
        return accessibleContext;
    }

    /** An applet as assistive tools see it: a frame, active while it runs. */
    protected class AccessibleApplet extends AccessibleAWTPanel {

        private static final long serialVersionUID = 8127374778187708896L;

        /** Made for the applet's own accessibility information. */
        protected AccessibleApplet() {
            super();
        }

        @Override
        public AccessibleRole getAccessibleRole() {
            return AccessibleRole.FRAME;
        }

        @Override
        public AccessibleStateSet getAccessibleStateSet() {
            AccessibleStateSet states = super.getAccessibleStateSet();
            states.add(AccessibleState.ACTIVE);
            return states;
        }
    }
}
