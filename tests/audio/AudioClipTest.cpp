// Clip behaviour that needs no measurement of the output: SDL's dummy driver
// plays in real time without a sound card, and an unknown driver is a machine
// without sound.

#include "audio/AudioClip.h"
#include "audio/AudioTestSupport.h"
#include "audio/SoundBytes.h"
#include "audio/SoundSystem.h"
#include "platform/ActivityCounts.h"
#include "platform/Mixer.h"
#include "resources/ResourceLibrary.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Files written here land in the build directory, the same folder the tests hand to
// AudioClip::fromAssetName, so a bare name such as "late.wav" means one file on both sides.
std::string buildPath(const std::string& name) {
    return std::string(SPRONGLE_BUILD_DIR) + "/" + name;
}

// Replaces whatever an earlier run left under that name. The stream closes when the function
// returns, so the bytes are on disk before a clip opens the path.
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class AudioClipTest : public ::testing::Test {
protected:
    // The overwriting 1 matters: two tests below select a driver that does not exist, and the
    // variable would otherwise carry over to the next test in the same process. SDL reads it when
    // audio is opened, so it has to be set before a test starts the system.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // Runs after a failed ASSERT as well, so a test that returns early does not leave its output
    // open for the next one.
    void TearDown() override { SoundSystem::stopAudio(); }

    // Needs a started SoundSystem, since a load without a device fails. The check is an EXPECT
    // because ASSERT returns without a value and cannot be used in a function that returns the
    // clip.
    static lang::Ref<AudioClip> effect(int milliseconds) {
        const std::vector<unsigned char> wav = soundbytes::squareWav(milliseconds, 8000);
        lang::Ref<AudioClip> clip = lang::make<AudioClip>();
        EXPECT_TRUE(clip->loadFromMemory(wav.data(), static_cast<int>(wav.size()), AudioClip::kEffect));
        return clip;
    }
};

TEST_F(AudioClipTest, WithoutADeviceEverythingIsSilentAndSafe) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The second argument of startWithRetries is the stop request. It stays false here, so nothing
    // shortens the wait of 50 ms.
    const std::atomic<bool> running{false};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(SoundSystem::startWithRetries(-1, running, 50));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50)) << "waits before retrying";
    EXPECT_FALSE(SoundSystem::isReady());
    // Volumes may be set while no output exists; the call has to pass without effect on what
    // follows.
    SoundSystem::setEffectsVolume(100);

    const std::string path = buildPath("silent.wav");
    writeFile(path, soundbytes::squareWav(50, 8000));
    const std::vector<unsigned char> module = soundbytes::squareModule();
    const int kinds[] = {AudioClip::kEffect, AudioClip::kStream, AudioClip::kModule};
    for (int kind : kinds) {
        lang::Ref<AudioClip> clip = lang::make<AudioClip>();
        // The file is readable and well formed, so only the lacking device makes this fail. That
        // is why the clip must not be marked as failed, unlike one whose file is absent.
        EXPECT_FALSE(clip->load(path.c_str(), kind));
        EXPECT_FALSE(clip->getLoadFailed()) << "a later play must still try";
        EXPECT_FALSE(clip->loadFromMemory(module.data(), static_cast<int>(module.size()), kind));
        clip->setVolume(10);
        clip->play();
        clip->loop();
        clip->pause();
        clip->stop();
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_FALSE(clip->hasSound());
    }
    // Stopping must also cope with a system that never came up, and with being stopped again by
    // TearDown.
    SoundSystem::stopAudio();
}

// The loading frame's start waits on the loader thread; closing the game
// must end that wait, or the close would wait out the whole retry delay.
TEST_F(AudioClipTest, AStopRequestEndsTheRetryWait) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        pauseFor(50);
        stop = true;
    });
    // A delay no test run outlasts: the call returns only because of the stop.
    EXPECT_FALSE(SoundSystem::startWithRetries(-1, stop, 24 * 3600 * 1000));
    // The closer thread refers to the local flag and must be joined before the flag goes away;
    // destroying a joinable std::thread would also end the program.
    closer.join();
    EXPECT_FALSE(SoundSystem::isReady());
}

// A stored buffer length may be any number; each still gives a working output.
TEST_F(AudioClipTest, AnyStoredBufferLengthOpensTheOutput) {
    // The two extremes test the arithmetic as well as the range: scaling INT_MAX milliseconds by a
    // sample rate overflows an int.
    const int lengths[] = {INT_MIN, -2, 0, 1, 93, 100000, INT_MAX};
    for (int ms : lengths) {
        EXPECT_TRUE(SoundSystem::startAudio(ms)) << ms;
        // Each length needs an output opened afresh, so the previous one is closed first.
        SoundSystem::stopAudio();
    }
}

