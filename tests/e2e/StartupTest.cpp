// The program from start to shutdown, headless, on a data file and archive of
// the test's own: the loader's whole pass, the game's start and the orderly end.

#include "audio/AudioClip.h"
#include "engine/GameCanvas.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "platform/WindowSystem.h"
#include "resources/PackScramble.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"
#include "runtime/ObjectArray.h"
#include "store/User.h"
#include "window/Frame.h"
#include "window/Program.h"

#include "E2eFiles.h"
#include "ProcessThreads.h"

#include "support/FreshFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace e2e;

namespace {

// What the loader handed over, and whether the game was started.
struct Seen {
    std::vector<std::string> images; // "-" none, "e" empty, else the first pixel as rrggbb
    std::vector<int> clipKinds;      // -1 for none
    bool started = false;
};

// The real canvas with the game's two answers: it accepts what the loader
// gives and, once started, asks the window to close, as a player would.
class ProbeCanvas : public GameCanvas {
public:
    explicit ProbeCanvas(Seen& seen) : seen(seen) {}

    void init(const lang::String& dir, lang::Object* owner, const lang::String& dataFile, int unused) override
    {
        GameCanvas::init(dir, owner, dataFile, unused);
        readResourceList(dir);
    }
    bool acceptResources() override { return true; }
    void resourcesLoaded(ImageArray* images, lang::ObjectArray* clips) override
    {
        for (int i = 0; i < images->length(); ++i) {
            Image* image = images->get(i);
            char colour[8];
            if (image && image->isLoaded())
                std::snprintf(colour, sizeof colour, "%06x", image->getPixels()[0] & 0xFFFFFF);
            seen.images.push_back(!image ? "-" : !image->isLoaded() ? "e" : colour);
        }
        for (int i = 0; i < clips->length(); ++i) {
            auto* clip = static_cast<AudioClip*>(clips->get(i));
            seen.clipKinds.push_back(clip ? clip->getKind() : -1);
        }
        GameCanvas::resourcesLoaded(images, clips);
    }
    void start() override
    {
        GameCanvas::start();
        seen.started = true;
        platform::Message close;
        close.id = platform::MessageId::CloseRequest;
        close.window = getWindowHandle();
        platform::WindowSystem::post(close);
    }

private:
    Seen& seen;
};

// A data folder (in the build tree) whose archive names one green picture, with a home of
// its own for the store.
fs::path oneImageGame(const support::FreshFolder& folder)
{
    const fs::path data = folder.path();
    fs::create_directories(data / "home");
    setenv("SPRONGLE_HOME", (data / "home").c_str(), 1);
    writeArchive(data / "SprongleRes.zip", {{"datfile", "1 \"+green.gif\" 0 0 0\n"}, {"green.gif", text(gif(0, 255, 0))}});
    return data;
}

} // namespace

