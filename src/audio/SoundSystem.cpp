#include "audio/SoundSystem.h"

#include "platform/Mixer.h"
#include "runtime/Globals.h"
#include "runtime/Object.h"
#include "runtime/Synchronized.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Read without the audio lock by clips deciding whether to load at all.
std::atomic<bool> audioReady{false};

}  // namespace

bool SoundSystem::startAudio(int mixBufferMs) {
    lang::Synchronized guard(lang::audioLock());
    if (!audioReady) audioReady = platform::Mixer::open(mixBufferMs);
    return audioReady;
}

bool SoundSystem::startWithRetries(int mixBufferMs, int retryDelayMs) {
    if (startAudio(mixBufferMs)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(retryDelayMs));
    return startAudio(mixBufferMs) || startAudio(mixBufferMs);
}

void SoundSystem::stopAudio() {
    lang::Synchronized guard(lang::audioLock());
    if (audioReady) platform::Mixer::close();
    audioReady = false;
}

bool SoundSystem::isReady() {
    return audioReady;
}

void SoundSystem::setEffectsVolume(int volume) {
    lang::Synchronized guard(lang::audioLock());
    if (audioReady) platform::Mixer::setEffectsVolume(volume);
}
