#include "platform/Mixer.h"

#include "platform/MixerChunk.h"
#include "platform/MixerLimiter.h"
#include "platform/Module.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <climits>

namespace platform {

namespace {

bool opened = false;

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
    limiter.process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace

bool Mixer::open(int mixBufferMs) {
    if (opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
    // The mix is summed in float, where sounds played together may go past
    // full scale without being cut off, and the limiter brings the sum back
    // below it. No format changes allowed: SDL converts to what the device
    // takes, so the music hook can rely on float stereo at kRate.
    const int samples = mixBufferMs == -1 ? 2048 : bufferSamples(mixBufferMs);
    limiter.reset();
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, samples, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_MasterVolume(MIX_MAX_VOLUME);
    Mix_HookMusic(musicHook, nullptr);
    Mix_SetPostMix(limitMix, nullptr);
    opened = true;
    return true;
}

void Mixer::close() {
    if (!opened) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    // A module left playing would start again on the next open.
    Module::stopAll();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
}

bool Mixer::isOpen() {
    return opened;
}

void Mixer::setEffectsVolume(int volume) {
    if (opened) Mix_MasterVolume(mixerVolume(volume));
}

int Mixer::play(MixerChunk& chunk, bool loop, int handle, int volume) {
    if (!opened) return kNone;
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
    const int channel = channelOf(handle);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void Mixer::setPaused(int handle, bool paused) {
    const int channel = channelOf(handle);
    if (channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

bool Mixer::isPaused(int handle) {
    const int channel = channelOf(handle);
    return channel >= 0 && Mix_Playing(channel) && Mix_Paused(channel);
}

bool Mixer::isPlaying(int handle) {
    const int channel = channelOf(handle);
    return channel >= 0 && Mix_Playing(channel);
}

void Mixer::setVolume(int handle, int volume) {
    const int channel = channelOf(handle);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

int Mixer::mixerVolume(int volume) {
    return (std::clamp(volume, 0, 255) * MIX_MAX_VOLUME + 127) / 255;
}

int Mixer::channelOf(int handle) {
    if (!opened || handle < kChannels) return -1;
    const int channel = handle % kChannels;
    return starts[channel] == handle / kChannels ? channel : -1;
}

}  // namespace platform
