#include "platform/Mixer.h"

#include "platform/ActivityCounts.h"
#include "platform/MixerChunk.h"
#include "platform/MixerLimiter.h"
#include "platform/Module.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace platform {

namespace {

bool opened = false;
int deviceSamples = 2048;

// The device is let go by a thread of the mixer's own, which must not wait for the
// game's audio lock (close() joins it with that lock held): every call here takes
// deviceLock, inside the audio lock, so the two never cross.
std::mutex deviceLock;
bool deviceIsOpen = false;
std::mutex watchLock;
std::condition_variable watchWake;
bool watchStop = false;
// A program that ends without closing the mixer ends the watch on its way out.
struct Watcher {
    std::thread thread;
    ~Watcher() {
        if (!thread.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(watchLock);
            watchStop = true;
        }
        watchWake.notify_one();
        thread.join();
    }
};
Watcher watcher;

// Looked at this often while the device is open; it is let go after two looks in a
// row find nothing to hear, so a game in play, with a sound every few seconds, does
// not open and close it for each one.
constexpr auto kSilenceLook = std::chrono::milliseconds(1000);

// How often each channel has been started. Never reset, so that handles from
// before a close and reopen stay stale.
std::array<int, Mixer::kChannels> starts{};

// The stored length may be any number: it is bounded before it is scaled.
int bufferSamples(int mixBufferMs) {
    const int wanted = std::clamp(Mixer::kRate / 1000 * std::clamp(mixBufferMs, 0, 1000), 256, 16384);
    int samples = 256;
    while (samples < wanted) samples *= 2;
    return samples;
}

// Touched only by the audio thread once the device runs.
MixerLimiter limiter(Mixer::kRate);

void SDLCALL musicHook(void*, Uint8* stream, int bytes) {
    Module::mixPlaying(stream, bytes, Mixer::kRate);
}

// After every channel and the music are summed, before the device gets it.
void SDLCALL limitMix(void*, Uint8* stream, int bytes) {
    ActivityCounts::countAudioCallback();
    limiter.process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace

bool Mixer::open(int mixBufferMs) {
    if (opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
    deviceSamples = mixBufferMs == -1 ? 2048 : bufferSamples(mixBufferMs);
    {
        // Opened once to learn that there is a device at all; nothing plays yet, so it
        // is let go at once, until the first sound.
        std::lock_guard<std::mutex> hold(deviceLock);
        if (!openDevice()) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        closeDevice();
    }
    Mix_MasterVolume(MIX_MAX_VOLUME);
    opened = true;
    watchStop = false;
    watcher.thread = std::thread(watchSilence);
    return true;
}

void Mixer::close() {
    if (!opened) return;
    {
        std::lock_guard<std::mutex> hold(watchLock);
        watchStop = true;
    }
    watchWake.notify_one();
    watcher.thread.join();
    std::lock_guard<std::mutex> hold(deviceLock);
    // A module left playing would start again on the next open.
    Module::stopAll();
    if (deviceIsOpen) {
        Mix_HaltChannel(-1);
        closeDevice();
    }
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
}

// Called with deviceLock held.
bool Mixer::openDevice() {
    // The mix is summed in float, where sounds played together may go past
    // full scale without being cut off, and the limiter brings the sum back
    // below it. No format changes allowed: SDL converts to what the device
    // takes, so the music hook can rely on float stereo at kRate.
    limiter.reset();
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, deviceSamples, nullptr, 0) != 0) return false;
    Mix_AllocateChannels(kChannels);
    Mix_HookMusic(musicHook, nullptr);
    Mix_SetPostMix(limitMix, nullptr);
    {
        std::lock_guard<std::mutex> hold(watchLock);
        deviceIsOpen = true;
    }
    watchWake.notify_one();
    return true;
}

// Called with deviceLock held. The effects master volume outlives the device.
void Mixer::closeDevice() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    std::lock_guard<std::mutex> hold(watchLock);
    deviceIsOpen = false;
}

// Called with deviceLock held. A paused channel counts: closing would lose it.
bool Mixer::nothingToHear() {
    return Mix_Playing(-1) == 0 && !Module::anyHeard();
}

void Mixer::watchSilence() {
    // Named apart from the game's own threads, which measuring scripts count.
    pthread_setname_np(pthread_self(), "sprongle-sound");
    std::unique_lock<std::mutex> lock(watchLock);
    int silentLooks = 0;
    while (!watchStop) {
        if (!deviceIsOpen) {
            // Nothing to look at: no wake-up at all until a sound opens the device.
            silentLooks = 0;
            watchWake.wait(lock, [] { return watchStop || deviceIsOpen; });
            continue;
        }
        if (watchWake.wait_for(lock, kSilenceLook, [] { return watchStop; })) break;
        lock.unlock();
        {
            std::lock_guard<std::mutex> hold(deviceLock);
            if (deviceIsOpen && nothingToHear()) {
                if (++silentLooks >= 2) {
                    closeDevice();
                    silentLooks = 0;
                }
            } else {
                silentLooks = 0;
            }
        }
        lock.lock();
    }
}

void Mixer::letGoIfSilent() {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (deviceIsOpen && nothingToHear()) closeDevice();
}

bool Mixer::deviceOpen() {
    std::lock_guard<std::mutex> hold(deviceLock);
    return deviceIsOpen;
}

void Mixer::keepDeviceOpen() {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (opened && !deviceIsOpen) openDevice();
}

bool Mixer::isOpen() {
    return opened;
}

void Mixer::setEffectsVolume(int volume) {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (opened) Mix_MasterVolume(mixerVolume(volume));
}

int Mixer::play(MixerChunk& chunk, bool loop, int handle, int volume) {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (!opened) return kNone;
    if (!deviceIsOpen && !openDevice()) return kNone;
    int channel = channelOf(handle);
    if (channel < 0) {
        for (int i = 0; i < kChannels && channel < 0; i++) {
            if (!Mix_Playing(i)) channel = i;
        }
        if (channel < 0) return kNone;
    }
    // A channel keeps its volume from its last playback.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk.chunk(), loop ? -1 : 0) < 0) return kNone;
    starts[channel] = starts[channel] == INT_MAX / kChannels - 1 ? 1 : starts[channel] + 1;
    return starts[channel] * kChannels + channel;
}

void Mixer::stop(int handle) {
    std::lock_guard<std::mutex> hold(deviceLock);
    const int channel = channelOf(handle);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void Mixer::setPaused(int handle, bool paused) {
    std::lock_guard<std::mutex> hold(deviceLock);
    const int channel = channelOf(handle);
    if (channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

bool Mixer::isPaused(int handle) {
    std::lock_guard<std::mutex> hold(deviceLock);
    const int channel = channelOf(handle);
    return channel >= 0 && Mix_Playing(channel) && Mix_Paused(channel);
}

bool Mixer::isPlaying(int handle) {
    std::lock_guard<std::mutex> hold(deviceLock);
    const int channel = channelOf(handle);
    return channel >= 0 && Mix_Playing(channel);
}

void Mixer::setVolume(int handle, int volume) {
    std::lock_guard<std::mutex> hold(deviceLock);
    const int channel = channelOf(handle);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

int Mixer::mixerVolume(int volume) {
    return (std::clamp(volume, 0, 255) * MIX_MAX_VOLUME + 127) / 255;
}

// Called with deviceLock held. With the device let go no channel plays, and a handle from
// before names nothing.
int Mixer::channelOf(int handle) {
    if (!opened || !deviceIsOpen || handle < kChannels) return -1;
    const int channel = handle % kChannels;
    return starts[channel] == handle / kChannels ? channel : -1;
}

}  // namespace platform