TEST(StartupTest, LoadsEverythingStartsTheGameAndEndsCleanly)
{
    const fs::path programDir = ResourceLibrary::programDirectory();
    const support::FreshFolder dataFolder("startup-data"), homeFolder("startup-home");
    const fs::path data = dataFolder.path(), home = homeFolder.path();
    setenv("SPRONGLE_HOME", home.c_str(), 1);

    // Files beside the program: a pack whose second entry is damaged (it runs
    // past the size in the header), and the picture the store puts in place of "@over".
    Bytes pack;
    Bytes blue = gif(0, 0, 255);
    putInt(pack, 3);
    putInt(pack, std::uint32_t(8 + 4 + blue.size() + 4 + 10));
    for (int i = 0; i < 2; ++i) {
        putInt(pack, std::uint32_t(blue.size()));
        for (unsigned char b : blue)
            pack.push_back(b ^ kPackScramble);
    }
    writeFile(programDir / "startup-tiles.bin", pack);
    writeFile(programDir / "startup-red.gif", gif(255, 0, 0));
    {
        auto store = lang::make<User>();
        store->open("Sprongle");
        store->setString("over", "startup-red.gif");
    }

    writeArchive(data / "SprongleRes.zip",
                 {{"datfile", "; the test's data file\r\n"
                              "6 \"+green.gif\" \"startup-tiles.bin\" \"@over\" \"*+green.gif\" \"\" \"+missing.gif\"\n"
                              "3 \"+ping.wav\" \"*+ping.wav\" \"\"\n"
                              "0\n"
                              "0\n"},
                  {"strings.txt", "102\tSprongle test\n"},
                  {"green.gif", text(gif(0, 255, 0))},
                  {"ping.wav", text(wav())}});

    ASSERT_TRUE(settleBackgroundThreads());
    const int threadsBefore = threadCount();
    Seen seen;
    std::string dataArg = data.string();
    const char* argv[] = {"sprongle", "--headless", "--data", dataArg.c_str()};
    int status = Program::main(4, argv, [&](const std::optional<int>&) {
        return lang::Ref<LoaderCanvas>(lang::make<ProbeCanvas>(seen));
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.images, (std::vector<std::string>{"00ff00", "0000ff", "ff0000", "00ff00", "-", "e"}));
    EXPECT_EQ(seen.clipKinds, (std::vector<int>{AudioClip::kEffect, AudioClip::kStream, -1}));
    EXPECT_TRUE(seen.started);
    // A joined thread leaves the process's list a moment after the join returns.
    eventually([&] { return threadCount() <= threadsBefore; });
    EXPECT_EQ(threadCount(), threadsBefore) << "every thread the run started has ended; running: " << threadNames();
    fs::remove(programDir / "startup-tiles.bin");
    fs::remove(programDir / "startup-red.gif");
}

TEST(StartupTest, ClosingDuringTheLoadingScreenEndsWithoutStartingTheGame)
{
    const support::FreshFolder folder("splash-data");
    const fs::path data = oneImageGame(folder);

    Seen seen;
    std::string dataArg = data.string();
    // Not headless: the loading screen waits its six seconds (loading meanwhile), unless
    // the window closes.
    // (SDL's software renderer, as headless runs have: the GL stack it would load keeps
    // allocations the address sanitizer reports.)
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    const char* argv[] = {"sprongle", "--windowed", "--data", dataArg.c_str()};
    int status = Program::main(4, argv, [&](const std::optional<int>&) {
        auto canvas = lang::make<ProbeCanvas>(seen);
        // Runs on the main thread once the loading screen waits for messages.
        platform::WindowSystem::call([canvas] {
            platform::Message close;
            close.id = platform::MessageId::CloseRequest;
            close.window = canvas->getWindowHandle();
            platform::WindowSystem::post(close);
        });
        return lang::Ref<LoaderCanvas>(canvas);
    });
    EXPECT_EQ(status, 0);
    // The loader may have loaded the picture meanwhile; the game never starts.
    EXPECT_FALSE(seen.started);
}

// A failure while the game is being built from what was loaded leaves it unstarted, says
// why and ends the run, instead of leaving a loading screen without a word.
TEST(StartupTest, AFailureWhileLoadingIsToldAndEndsTheRun)
{
    class FailingCanvas : public ProbeCanvas {
    public:
        using ProbeCanvas::ProbeCanvas;
        void resourcesLoaded(ImageArray*, lang::ObjectArray*) override
        {
            throw new lang::Exception("the board does not fit the window");
        }
    };
    const support::FreshFolder folder("failing-load-data");
    const fs::path data = oneImageGame(folder);

    Seen seen;
    std::string dataArg = data.string();
    const char* argv[] = {"sprongle", "--headless", "--data", dataArg.c_str()};
    testing::internal::CaptureStderr();
    int status = Program::main(4, argv, [&](const std::optional<int>&) {
        return lang::Ref<LoaderCanvas>(lang::make<FailingCanvas>(seen));
    });
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(seen.started);
    EXPECT_NE(told.find("the game cannot be built from what the data file lists: the board does not fit the window"),
              std::string::npos)
        << told;
}
