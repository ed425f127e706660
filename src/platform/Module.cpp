/*
 * Keeps a shared list of the modules now playing and adds their sound into one output buffer.
 * play() puts a module on the list; stop(), stopAll(), the destructor or the end of the music
 * takes it off. mixPlaying() walks the list and lets each unpaused module render its next frames.
 * One mutex covers the list, the flags and the volumes, so a change waits for a mix pass in
 * progress.
 */
#include "platform/Module.h"

#include "platform/Mixer.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// Guards the list and every module's play state against the audio thread.
std::mutex playingLock;
// Bare pointers, not owned. Whenever the lock is free, a module is listed once if playing_ is true
// and not at all otherwise.
std::vector<Module*> playingModules;

// The caller must already hold playingLock. A module that is not listed changes nothing.
void forget(Module* module) {
    playingModules.erase(std::remove(playingModules.begin(), playingModules.end(), module),
                         playingModules.end());
}

}  // namespace

std::unique_ptr<Module> Module::fromMemory(const void* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0) return nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes, size, openmpt_log_func_silent, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr) return nullptr;
    return std::unique_ptr<Module>(new Module(module));
}

bool Module::isModule(const void* bytes, std::size_t size) {
    return bytes != nullptr && size > 0 &&
           openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, bytes, size, size, openmpt_log_func_silent,
                                     nullptr, nullptr, nullptr, nullptr, nullptr) == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

Module::~Module() {
    {
        // Once off the list the module is out of the audio thread's reach, so it can be destroyed
        // after the lock is released.
        std::lock_guard<std::mutex> guard(playingLock);
        forget(this);
    }
    openmpt_module_destroy(module_);
}

void Module::play(bool repeat) {
    // Done before taking the lock, so opening the device does not hold up a mix pass.
    Mixer::keepDeviceOpen();
    std::lock_guard<std::mutex> guard(playingLock);
    // To libopenmpt -1 means repeat forever and 0 means play once.
    openmpt_module_set_repeat_count(module_, repeat ? -1 : 0);
    openmpt_module_set_position_seconds(module_, 0.0);
    paused_ = false;
    // A module already playing is only rewound; listed twice, it would be rendered twice per
    // buffer.
    if (!playing_) playingModules.push_back(this);
    playing_ = true;
}

void Module::stop() {
    std::lock_guard<std::mutex> guard(playingLock);
    playing_ = false;
    paused_ = false;
    forget(this);
}

void Module::setPaused(bool paused) {
    if (!paused) Mixer::keepDeviceOpen();
    std::lock_guard<std::mutex> guard(playingLock);
    paused_ = paused;
}

bool Module::isPaused() const {
    std::lock_guard<std::mutex> guard(playingLock);
    return paused_;
}

bool Module::isPlaying() const {
    std::lock_guard<std::mutex> guard(playingLock);
    return playing_;
}

void Module::setVolume(int volume) {
    std::lock_guard<std::mutex> guard(playingLock);
    volume_ = std::clamp(volume, 0, 255);
}

void Module::mixPlaying(std::uint8_t* stream, int bytes, int rate) {
    std::lock_guard<std::mutex> guard(playingLock);
    // Collected first, because erasing inside the loop would invalidate its iterators.
    std::vector<Module*> ended;
    for (Module* module : playingModules) {
        if (!module->paused_) module->render(stream, bytes, rate);
        if (!module->playing_) ended.push_back(module);
    }
    for (Module* module : ended) forget(module);
}

bool Module::anyHeard() {
    std::lock_guard<std::mutex> guard(playingLock);
    return std::any_of(playingModules.begin(), playingModules.end(), [](const Module* m) { return !m->paused_; });
}

void Module::stopAll() {
    std::lock_guard<std::mutex> guard(playingLock);
    for (Module* module : playingModules) {
        // With playing_ left true, a later play() would not list the module again.
        module->playing_ = false;
        module->paused_ = false;
    }
    playingModules.clear();
}

// Runs under mixPlaying()'s lock. A frame is two floats, 8 bytes, so a 4096-byte stream asks for
// 512 frames and 1024 floats.
void Module::render(std::uint8_t* stream, int bytes, int rate) {
    const std::size_t frames = static_cast<std::size_t>(bytes) / kFrameBytes;
    scratch_.resize(frames * 2);
    const std::size_t rendered = openmpt_module_read_interleaved_float_stereo(module_, rate, frames, scratch_.data());
    // Fewer frames than asked means the module has come to its end.
    if (rendered < frames) playing_ = false;
    // Adds to what the stream holds, so modules sum up. Only the rendered frames are mixed, which
    // keeps the unused tail of scratch_ out.
    SDL_MixAudioFormat(stream, reinterpret_cast<const Uint8*>(scratch_.data()), AUDIO_F32SYS,
                       static_cast<Uint32>(rendered * kFrameBytes), Mixer::mixerVolume(volume_));
}

}  // namespace platform
