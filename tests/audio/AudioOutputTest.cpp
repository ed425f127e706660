// What reaches the speakers, measured through SDL's disk driver.

#include "audio/AudioClip.h"
#include "audio/AudioTestSupport.h"
#include "audio/DiskOutput.h"
#include "audio/SoundBytes.h"
#include "audio/SoundSystem.h"
#include "support/BuiltGame.h"
#include "resources/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class AudioOutputTest : public ::testing::Test {
protected:
    void TearDown() override { SoundSystem::stopAudio(); }

    static lang::Ref<AudioClip> clipOf(const std::vector<unsigned char>& bytes, int kind) {
        lang::Ref<AudioClip> clip = lang::make<AudioClip>();
        EXPECT_TRUE(clip->loadFromMemory(bytes.data(), static_cast<int>(bytes.size()), kind));
        return clip;
    }
};

struct VolumeCase {
    const char* file;
    int clipVolume;     // -1: never set
    int effectsVolume;  // the master volume of every effect
};

// Energy of one play of a 150 ms effect.
double effectEnergy(const VolumeCase& c) {
    DiskOutput output(c.file);
    EXPECT_TRUE(SoundSystem::startAudio(-1));
    SoundSystem::setEffectsVolume(c.effectsVolume);
    const std::vector<unsigned char> wav = soundbytes::squareWav(150, 8000);
    lang::Ref<AudioClip> clip = lang::make<AudioClip>();
    EXPECT_TRUE(clip->loadFromMemory(wav.data(), static_cast<int>(wav.size()), AudioClip::kEffect));
    // Set before any playback: the volume must reach the next start.
    if (c.clipVolume != -1) clip->setVolume(c.clipVolume);
    clip->play();
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(waitFor([&] { return !clip->isPlaying(); }, 3000));
    // The end of the sound is mixed; let it reach the file.
    EXPECT_TRUE(output.listen(100));
    SoundSystem::stopAudio();
    return output.energy();
}

TEST_F(AudioOutputTest, VolumeScalesTheEnergyOfAnEffect) {
    const double full = effectEnergy({"volume_full", -1, 255});
    ASSERT_GT(full, 0.0);
    // 64 of 255 is a quarter of the amplitude, a sixteenth of the energy.
    const VolumeCase quarter[] = {
        {"volume_clip64", 64, 255},
        {"volume_effects64", -1, 64},
    };
    for (const VolumeCase& c : quarter) {
        const double ratio = effectEnergy(c) / full;
        EXPECT_GT(ratio, 1.0 / 20) << c.file;
        EXPECT_LT(ratio, 1.0 / 12) << c.file;
    }
    EXPECT_NEAR(effectEnergy({"volume_clip255", 255, 255}) / full, 1.0, 0.05);
}

TEST_F(AudioOutputTest, ModulePausesResumesAndStops) {
    DiskOutput output("module_pause");
    ASSERT_TRUE(SoundSystem::startAudio(-1));
    lang::Ref<AudioClip> music = clipOf(soundbytes::squareModule(), AudioClip::kModule);
    // The effects master volume leaves music alone.
    SoundSystem::setEffectsVolume(0);
    music->loop();
    EXPECT_TRUE(output.listen(400));
    music->pause();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(output.listen(400));
    music->loop();
    EXPECT_TRUE(output.listen(400));
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(output.listen(400));
    SoundSystem::stopAudio();
    EXPECT_EQ(output.shape(20, 200), "x.x.");
}

TEST_F(AudioOutputTest, LoopedSoundsRepeatUntilStopped) {
    const int kinds[] = {AudioClip::kEffect, AudioClip::kStream};
    for (int kind : kinds) {
        DiskOutput output(kind == AudioClip::kEffect ? "loop_effect" : "loop_stream");
        ASSERT_TRUE(SoundSystem::startAudio(-1));
        lang::Ref<AudioClip> clip = clipOf(soundbytes::squareWav(100, 8000), kind);
        clip->loop();
        EXPECT_TRUE(output.listen(500));
        EXPECT_TRUE(clip->isPlaying()) << kind;
        clip->stop();
        EXPECT_FALSE(clip->isPlaying()) << kind;
        EXPECT_TRUE(output.listen(400));
        SoundSystem::stopAudio();
        EXPECT_EQ(output.shape(20, 200), "x.") << kind;
    }
}

