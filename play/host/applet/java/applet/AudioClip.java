package java.applet;

/**
 * A sound that an applet plays: once, over and over, or not at all any more. Each call of play
 * or loop starts the sound from its beginning.
 */
@Deprecated(since = "9", forRemoval = true)
public interface AudioClip {

    /** Plays the sound once from its beginning. */
    void play();

    /** Plays the sound from its beginning over and over until stop is called. */
    void loop();

    /** Stops the sound. */
    void stop();
}
