// The real game in a real X window, its picture scaled by a factor between whole ones:
// a click on the outermost pixel of any ball must take that ball, however the window's
// pixels fall across the game's.

#include "graphics/Image.h"
#include "runtime/Ref.h"

#include "content/BuiltContent.h"
#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/Dump.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/RunningProgram.h"
#include "support/Script.h"
#include "support/WaitFor.h"
#include "support/XDisplay.h"
#include "support/XWindowInfo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using support::Dump;
using support::XDisplay;

// A field of a dump as its text; "" while there is no dump yet.
std::string dumpField(const std::string& dump, const char* name)
{
    return dump.empty() ? std::string() : Dump{dump}.value(name);
}

// The game running a script in a window, its dumps read as they come.
class ScriptedGame {
public:
    ScriptedGame(const fs::path& home, const support::Script& script, std::vector<std::string> options)
    {
        support::GameRun run;
        run.home = home;
        run.options = {"--window"};
        run.options.insert(run.options.end(), options.begin(), options.end());
        run.script = script;
        run.unset = {"SDL_VIDEODRIVER"};
        run.set = {{"SDL_AUDIODRIVER", "dummy"}};
        support::Launch launch = run.launch();
        // Only a guard: the test stops the game once it has seen enough.
        launch.timeoutMs = 300000;
        launch.watch = [this, partial = std::string()](pid_t, const std::string& piece) mutable {
            partial += piece;
            const std::vector<Dump> dumps = Dump::allIn(partial);
            if (!dumps.empty()) {
                std::lock_guard<std::mutex> hold(mutex);
                last = dumps.back().json;
            }
            partial.erase(0, partial.rfind('\n') == std::string::npos ? 0 : partial.rfind('\n') + 1);
            return false;
        };
        program = std::make_unique<support::RunningProgram>(launch);
    }
    ~ScriptedGame()
    {
        program->stop();
        // What it said on standard error, for the test's log.
        std::cerr << program->outcome().err;
    }

    // The newest dump, whole.
    std::string lastDump()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return last;
    }

    // Waits until the newest dump satisfies the condition; false when the time is up.
    // What was seen while waiting, for the message when it fails.
    template <class Condition>
    bool waitForDump(Condition done, int timeoutMs, const char* field = "selected")
    {
        seen.clear();
        return support::waitFor(
            [&] {
                const std::string dump = lastDump();
                if (done(dump))
                    return true;
                if (seen.size() < 20)
                    seen.push_back(dumpField(dump, field) + "@" + dumpField(dump, "frame"));
                return false;
            },
            std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(10));
    }
    std::string seenWhileWaiting() const
    {
        std::string all;
        for (const std::string& s : seen)
            all += s + " ";
        return all;
    }

private:
    std::unique_ptr<support::RunningProgram> program;
    std::mutex mutex;
    std::string last;
    std::vector<std::string> seen;
};

// The board's cells from a dump: kinds by column, then half-row; -2 where there is no cell.
std::vector<std::vector<int>> dumpCells(const std::string& dump)
{
    std::vector<std::vector<int>> cells;
    const std::string text = dumpField(dump, "cells");
    std::vector<int>* column = nullptr;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '[') {
            cells.emplace_back();
            column = &cells.back();
        } else if (column && text.compare(i, 4, "null") == 0) {
            column->push_back(-2);
            i += 3;
        } else if (column && (text[i] == '-' || std::isdigit(static_cast<unsigned char>(text[i])))) {
            size_t used = 0;
            column->push_back(std::stoi(text.substr(i), &used));
            i += used - 1;
        }
    }
    return cells;
}

// Which pixels of a ball kind's frames are opaque: in every frame, and in any.
struct BallMask {
    int width = 0, height = 0;
    std::vector<bool> all, any;
    bool inAll(int x, int y) const { return inside(x, y) && all[size_t(y * width + x)]; }
    bool inAny(int x, int y) const { return inside(x, y) && any[size_t(y * width + x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The strip has a row of frames for each kind, the stones' first.
BallMask ballMask(Image& strip, int columns, int rows, int row)
{
    BallMask mask;
    mask.width = strip.getWidth() / columns;
    mask.height = strip.getHeight() / rows;
    mask.all.assign(size_t(mask.width * mask.height), true);
    mask.any.assign(size_t(mask.width * mask.height), false);
    const int stride = strip.getStride() / 4;
    for (int f = 0; f < columns; ++f)
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) {
                const bool opaque = (strip.getPixels()[(row * mask.height + y) * stride + f * mask.width + x] >> 24) != 0;
                mask.all[size_t(y * mask.width + x)] = mask.all[size_t(y * mask.width + x)] && opaque;
                mask.any[size_t(y * mask.width + x)] = mask.any[size_t(y * mask.width + x)] || opaque;
            }
    return mask;
}

class XCellEdgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        if (!support::BuiltGame::present())
            GTEST_SKIP() << "the game and its content are not built";
    }

    const support::FreshFolder folder{"cell-edge"};
    const fs::path home = folder / "home";
};

} // namespace