TEST_F(AudioClipTest, AClipMadeBeforeTheSystemStartedLoadsItselfWhenUsed) {
    writeFile(buildPath("late.wav"), soundbytes::squareWav(300, 8000));
    writeFile(buildPath("late.mod"), soundbytes::squareModule());
    // Made while the system is down, both clips have a name and a folder but no sound yet. Playing
    // or looping them after the start is what loads them, with no explicit load call.
    lang::Ref<AudioClip> effect = AudioClip::fromAssetName("late.wav", true, SPRONGLE_BUILD_DIR);
    lang::Ref<AudioClip> music = AudioClip::fromAssetName("late.mod", true, SPRONGLE_BUILD_DIR);
    EXPECT_FALSE(effect->hasSound());
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    effect->play();
    EXPECT_TRUE(effect->isPlaying());
    music->loop();
    EXPECT_EQ(music->getKind(), AudioClip::kModule);
    EXPECT_TRUE(music->isPlaying());
}

// No such folder exists and the system is not started, so the kind can only come from the name. A
// lower-case module extension outweighs asEffect, with or without the leading plus; otherwise
// asEffect decides. "TUNE.MOD" with true is therefore an effect, while "tune.mod" with true is a
// module.
TEST_F(AudioClipTest, KindFollowsTheLowerCaseExtension) {
    struct Case {
        const char* name;
        bool asEffect;
        int kind;
    } cases[] = {
        {"bang.wav", true, AudioClip::kEffect},
        {"wind.ogg", false, AudioClip::kStream},
        {"tune.mod", true, AudioClip::kModule},
        {"tune.s3m", false, AudioClip::kModule},
        {"+tune.xm", true, AudioClip::kModule},
        {"TUNE.MOD", true, AudioClip::kEffect},
        {"tune.XM", false, AudioClip::kStream},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioClip::fromAssetName(c.name, c.asEffect, "/nowhere")->getKind(), c.kind) << c.name;
}

// Module bytes in an effect's or a stream's place used to be decoded whole,
// and a module that jumps back to its start decodes without end. Told by their
// bytes, they play as music: once when played, on and on when looped.
TEST_F(AudioClipTest, ModuleBytesUnderAnyNamePlayAsMusic) {
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    const std::vector<unsigned char> endless = soundbytes::squareModule(4);
    // By name alone CALM.XM and ping.wav would be effects and wind.ogg a stream, so a module kind
    // after loading shows that the bytes had the last word.
    struct Case {
        const char* file;
        bool asEffect;
    } cases[] = {
        {"CALM.XM", true},
        {"calm.it", false},
        {"ping.wav", true},
        {"wind.ogg", false},
    };
    for (const Case& c : cases) {
        writeFile(buildPath(c.file), endless);
        lang::Ref<AudioClip> clip = AudioClip::fromAssetName(c.file, c.asEffect, SPRONGLE_BUILD_DIR);
        ASSERT_TRUE(clip->hasSound()) << c.file;
        EXPECT_EQ(clip->getKind(), AudioClip::kModule) << c.file;
        clip->play();
        EXPECT_TRUE(clip->isPlaying()) << c.file;
        EXPECT_TRUE(waitFor([&] { return !clip->isPlaying(); }, 10000)) << c.file << " played once ends";
        clip->loop();
        // This pause has to outlast one pass of the module; if it were shorter, a clip that plays
        // only once would meet the check too.
        pauseFor(700);
        EXPECT_TRUE(clip->isPlaying()) << c.file << " looped goes on past its end";
        clip->stop();
    }
}

TEST_F(AudioClipTest, UnreadableSoundsStaySilent) {
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    const std::string text = "this is not a sound at all, only some words";
    const std::vector<unsigned char> junk(text.begin(), text.end());
    const int kinds[] = {AudioClip::kEffect, AudioClip::kStream, AudioClip::kModule, 7};
    for (int kind : kinds) {
        lang::Ref<AudioClip> clip = lang::make<AudioClip>();
        EXPECT_FALSE(clip->loadFromMemory(junk.data(), static_cast<int>(junk.size()), kind)) << kind;
        // A null pointer with a positive length must be refused before the length is used for
        // reading.
        EXPECT_FALSE(clip->loadFromMemory(nullptr, 10, kind)) << kind;
        clip->play();
        clip->loop();
        EXPECT_FALSE(clip->isPlaying()) << kind;
    }
}

