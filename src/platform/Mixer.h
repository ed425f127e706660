#pragma once

namespace platform {

class MixerChunk;

// The process's sound output over SDL_mixer: the device, its 32 channels, the
// effects master volume and the music hook through which modules are heard.
//
// A playback is named by a handle, not by a bare channel index: the handle goes
// stale as soon as something else is started on its channel, so stopping or
// changing an old playback can never touch another clip's sound.
//
// The device itself is let go after a while with nothing to hear (no channel playing
// or paused, no module playing unpaused) and opened again, with everything as it was,
// by the next sound: a device left open wakes its thread to mix silence, which is what
// a laptop pays for while the game is paused or the sound is off.
//
// Not thread-safe: every caller holds the game's audio lock.
class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 32;
    static constexpr int kNone = -1;

    // Opens the default output device; mixBufferMs of -1 keeps the mixer's own
    // buffer length. False when no usable device exists.
    static bool open(int mixBufferMs);
    static void close();
    static bool isOpen();
    // Whether the device is open now (it is let go while nothing is heard).
    static bool deviceOpen();
    // Opens the device again if it was let go; a module about to be heard calls it.
    static void keepDeviceOpen();
    // Lets the device go now, without waiting for the silence to last, when nothing is
    // to be heard: the sound was switched off.
    static void letGoIfSilent();

    // Volumes are the game's 0..255, applied to every effect channel.
    static void setEffectsVolume(int volume);

    // Starts the chunk on the handle's channel when that playback is still the
    // channel's own, otherwise on any free channel. Returns the new handle, or
    // kNone when the mixer is closed or every channel is busy. The volume is
    // set before the chunk starts, so not one buffer is heard louder.
    static int play(MixerChunk& chunk, bool loop, int handle, int volume);
    static void stop(int handle);
    static void setPaused(int handle, bool paused);
    static bool isPaused(int handle);
    // True while the playback sounds or is paused.
    static bool isPlaying(int handle);
    static void setVolume(int handle, int volume);

    // 0..255 onto SDL's 0..128, clamped.
    static int mixerVolume(int volume);

private:
    static int channelOf(int handle);
    static bool openDevice();
    static void closeDevice();
    static bool nothingToHear();
    static void watchSilence();
};

}  // namespace platform
