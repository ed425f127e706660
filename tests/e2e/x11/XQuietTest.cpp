// What the real program does in a real window while nobody sees or hears it, as it
// counts it itself (with --verbose a line of counts follows every dump): a minimised
// window is sent no frame, whatever plays in it, and while nothing is to be heard (the
// title, the silent demo, a game with the sound switched off) the sound device is
// never asked for a buffer. Counted over frames of a script, so the load of the
// machine changes nothing.

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/Script.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Counts {
    int frame = -1;
    long presents = -1;
    long audioCallbacks = -1;
};

// Each dump's frame with the counts line written right after it.
std::vector<Counts> countsOf(const std::string& output)
{
    static const std::regex dump(R"(^\{"frame":(\d+),)");
    static const std::regex counts(R"(^sprongle: counts: presents (\d+), audio callbacks (\d+))");
    std::vector<Counts> out;
    std::istringstream lines(output);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, dump)) {
            out.push_back({std::stoi(m[1]), -1, -1});
        } else if (std::regex_search(line, m, counts) && !out.empty()) {
            out.back().presents = std::stol(m[1]);
            out.back().audioCallbacks = std::stol(m[2]);
        }
    }
    return out;
}

Counts at(const std::vector<Counts>& all, int frame)
{
    for (const Counts& c : all)
        if (c.frame == frame)
            return c;
    return {};
}

// Between the dumps of frames `from` and `to`, the game is in `state`. `seen`: the
// window is in view; `heard`: something may sound.
struct Span {
    const char* state;
    int from;
    int to;
    bool seen;
    bool heard;
};

// The demo starts by itself 400 frames after the title; any key ends it; the button
// at (508, 312) then starts a game; S switches the sound off.
const Span kSpans[] = {
    {"the title", 20, 120, true, false},
    {"the title, minimised", 131, 380, false, false},
    {"the demo, minimised", 420, 600, false, false},
    {"the demo, shown again", 611, 700, true, false},
    {"a game with the sound switched off", 761, 860, true, false},
    {"that game minimised", 871, 1000, false, false},
};

support::Script quietScript()
{
    support::Script script;
    for (const Span& s : kSpans)
        script.at(s.from, "dump").at(s.to, "dump");
    return script.at(130, "minimise")
        .at(610, "restore")
        .at(705, "key a")
        .at(720, "click 508 312")
        .at(760, "key s")
        .at(870, "minimise")
        .at(1010, "quit");
}

class XQuietTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        if (!support::BuiltGame::present())
            GTEST_SKIP() << "the game and its content are not built";
        // Minimising is the window manager's work.
        if (!support::Command::run("command -v openbox").exitedWith(0))
            GTEST_SKIP() << "openbox is not installed";
        support::Launch openbox;
        openbox.args = {"openbox"};
        openbox.capture = false;
        openbox.timeoutMs = 300000;
        wm = std::make_unique<support::ChildProcess>(openbox);
        ASSERT_TRUE(support::waitFor(
            [&] {
                return support::Command::run("xprop -root _NET_SUPPORTING_WM_CHECK").out.find("window id") !=
                       std::string::npos;
            },
            std::chrono::seconds(60), std::chrono::milliseconds(50)))
            << "openbox did not take over the screen";
    }

    std::unique_ptr<support::ChildProcess> wm;
};

TEST_F(XQuietTest, NothingIsSentOrMixedWhileNothingIsSeenOrHeard)
{
    const support::FreshFolder home{"home"};
    support::GameRun run;
    run.home = home.path();
    run.options = {"--window", "--verbose", "--seed", "1", "--scale", "1", "--windowed"};
    run.script = quietScript();
    run.unset = {"SDL_VIDEODRIVER"};
    run.set = {{"SDL_AUDIODRIVER", "dummy"}};
    support::Launch launch = run.launch();
    launch.errorsIntoOutput = true;
    launch.timeoutMs = 300000;
    const support::Outcome outcome = support::ChildProcess::run(launch);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out;
    const std::vector<Counts> counts = countsOf(outcome.out);

    for (const Span& s : kSpans) {
        SCOPED_TRACE(s.state);
        const Counts from = at(counts, s.from);
        const Counts to = at(counts, s.to);
        ASSERT_GE(from.presents, 0) << "no counts after the dump of frame " << s.from << ":\n" << outcome.out;
        ASSERT_GE(to.presents, 0) << "no counts after the dump of frame " << s.to << ":\n" << outcome.out;
        if (!s.seen) {
            EXPECT_EQ(to.presents - from.presents, 0) << "frames sent to a minimised window";
        }
        if (!s.heard) {
            EXPECT_EQ(to.audioCallbacks - from.audioCallbacks, 0) << "buffers mixed with nothing to hear";
        }
    }
    // The counts count: the demo, shown again, is sent to the screen.
    const Counts shown = at(counts, 611);
    const Counts later = at(counts, 700);
    EXPECT_GT(later.presents, shown.presents);
}

} // namespace