TEST_F(AudioClipTest, AFailedLoadIsNotRetriedUntilLoadedAgain) {
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    const std::string path = buildPath("appears-later.wav");
    // The test writes this file itself further down, so a copy from an earlier run would let the
    // first load succeed. If there is none, the failed removal does not matter.
    std::remove(path.c_str());
    lang::Ref<AudioClip> clip = lang::make<AudioClip>();
    EXPECT_FALSE(clip->load(path.c_str(), AudioClip::kEffect));
    EXPECT_TRUE(clip->getLoadFailed());

    writeFile(path, soundbytes::squareWav(300, 8000));
    // The file is there by now, but play does not look again after a failure. Only the explicit
    // load clears the mark, which keeps a missing sound from costing a disk access at every play.
    clip->play();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(clip->load(path.c_str(), AudioClip::kEffect));
    EXPECT_FALSE(clip->getLoadFailed());
    clip->play();
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(AudioClipTest, PlayingAgainRestartsAndStopsOnlyItsOwnSound) {
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    lang::Ref<AudioClip> shortOne = effect(40);
    lang::Ref<AudioClip> longOne = effect(1000);
    shortOne->play();
    // A second play while the first still sounds restarts the clip.
    shortOne->play();
    EXPECT_TRUE(shortOne->isPlaying());
    // The rest depends on the short sound having ended and given up its channel, hence an ASSERT.
    ASSERT_TRUE(waitFor([&] { return !shortOne->isPlaying(); }, 2000));
    // The long sound now takes the channel the short one had; stopping the
    // short one again must not cut it off.
    longOne->play();
    shortOne->stop();
    shortOne->pause();
    shortOne->setVolume(0);
    EXPECT_TRUE(longOne->isPlaying());
    longOne->stop();
    EXPECT_FALSE(longOne->isPlaying());
}

TEST_F(AudioClipTest, StoppingTheSystemSilencesClipsThatStillHoldSounds) {
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    lang::Ref<AudioClip> clip = effect(1000);
    const std::vector<unsigned char> module = soundbytes::squareModule();
    lang::Ref<AudioClip> music = lang::make<AudioClip>();
    ASSERT_TRUE(music->loadFromMemory(module.data(), static_cast<int>(module.size()), AudioClip::kModule));
    clip->loop();
    music->loop();
    // Both clips are still looping and keep their loaded sounds. After this, their calls must
    // notice that the output is gone instead of using channels from before the stop.
    SoundSystem::stopAudio();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    clip->play();
    clip->setVolume(30);
    EXPECT_FALSE(clip->isPlaying());
    // Started again, the clips play what they already hold; nothing resumes by itself.
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    EXPECT_FALSE(music->isPlaying());
    clip->play();
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(AudioClipTest, LoopingAPausedSoundResumesIt) {
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    lang::Ref<AudioClip> clip = effect(1000);
    clip->loop();
    clip->pause();
    pauseFor(100);
    // A paused sound counts as playing; isPlaying tells whether there is something to resume, not
    // whether it can be heard.
    EXPECT_TRUE(clip->isPlaying());
    clip->loop();
    EXPECT_TRUE(clip->isPlaying());
    // A loop of a sound that has ended starts it again at once.
    lang::Ref<AudioClip> blip = effect(20);
    blip->play();
    ASSERT_TRUE(waitFor([&] { return !blip->isPlaying(); }, 2000));
    blip->loop();
    EXPECT_TRUE(blip->isPlaying());
}

// An open device wakes its thread to mix, silence or not: it is open only while
// something is to be heard, and what was playing or paused survives its going.
TEST_F(AudioClipTest, TheDeviceIsOpenOnlyWhileSomethingIsToBeHeard) {
    using platform::Mixer;
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    EXPECT_FALSE(Mixer::deviceOpen()) << "open with nothing played yet";

    lang::Ref<AudioClip> blip = effect(1000);
    // The count runs on across the process, so it is compared with a snapshot, not with zero.
    const auto mixedBefore = platform::ActivityCounts::audioCallbacks();
    blip->play();
    EXPECT_TRUE(Mixer::deviceOpen());
    EXPECT_TRUE(waitFor([&] { return platform::ActivityCounts::audioCallbacks() > mixedBefore; }, 5000))
        << "the device opened for a sound never asked for a buffer";
    // Paused, the sound is kept: the device with it.
    blip->pause();
    // Calling quieten directly closes an idle device at once, without waiting for the delay that a
    // sound ending by itself goes through. Here it must find the paused effect and leave the
    // device open.
    SoundSystem::quieten();
    EXPECT_TRUE(Mixer::deviceOpen());
    blip->loop();
    EXPECT_TRUE(blip->isPlaying());
    blip->stop();
    SoundSystem::quieten();
    EXPECT_FALSE(Mixer::deviceOpen());
    const auto mixedAtClose = platform::ActivityCounts::audioCallbacks();
    pauseFor(200);
    // Equality is exact: a single callback after the close fails the test.
    EXPECT_EQ(platform::ActivityCounts::audioCallbacks(), mixedAtClose) << "a closed device was asked to mix";

    // A paused module is not heard and keeps its place; resumed, it opens the device again.
    const std::vector<unsigned char> tune = soundbytes::squareModule(4);
    lang::Ref<AudioClip> music = lang::make<AudioClip>();
    ASSERT_TRUE(music->loadFromMemory(tune.data(), static_cast<int>(tune.size()), AudioClip::kModule));
    music->loop();
    EXPECT_TRUE(Mixer::deviceOpen());
    music->pause();
    SoundSystem::quieten();
    EXPECT_FALSE(Mixer::deviceOpen());
    // The module still counts as playing although its device is closed, since its place is held by
    // the clip and not by the output.
    EXPECT_TRUE(music->isPlaying());
    music->loop();
    EXPECT_TRUE(Mixer::deviceOpen());
    music->stop();

    // A sound that ends by itself lets the device go a little later.
    lang::Ref<AudioClip> tick = effect(20);
    tick->play();
    EXPECT_TRUE(Mixer::deviceOpen());
    // The limit only bounds a failure; the wait ends as soon as the device closes by itself, with
    // no call to quieten.
    EXPECT_TRUE(waitFor([] { return !Mixer::deviceOpen(); }, 15000)) << "the device stayed open after the sound";
    // And the next sound plays at once.
    tick->play();
    EXPECT_TRUE(tick->isPlaying());
}

TEST_F(AudioClipTest, ClipsMayBeUsedFromSeveralThreadsAtOnce) {
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    lang::Ref<AudioClip> clip = effect(30);
    const std::vector<unsigned char> module = soundbytes::squareModule();
    lang::Ref<AudioClip> music = lang::make<AudioClip>();
    ASSERT_TRUE(music->loadFromMemory(module.data(), static_cast<int>(module.size()), AudioClip::kModule));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        // t is copied because the loop goes on changing it. The clips are captured by reference,
        // which holds because every thread is joined before they go out of scope.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; i++) {
                AudioClip* target = (i + t) % 2 ? clip.get() : music.get();
                // i * 7 + t is odd exactly when i + t is, so the clip gets loop, stop and the
                // effects volume, and the music gets play, pause and its own volume. At i = 0 the
                // four threads take cases 0 to 3: play music, loop clip, pause music, stop clip.
                // Changing either formula changes this pairing.
                switch ((i * 7 + t) % 6) {
                case 0: target->play(); break;
                case 1: target->loop(); break;
                case 2: target->pause(); break;
                case 3: target->stop(); break;
                case 4: target->setVolume(i % 256); break;
                default: SoundSystem::setEffectsVolume(i % 256); break;
                }
                // The answer depends on timing and is dropped; the call is here to read the state
                // while other threads change it.
                target->isPlaying();
            }
        });
    }
    // Joined before the final stops, or a thread still running could start a sound again after
    // them.
    for (std::thread& thread : threads) thread.join();
    music->stop();
    clip->stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(AudioClipTest, EmbeddedSoundsComeFromTheArchive) {
    const std::string folder = buildPath("audio-archive");
    std::system(("mkdir -p '" + folder + "'").c_str());
    const std::string archive = folder + "/" + ResourceLibrary::kFileName;
    // Removed so that ZIP_CREATE starts an empty archive and no entry from an earlier run can
    // answer for this one.
    std::remove(archive.c_str());
    const std::vector<unsigned char> wav = soundbytes::squareWav(500, 8000);
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE, &error);
    ASSERT_NE(zip, nullptr);
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // wav must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, wav.data(), wav.size(), 0);
    // The result is the entry's index, and 0 is a valid one, so only negative values are failures.
    ASSERT_GE(zip_file_add(zip, "Ping.wav", source, ZIP_FL_OVERWRITE), 0);
    // Closing is what writes the archive to disk, so it has to come before anything looks a sound
    // up in it.
    ASSERT_EQ(zip_close(zip), 0);
    ResourceLibrary::setDataDirectory(folder);

    ASSERT_TRUE(SoundSystem::startAudio(-1));
    // The leading plus sends the lookup to the archive, and "/nowhere" shows that the folder plays
    // no part. The entry is stored as "Ping.wav", so the match must ignore case.
    lang::Ref<AudioClip> ping = AudioClip::fromAssetName("+ping.wav", true, "/nowhere");
    EXPECT_TRUE(ping->hasSound());
    ping->play();
    EXPECT_TRUE(ping->isPlaying());
    lang::Ref<AudioClip> missing = AudioClip::fromAssetName("+missing.wav", true, "/nowhere");
    // With the system running, a name the archive lacks is a real failure, so it is marked at
    // once.
    EXPECT_TRUE(missing->getLoadFailed());
    // The data directory is static state that outlives the test; left alone, later tests in this
    // process would go on reading this small archive.
    ResourceLibrary::setDataDirectory("");
}

}  // namespace
