#include "audio/AudioClip.h"

#include "audio/SoundSystem.h"
#include "platform/Mixer.h"
#include "platform/MixerChunk.h"
#include "platform/Module.h"
#include "resources/FileInputStream.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"
#include "runtime/Globals.h"
#include "runtime/Synchronized.h"

#include <vector>

namespace {

// The whole asset: "+name" from the archive, any other name from its file.
// False, with nothing read, when it cannot be had.
bool readAsset(const lang::String& name, std::vector<unsigned char>& bytes) {
    if (name.startsWith("+")) return ResourceLibrary().read(name.c_str(), bytes);
    try {
        lang::Ref<FileInputStream> stream = lang::adopt(new FileInputStream(name));
        bytes.resize(2048);
        std::size_t filled = 0;
        for (;;) {
            const int count = stream->read(bytes.data(), static_cast<int>(filled),
                                           static_cast<int>(bytes.size() - filled));
            if (count <= 0) break;
            filled += static_cast<std::size_t>(count);
            if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        }
        bytes.resize(filled);
        return true;
    } catch (lang::Exception* e) {
        e->release();
        bytes.clear();
        return false;
    }
}

}  // namespace

lang::Ref<AudioClip> AudioClip::fromAssetName(const lang::String& name, bool asEffect,
                                              const lang::String& directory) {
    int kind = asEffect ? kEffect : kStream;
    if (name.endsWith(".s3m") || name.endsWith(".mod") || name.endsWith(".xm")) kind = kModule;
    lang::String path = name;
    if (!name.startsWith("+") && directory.length() > 0) {
        path = directory;
        if (!directory.endsWith("/")) path += "/";
        path += name;
    }
    lang::Ref<AudioClip> clip = lang::make<AudioClip>();
    clip->load(path, kind);
    return clip;
}

AudioClip::AudioClip() = default;

AudioClip::~AudioClip() {
    unload();
}

bool AudioClip::load(const lang::String& newName, int newKind) {
    lang::Synchronized guard(lang::audioLock());
    if (!name.equals(newName)) name = newName;
    // Kept with the name even when the system is not started yet, so that the
    // automatic load later reads a module as a module.
    kind = newKind;
    if (!SoundSystem::isReady()) return false;
    unload();
    std::vector<unsigned char> bytes;
    if (readAsset(name, bytes)) loadFromMemory(bytes.data(), static_cast<int>(bytes.size()), newKind);
    loadFailed = !hasSound();
    return !loadFailed;
}

bool AudioClip::loadFromMemory(const unsigned char* bytes, int size, int newKind) {
    lang::Synchronized guard(lang::audioLock());
    if (!SoundSystem::isReady()) return false;
    kind = newKind;
    // The earlier sound goes first, so that a clip never holds two.
    unload();
    if (bytes == nullptr || size <= 0) return false;
    const auto length = static_cast<std::size_t>(size);
    // A module is told by its bytes: under an effect's or a stream's name
    // (an upper-case ".XM", another tracker format) it is still music, which
    // plays as it goes instead of being decoded whole.
    if (kind == kModule || ((kind == kEffect || kind == kStream) && platform::Module::isModule(bytes, length))) {
        module = platform::Module::fromMemory(bytes, length);
        if (module) kind = kModule;
    } else if (kind == kEffect || kind == kStream) {
        chunk = platform::MixerChunk::fromMemory(bytes, length);
    }
    return hasSound();
}

void AudioClip::unload() {
    lang::Synchronized guard(lang::audioLock());
    chunk.reset();
    module.reset();
}

bool AudioClip::isPlaying() {
    lang::Synchronized guard(lang::audioLock());
    if (kind == kModule) return module && module->isPlaying();
    return platform::Mixer::isPlaying(channel);
}

bool AudioClip::hasSound() const {
    return chunk || module;
}

void AudioClip::pause() {
    doPause();
}

void AudioClip::play() {
    doPlay();
}

void AudioClip::loop() {
    doLoop();
}

void AudioClip::stop() {
    doStop();
}

void AudioClip::ensureLoaded() {
    if (!hasSound() && name.length() > 0 && !loadFailed) load(name, kind);
}

void AudioClip::doLoop() {
    lang::Synchronized guard(lang::audioLock());
    ensureLoaded();
    if (module) {
        // The volume first: the audio thread may mix a buffer in between.
        if (volume != -1) module->setVolume(volume);
        if (module->isPaused())
            module->setPaused(false);
        else
            module->play(true);
    } else if (chunk) {
        // A playback that has ended is started again at once rather than on a
        // second loop().
        if (platform::Mixer::isPaused(channel)) {
            if (volume != -1) platform::Mixer::setVolume(channel, volume);
            platform::Mixer::setPaused(channel, false);
        } else if (!platform::Mixer::isPlaying(channel)) {
            channel = platform::Mixer::play(*chunk, true, channel, startVolume());
        } else if (volume != -1) {
            platform::Mixer::setVolume(channel, volume);
        }
    }
}

void AudioClip::doPause() {
    lang::Synchronized guard(lang::audioLock());
    if (kind == kModule) {
        if (module && module->isPlaying()) module->setPaused(true);
    } else if (channel != -1) {
        platform::Mixer::setPaused(channel, true);
    }
}

void AudioClip::doPlay() {
    lang::Synchronized guard(lang::audioLock());
    ensureLoaded();
    if (!hasSound()) return;
    doStop();
    if (module) {
        if (volume != -1) module->setVolume(volume);
        module->play(false);
    } else {
        channel = platform::Mixer::play(*chunk, false, channel, startVolume());
    }
}

void AudioClip::doStop() {
    lang::Synchronized guard(lang::audioLock());
    if (kind == kModule) {
        if (module && module->isPlaying()) module->stop();
    } else if (channel != -1) {
        platform::Mixer::stop(channel);
        channel = -1;
    }
}

void AudioClip::setVolume(int newVolume) {
    lang::Synchronized guard(lang::audioLock());
    volume = newVolume;
    if (kind == kModule) {
        if (module && module->isPlaying()) module->setVolume(volume);
    } else if (channel != -1) {
        platform::Mixer::setVolume(channel, volume);
    }
}

bool AudioClip::instanceOf(const char* className) const {
    return isClassName(className, "AudioClip") || Object::instanceOf(className);
}
