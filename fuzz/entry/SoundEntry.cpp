#include "FuzzEntries.h"
#include "Support.h"

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "platform/Module.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdlib>
#include <vector>

namespace fuzzentry {

namespace {

// Silent output that still runs the mixer in real time, as a headless game does.
bool startSilentOutput()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SoundSystem::startAudio(-1);
}

}  // namespace

void sound(const uint8_t* data, size_t size)
{
    static const bool started = startSilentOutput();
    if (!started)
        std::abort();
    const std::string folder = scratchFolder("sound");
    // The names a data file may give: an upper-case module extension (an effect by
    // its name), a module by its name, and a streamed sound.
    const struct {
        const char* name;
        bool asEffect;
    } slots[] = {{"CALM.XM", true}, {"tune.xm", true}, {"wind.wav", false}};
    for (const auto& slot : slots) {
        if (!writeFile(folder + "/" + slot.name, data, size))
            return;
        const lang::Ref<AudioClip> clip = AudioClip::fromAssetName(slot.name, slot.asEffect, folder.c_str());
        clip->setVolume(200);
        clip->play();
        clip->loop();
        clip->pause();
        clip->stop();
    }
    // What the audio thread does with a module, here where a fault shows at once.
    const std::unique_ptr<platform::Module> module = platform::Module::fromMemory(data, size);
    if (module) {
        module->play(true);
        std::vector<float> buffer(2 * 2048);
        for (int i = 0; i < 4; i++)
            platform::Module::mixPlaying(reinterpret_cast<uint8_t*>(buffer.data()),
                                         static_cast<int>(buffer.size() * sizeof(float)), 44100);
        module->stop();
    }
}

}  // namespace fuzzentry