TEST_F(XCellEdgeTest, AClickOnTheOutermostPixelOfEveryBallTakesThatBall)
{
    const content::DataLists lists = content::readBuiltDataFile();
    ASSERT_TRUE(lists.error.empty()) << lists.error;
    // The balls' strip: 5 columns of 11 frames; where the board's cells are.
    lang::Ref<Image> strip = content::archivePicture(lists.images.at(10));
    ASSERT_TRUE(strip->isLoaded());
    std::vector<BallMask> masks;
    for (int row = 0; row < 11; ++row)
        masks.push_back(ballMask(*strip, 5, 11, row));
    const auto& p = lists.params;
    auto ballLeft = [&](int c) { return p.at(21) + p.at(0) + (p.at(2) - 4) * c; };
    auto ballTop = [&](int h) { return p.at(22) + p.at(1) - p.at(2) / 2 * h; };
    const int columns = p.at(8), halfRows = p.at(7);

    // A dump every few frames for as long as the test may need. A script's frames do
    // not wait for the clock, so a level's time is gone in moments: the test starts a
    // new game whenever the last one has ended, and goes on with the cells left.
    support::Script dumps;
    for (int frame = 25; frame < 400000; frame += 4)
        dumps.at(frame, "dump");
    ScriptedGame game(home, dumps, {"--scale-mode", "fill", "--windowed", "--seed", "5"});
    ASSERT_TRUE(game.waitForDump([](const std::string& d) { return !d.empty(); }, 60000)) << "no dumps";
    const support::XWindowInfo shown = support::XWindowInfo::named("Sprongle");
    const unsigned long xid = shown.id();
    ASSERT_GT(xid, 0u) << shown.report();

    // A size no whole factor makes: the picture 1.5625 times as large.
    ASSERT_TRUE(XDisplay().resize(xid, 1000, 750));
    support::XWindowInfo info;
    support::waitFor(
        [&] {
            info = support::XWindowInfo::ofWindow(xid);
            return info.width() == 1000;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(20));
    ASSERT_EQ(info.width(), 1000);
    ASSERT_EQ(info.height(), 750);
    // 1000 x 750 is the picture's own shape: it fills the window, 1.5625 times the canvas.
    // A window pixel shows the canvas pixel its centre lies on, worked out here on its
    // own rather than through the game's mapping, which is what is under test.
    constexpr int kWindowW = 1000, kCanvasW = 640;
    auto shows = [&](int w) { return (2 * w + 1) * kCanvasW / (2 * kWindowW); };
    auto windowPoint = [&](int cx, int cy) {
        auto first = [&](int canvas) {
            int w = canvas * kWindowW / kCanvasW;
            while (shows(w) < canvas)
                ++w;
            while (w > 0 && shows(w - 1) == canvas)
                --w;
            return w;
        };
        return std::make_pair(first(cx), first(cy));
    };
    // The window pixel farthest out that still shows a canvas pixel, on one side.
    auto outermost = [&](int cx, int cy, int dx, int dy) {
        auto [wx, wy] = windowPoint(cx, cy);
        if (dx > 0)
            while (shows(wx + 1) == cx)
                ++wx;
        if (dy > 0)
            while (shows(wy + 1) == cy)
                ++wy;
        return std::make_pair(wx, wy);
    };

    // Presses New game (from the title, the demo or a finished game) until a game runs
    // with every ball landed: selection only takes a ball at rest. Its cells then.
    const support::Rect newGameButton = Dump{game.lastDump()}.button("newGame");
    const auto [newGameX, newGameY] = windowPoint(newGameButton.centreX(), newGameButton.centreY());
    std::vector<std::vector<int>> cells;
    int games = 0;
    auto newGame = [&] {
        int playingSince = -1;
        ++games;
        return game.waitForDump(
            [&](const std::string& d) {
                const int frame = Dump{d}.number("frame");
                if (Dump{d}.number("state") != 1) {
                    playingSince = -1;
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    return !XDisplay().click(xid, newGameX, newGameY);
                }
                if (playingSince < 0)
                    playingSince = frame;
                cells = dumpCells(d);
                for (const auto& column : cells)
                    for (int kind : column)
                        if (kind == -1)
                            return false;
                return frame - playingSince >= 100 && !cells.empty();
            },
            60000, "state");
    };
    auto playing = [](const std::string& d) { return Dump{d}.number("state") == 1; };

    // Each cell is pressed on one side, the same on every try: left, right, top, bottom in turn.
    struct Cell {
        int c, h, side;
    };
    std::vector<Cell> left;
    for (int c = 0; c < columns; ++c)
        for (int h = (c % 2); h < halfRows; h += 2)
            left.push_back({c, h, int(left.size() % 4)});
    const size_t cellCount = left.size();
    std::map<std::string, int> pressedInVain;
    while (!left.empty() && games < 40) {
        if (!playing(game.lastDump()) || cells.empty()) {
            ASSERT_TRUE(newGame()) << game.seenWhileWaiting();
        }
        std::vector<Cell> later;
        for (size_t i = 0; i < left.size(); ++i) {
            const auto [c, h, side] = left[i];
            // A stone cannot be taken, and a game that ended left a board to try again on.
            if (cells.at(size_t(c)).at(size_t(h)) <= 0 || !playing(game.lastDump())) {
                later.push_back(left[i]);
                continue;
            }
            // The outermost opaque pixel along the ball's middle row or column.
            const int dx = side == 0 ? -1 : side == 1 ? 1 : 0, dy = side == 2 ? -1 : side == 3 ? 1 : 0;
            // The pixel beyond it is clear in every frame: a press mapped one pixel off misses.
            const BallMask& mask = masks.at(size_t(cells[size_t(c)][size_t(h)]));
            int mx = mask.width / 2, my = mask.height / 2;
            while (mask.inAll(mx + dx, my + dy)) {
                mx += dx;
                my += dy;
            }
            ASSERT_FALSE(mask.inAny(mx + dx, my + dy)) << "kind " << cells[size_t(c)][size_t(h)] << " has no clean edge";
            const auto [wx, wy] = outermost(ballLeft(c) + mx, ballTop(h) + my, dx, dy);
            const std::string want = "[" + std::to_string(c) + "," + std::to_string(h) + "]";
            ASSERT_TRUE(XDisplay().click(xid, wx, wy));
            ASSERT_TRUE(game.waitForDump(
                [&](const std::string& d) { return dumpField(d, "selected") == want || !playing(d); }, 20000))
                << game.seenWhileWaiting();
            const std::string taken = dumpField(game.lastDump(), "selected");
            if (!playing(game.lastDump()) && taken != want) {
                // Missed, or the game ended first: tried again in the next one.
                pressedInVain[std::to_string(c) + "," + std::to_string(h) + " side " + std::to_string(side)]++;
                later.push_back(left[i]);
                continue;
            }
            EXPECT_EQ(taken, want) << "side " << side << ", canvas " << ballLeft(c) + mx << "," << ballTop(h) + my
                                   << ", window " << wx << "," << wy;
            // Let go again through its middle, so that the next press selects and does not swap.
            const auto [midX, midY] = windowPoint(ballLeft(c) + mask.width / 2, ballTop(h) + mask.height / 2);
            ASSERT_TRUE(XDisplay().click(xid, midX, midY));
            ASSERT_TRUE(game.waitForDump(
                [&](const std::string& d) { return dumpField(d, "selected") == "null" || !playing(d); },
                20000))
                << game.seenWhileWaiting();
        }
        left = later;
    }
    // A press that missed its ball leaves the cell for the next game, on the same side,
    // where it misses again.
    std::string missed;
    for (const auto& [cell, times] : pressedInVain)
        if (times > 1)
            missed += " " + cell + " (" + std::to_string(times) + " times)";
    EXPECT_TRUE(left.empty()) << left.size() << " of " << cellCount << " cells were never taken in " << games
                              << " games; pressed in vain:" << missed;
}
