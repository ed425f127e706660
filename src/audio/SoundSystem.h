#pragma once

#include <atomic>

// The process-wide sound system: started once by the loading frame, stopped when
// its window goes. While it is not started every clip is silent and does nothing.
class SoundSystem {
public:
    static constexpr int kRetryDelayMs = 3000;

    // Opens the sound output (once; later calls only answer true). mixBufferMs of
    // -1 keeps the mixer's own buffer length. False when there is no device.
    static bool startAudio(int mixBufferMs);
    // The loading frame's start: one attempt, then after retryDelayMs two more.
    // The old program's third attempt switched to another output; SDL chooses its
    // own driver, so every attempt asks the same. Setting `stop` (the game is
    // closing) ends the wait at once, without the later attempts.
    static bool startWithRetries(int mixBufferMs, const std::atomic<bool>& stop, int retryDelayMs = kRetryDelayMs);
    static void stopAudio();
    static bool isReady();

    // The sound was switched off and every clip stopped: the output device is let go at
    // once, so that nothing mixes silence (the next sound opens it again).
    static void quieten();

    // The effects master volume, 0..255; music modules are not affected.
    static void setEffectsVolume(int volume);

    // A volume as read from the settings, where any number may be stored,
    // brought to 0..255 before anything adds to it or scales it.
    static int storedVolume(int value);
};
