package java.applet;

import java.net.URL;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.Clip;

/**
 * The sound of {@link Applet#newAudioClip}: a sampled sound (.au, .wav, .aiff) loaded on its
 * first use. A sound that cannot be loaded or played, or a machine without a sound device, plays
 * nothing.
 */
@SuppressWarnings("removal")
final class SampledAudioClip implements AudioClip {
    private final URL url;
    private Clip clip;
    private boolean loaded;

    SampledAudioClip(URL url) {
        this.url = url;
    }

    private Clip clip() {
        if (!loaded) {
            loaded = true;
            try {
                AudioInputStream stream = AudioSystem.getAudioInputStream(url);
                AudioFormat format = stream.getFormat();
                if (format.getEncoding() != AudioFormat.Encoding.PCM_SIGNED
                    && format.getEncoding() != AudioFormat.Encoding.PCM_UNSIGNED) {
                    AudioFormat pcm = new AudioFormat(format.getSampleRate(), 16, format.getChannels(), true, false);
                    stream = AudioSystem.getAudioInputStream(pcm, stream);
                }
                Clip opened = AudioSystem.getClip();
                opened.open(stream);
                clip = opened;
            } catch (Exception | LinkageError e) {
                clip = null;
            }
        }
        return clip;
    }

    @Override
    public synchronized void play() {
        Clip sound = clip();
        if (sound != null) {
            sound.stop();
            sound.setFramePosition(0);
            sound.start();
        }
    }

    @Override
    public synchronized void loop() {
        Clip sound = clip();
        if (sound != null) {
            sound.setFramePosition(0);
            sound.loop(Clip.LOOP_CONTINUOUSLY);
        }
    }

    @Override
    public synchronized void stop() {
        if (clip != null) {
            clip.stop();
        }
    }
}
