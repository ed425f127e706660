#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct openmpt_module;

namespace platform {

// A tracker module (.mod, .s3m, .xm and the other formats libopenmpt reads),
// rendered by libopenmpt and heard through the mixer's music hook. Several
// modules may play at once; each has its own volume and pause.
//
// A looped module repeats for as long as it plays, as tracker music in games
// does; played once, it ends where it would start over.
// Thread-safe: the audio thread renders while game threads start and stop.
class Module {
public:
    // Null when the bytes are not a module libopenmpt can read.
    static std::unique_ptr<Module> fromMemory(const void* bytes, std::size_t size);
    // Whether the bytes look like a module, whatever the name they came under.
    static bool isModule(const void* bytes, std::size_t size);

    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // From the start, not paused.
    void play(bool repeat);
    void stop();
    void setPaused(bool paused);
    bool isPaused() const;
    // True from play() until stop(), paused or not.
    bool isPlaying() const;
    // 0..255; a new module plays at 255.
    void setVolume(int volume);

    // The music hook: mixes every playing module into the silent interleaved
    // float stereo buffer at the given rate.
    static void mixPlaying(std::uint8_t* stream, int bytes, int rate);
    static void stopAll();
    // Whether any module plays unpaused, that is whether the music hook has anything to mix.
    static bool anyHeard();

private:
    explicit Module(openmpt_module* module) : module_(module) {}
    void render(std::uint8_t* stream, int bytes, int rate);

    openmpt_module* module_;
    bool playing_ = false;
    bool paused_ = false;
    int volume_ = 255;
    static constexpr std::size_t kFrameBytes = 2 * sizeof(float);

    std::vector<float> scratch_;
};

}  // namespace platform