TEST_F(AudioOutputTest, ModuleVolumeScalesItsEnergy) {
    double energy[2];
    const int volumes[] = {255, 64};
    for (int i = 0; i < 2; i++) {
        DiskOutput output(i == 0 ? "module_full" : "module_quarter");
        ASSERT_TRUE(SoundSystem::startAudio(-1));
        lang::Ref<AudioClip> music = clipOf(soundbytes::squareModule(), AudioClip::kModule);
        music->setVolume(volumes[i]);
        music->play();
        EXPECT_TRUE(output.listen(300));
        SoundSystem::stopAudio();
        energy[i] = output.power();
    }
    ASSERT_GT(energy[0], 0.0);
    // Loudness per sample: the two runs need not write quite as much.
    EXPECT_GT(energy[1] / energy[0], 1.0 / 32);
    EXPECT_LT(energy[1] / energy[0], 1.0 / 8);
}

// What the limiter must do, shown with sounds whose peaks are known: one
// quiet effect keeps its own level, two loud ones at once are held just below
// full scale rather than cut off or halved.
TEST_F(AudioOutputTest, SoundsTogetherStayBelowFullScaleWithoutGettingQuieter) {
    struct Case {
        const char* file;
        int amplitude;
        int copies;
        double lowestPeak, highestPeak;
    } cases[] = {
        {"limit_quiet", 8000, 1, 7990, 8010},
        {"limit_loud", 30000, 2, 0.9 * 32768, 32766},
    };
    for (const Case& c : cases) {
        DiskOutput output(c.file);
        ASSERT_TRUE(SoundSystem::startAudio(-1));
        std::vector<lang::Ref<AudioClip>> clips;
        for (int i = 0; i < c.copies; i++) clips.push_back(clipOf(soundbytes::squareWav(300, c.amplitude), AudioClip::kEffect));
        for (auto& clip : clips) clip->play();
        EXPECT_TRUE(waitFor([&] { return !clips.back()->isPlaying(); }, 3000));
        EXPECT_TRUE(output.listen(100));
        SoundSystem::stopAudio();
        EXPECT_EQ(output.clippedSamples(), 0u) << c.file;
        EXPECT_GE(output.peak(), c.lowestPeak) << c.file;
        EXPECT_LE(output.peak(), c.highestPeak) << c.file;
    }
}

// The game's loudest moments: line clears with a cascade, falls and bounces,
// and a level bonus, over its music, at the default volumes and the slider's
// other corners. Through the mixer as it was, the default volumes cut off
// samples at full scale several times a second.
TEST_F(AudioOutputTest, TheGamesLoudestMomentsNeverReachFullScale) {
    if (!std::filesystem::exists(support::BuiltGame::archive()))
        GTEST_SKIP() << "no built content at " << support::BuiltGame::archive();
    ResourceLibrary::setDataDirectory(support::BuiltGame::buildDir().string());
    struct Volumes {
        int effects, music;
    } volumes[] = {{255, 255}, {255, 0}, {0, 255}, {255, 128}, {128, 128}};
    for (const Volumes& v : volumes) {
        const std::string name = "mix_" + std::to_string(v.effects) + "_" + std::to_string(v.music);
        DiskOutput output(name);
        ASSERT_TRUE(SoundSystem::startAudio(-1));
        SoundSystem::setEffectsVolume(v.effects);
        lang::Ref<AudioClip> music = AudioClip::fromAssetName("+calm.xm", false, "");
        ASSERT_TRUE(music->hasSound());
        music->setVolume(v.music);
        music->loop();
        std::vector<lang::Ref<AudioClip>> sounds;
        for (const char* sound : {"+line.wav", "+cascade.wav", "+fall1.wav", "+bounce1.wav", "+bounce2.wav", "+levelbonus.wav"}) {
            sounds.push_back(AudioClip::fromAssetName(sound, true, ""));
            ASSERT_TRUE(sounds.back()->hasSound()) << sound;
        }
        EXPECT_TRUE(output.listen(300));
        for (int clear = 0; clear < 3; clear++) {
            sounds[0]->play();
            sounds[1]->play();
            if (clear == 1) sounds[5]->play();
            EXPECT_TRUE(output.listen(150));
            sounds[2]->play();
            sounds[3]->play();
            EXPECT_TRUE(output.listen(100));
            sounds[4]->play();
            EXPECT_TRUE(output.listen(350));
        }
        EXPECT_TRUE(output.listen(300));
        SoundSystem::stopAudio();
        EXPECT_EQ(output.clippedSamples(), 0u) << "effects " << v.effects << ", music " << v.music;
        EXPECT_GT(output.peak(), 1000.0) << "effects " << v.effects << ", music " << v.music;
    }
    ResourceLibrary::setDataDirectory("");
}

}  // namespace
