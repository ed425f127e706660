#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <memory>

namespace platform {
class MixerChunk;
class Module;
}

// One sound of the game: an effect, a streamed sound or a music module, loaded
// by asset name and played on the sound system's mixer. Every call into the
// mixer is made under the process-wide audio lock, so clips may be used from
// any thread. A clip whose sound could not be loaded stays silent.
class AudioClip : public lang::Object {
public:
    enum Kind { kEffect = 0, kStream = 1, kModule = 2 };

    // The loading frame's way of making a clip from a sound name: a name ending
    // in ".mod", ".s3m" or ".xm" (in lower case) is a module, anything else an
    // effect or a streamed sound as asked, until the bytes are read: module
    // bytes make a module whatever the name. "+name" is read from the resource
    // archive, any other name from a file in `directory`. Never null.
    static lang::Ref<AudioClip> fromAssetName(const lang::String& name, bool asEffect,
                                              const lang::String& directory);

    AudioClip();
    ~AudioClip() override;

    // The name is kept for an automatic load at the next play or loop. False,
    // without trying, while the sound system is not started; a failed attempt
    // stops further automatic loads until the next explicit load.
    bool load(const lang::String& name, int kind);
    bool loadFromMemory(const unsigned char* bytes, int size, int kind);
    void unload();
    bool isPlaying();

    virtual void pause();
    virtual void play();
    virtual void loop();
    virtual void stop();
    // Start or resume looping; a paused clip goes on where it stopped.
    virtual void doLoop();
    virtual void doPause();
    // Play once from the start, stopping an earlier playback first. A module
    // plays to the point where it would start over; looped, it goes on.
    virtual void doPlay();
    virtual void doStop();
    // 0..255, remembered and applied to this and every later playback.
    virtual void setVolume(int volume);

    bool instanceOf(const char* className) const override;

    int getKind() const { return kind; }
    // -1 until setVolume is called.
    int getVolume() const { return volume; }
    bool hasSound() const;
    bool getLoadFailed() const { return loadFailed; }

private:
    void ensureLoaded();
    // The volume a new playback starts at: full until one is set.
    int startVolume() const { return volume == -1 ? 255 : volume; }

    std::unique_ptr<platform::MixerChunk> chunk;
    std::unique_ptr<platform::Module> module;
    int channel = -1;
    int volume = -1;
    int kind = kEffect;
    lang::String name;
    bool loadFailed = false;
};
