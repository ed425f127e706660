/*
 * Guards the process-wide mixer with one flag that says whether it is open. Opening, closing and
 * volume calls take the audio lock and reach the mixer only when the flag allows it, so a repeated
 * start or stop changes nothing, while isReady reads the atomic flag without the lock.
 */
#include "audio/SoundSystem.h"

#include "platform/Mixer.h"
#include "runtime/Globals.h"
#include "runtime/Object.h"
#include "runtime/Synchronized.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Read without the audio lock by clips deciding whether to load at all.
std::atomic<bool> audioReady{false};

}  // namespace

bool SoundSystem::startAudio(int mixBufferMs) {
    lang::Synchronized guard(lang::audioLock());
    // A failed open leaves the flag false, so the next call tries again.
    if (!audioReady) audioReady = platform::Mixer::open(mixBufferMs);
    return audioReady;
}

// The lock is held only inside each startAudio call, not across the wait, so other sound calls go
// on meanwhile.
bool SoundSystem::startWithRetries(int mixBufferMs, const std::atomic<bool>& stop, int retryDelayMs) {
    if (startAudio(mixBufferMs)) return true;
    // In short steps, so that a close during the wait is not kept waiting.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(retryDelayMs);
    while (!stop && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stop) return false;
    return startAudio(mixBufferMs) || startAudio(mixBufferMs);
}

void SoundSystem::stopAudio() {
    lang::Synchronized guard(lang::audioLock());
    if (audioReady) platform::Mixer::close();
    audioReady = false;
}

void SoundSystem::quieten() {
    lang::Synchronized guard(lang::audioLock());
    if (audioReady) platform::Mixer::letGoIfSilent();
}

bool SoundSystem::isReady() {
    return audioReady;
}

void SoundSystem::setEffectsVolume(int volume) {
    lang::Synchronized guard(lang::audioLock());
    if (audioReady) platform::Mixer::setEffectsVolume(volume);
}

int SoundSystem::storedVolume(int value) {
    return std::clamp(value, 0, 255);
}
