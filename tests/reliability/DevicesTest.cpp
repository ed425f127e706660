// The game on a machine without a sound device or without a display, started as a
// player starts it (not headless).

#include "ReliabilityRun.h"

#include <gtest/gtest.h>

#include <optional>

using namespace reliability;

namespace {

// A shown window, on SDL's offscreen display so that no screen is needed, with the
// software renderer (a GL stack would be loaded otherwise).
GameRun windowedRun(const fs::path& home)
{
    GameRun game;
    game.home = home;
    game.options = {"--window", "--seed", "4"};
    game.script = Script().at(1, "dump").at(400, "dump").at(401, "quit");
    game.set = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_RENDER_DRIVER", "software"},
                {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    game.timeoutMs = 60000;
    return game;
}

}  // namespace

TEST(Devices, WithoutASoundDeviceTheGamePlaysSilently)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder dir("no-sound");
    // A driver that does not exist, and the sound card driver on a machine without a card.
    for (const char* driver : {"nosuchdriver", "alsa"}) {
        SCOPED_TRACE(driver);
        GameRun game = windowedRun(dir / driver);
        game.set["SDL_AUDIODRIVER"] = driver;
        game.set["ALSA_CONFIG_PATH"] = (dir / "no-alsa.conf").string();
        Outcome outcome = runGame(game);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        EXPECT_NE(outcome.out.find("{\"frame\":400,"), std::string::npos) << outcome.out.substr(0, 200);
        EXPECT_FALSE(outcome.leftRunning);
    }
}

// With no display to open, a start as a player makes it ends at once with a plain
// error and 1, instead of playing on unseen.
TEST(Devices, WithoutADisplayTheGameSaysSoAndEndsWithOne)
{
    SKIP_WITHOUT_GAME();
    const FreshFolder dir("no-display");
    struct Case {
        const char* tag;
        std::vector<std::string> options;
        std::optional<Script> script;
    } cases[] = {
        {"as-a-player-starts-it", {}, std::nullopt},
        {"script-in-a-window", {"--window"}, Script().at(1, "dump").at(2, "quit")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameRun game;
        game.home = dir / c.tag;
        game.options = c.options;
        game.script = c.script;
        game.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        game.set = {{"XDG_RUNTIME_DIR", dir.path().string()}};
        game.timeoutMs = 15000;
        Outcome outcome = runGame(game);
        EXPECT_TRUE(outcome.exitedWith(1)) << outcome;
        EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out.find("{\"frame\""), std::string::npos) << "nothing ran unseen";
    }
}
