// Scripted runs of the program, headless: input reaches the canvas through the
// window before the logic step its frame names, and dumps and shots come out.

#include "engine/GameCanvas.h"
#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Point.h"
#include "window/Event.h"
#include "window/Program.h"

#include "E2eFiles.h"
#include "ProcessThreads.h"

#include "support/BuiltGame.h"
#include "support/ChildProcess.h"
#include "support/FreshFolder.h"
#include "support/Script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Handled {
    int frame;
    int id;
    int x;
    int y;
    int modifiers;
    bool operator==(const Handled&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Handled& h)
{
    return os << "frame " << h.frame << " id " << h.id << " (" << h.x << ", " << h.y << ") mods " << h.modifiers;
}

// The engine's canvas with a game that only writes down what reaches it.
class ScriptCanvas : public GameCanvas {
public:
    // Not black, so that what a step drew is told from an empty picture.
    ScriptCanvas()
    {
        Color blue(0x20, 0x60, 0xA0);
        setBackground(&blue);
    }
    void init(const lang::String& dir, lang::Object* owner, const lang::String& dataFile, int unused) override
    {
        GameCanvas::init(dir, owner, dataFile, unused);
        readResourceList(dir);
    }
    bool acceptResources() override { return true; }
    void handleEvent() override
    {
        if (Event* e = currentEvent.get()) {
            if (e->id == Event::ACTION_EVENT)
                std::this_thread::sleep_for(std::chrono::milliseconds(messageDelayMs));
            std::lock_guard<std::mutex> hold(lock);
            events.push_back({getFrameCount(), e->id, e->x, e->y, e->modifiers});
            arrived.notify_all();
        }
    }
    bool keyDown(Event* e, int key) override
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            keys.push_back(key);
            arrived.notify_all();
        }
        return GameCanvas::keyDown(e, key);
    }
    // Input posted from another thread comes whenever it comes; a run that would
    // otherwise be over before it did waits here, at one frame, until the input
    // awaited has arrived (or, should it never, gives up after a while).
    void updateSprites() override
    {
        // A message to itself, as the game's demo posts its moves.
        if (getFrameCount() == postAtFrame)
            postEvent(lang::make<Event>(this, Event::ACTION_EVENT, this).get());
        if (awaited && getFrameCount() == holdAtFrame) {
            std::unique_lock<std::mutex> hold(lock);
            awaitedArrived = arrived.wait_for(hold, std::chrono::seconds(10), [this] { return awaited(*this); });
        }
        GameCanvas::updateSprites();
    }
    // A window slow to paint, as a busy machine makes it: the picture the canvas draws
    // into exists already, still empty, while the paint that asks for it to be drawn waits.
    void update(Graphics* g) override
    {
        if (firstPaintDelayMs > 0) {
            createBackBuffer(size().width, size().height);
            std::this_thread::sleep_for(std::chrono::milliseconds(firstPaintDelayMs));
            firstPaintDelayMs = 0;
        }
        GameCanvas::update(g);
    }
    void appendDumpFields(std::string& json) override
    {
        if (!dumpsCount) {
            json += dumpFields;
            return;
        }
        // While a dump is made the window and the input thread run on, as they do on a
        // busy machine: what the dump sees must not depend on how far they get.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::lock_guard<std::mutex> hold(lock);
        json += ",\"handled\":" + std::to_string(events.size()) + ",\"keys\":" + std::to_string(keys.size());
    }
    bool cellCenter(int c, int h, Point& out) override
    {
        if (c != 1 || h != 1)
            return false;
        out = Point(200, 100);
        return true;
    }

    bool hasEvent(int id, int x, int y) const
    {
        return std::any_of(events.begin(), events.end(),
                           [&](const Handled& h) { return h.id == id && h.x == x && h.y == y; });
    }

    int firstPaintDelayMs = 0;
    std::string dumpFields = ",\"probe\":1";
    // Dumps say how many events and keys have reached the game.
    bool dumpsCount = false;
    int postAtFrame = -1;
    int messageDelayMs = 0;
    // Checked under lock whenever input arrives.
    std::function<bool(const ScriptCanvas&)> awaited;
    int holdAtFrame = -1;
    bool awaitedArrived = false;
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Handled> events;
    std::vector<int> keys;
};

class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "home");
        setenv("SPRONGLE_HOME", (dir / "home").c_str(), 1);
        e2e::writeArchive(dir / "SprongleRes.zip", {{"datfile", "0 0 0 0\n"}});
    }

    int run(const std::string& script, std::string& out, std::string& err)
    {
        std::ofstream(dir / "run.txt") << script;
        return runWith({"--script", (dir / "run.txt").string()}, out, err);
    }

    int runWith(const std::vector<std::string>& options, std::string& out, std::string& err)
    {
        std::string data = dir.string();
        std::vector<const char*> argv = {"sprongle", "--data", data.c_str()};
        for (const std::string& o : options)
            argv.push_back(o.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = Program::main(int(argv.size()), argv.data(), [&](const std::optional<int>&) {
            canvas = lang::make<ScriptCanvas>();
            canvas->firstPaintDelayMs = firstPaintDelayMs;
            if (prepareCanvas)
                prepareCanvas(*canvas);
            return lang::Ref<LoaderCanvas>(canvas);
        });
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }

    // One folder a test: CTest runs them side by side.
    const support::FreshFolder folder{"script-run"};
    const fs::path dir = folder.path();
    int firstPaintDelayMs = 0;
    std::function<void(ScriptCanvas&)> prepareCanvas;
    lang::Ref<ScriptCanvas> canvas;
};

} // namespace

TEST_F(ScriptRunTest, InputArrivesBeforeItsFrameAndDumpsAndShotsComeOut)
{
    std::string out, err;
    std::string shot = (dir / "shot.png").string();
    int status = run("0 dump\n"
                     "1 click 30 40\n"
                     "1 press 50 60 right\n"
                     "2 release 50 60 right\n"
                     "3 clickcell 1 1\n"
                     "4 key a\n"
                     "4 type Hi\n"
                     "5 shot " + shot + "\n"
                     "6 dump\n",
                     out, err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "{\"frame\":0,\"probe\":1}\n{\"frame\":6,\"probe\":1}\n");
    const int R = Event::RIGHT_BUTTON_MASK;
    EXPECT_EQ(canvas->events, (std::vector<Handled>{{1, Event::MOUSE_DOWN, 30, 40, 0},
                                                    {1, Event::MOUSE_UP, 30, 40, 0},
                                                    {1, Event::MOUSE_DOWN, 50, 60, R},
                                                    {2, Event::MOUSE_UP, 50, 60, R},
                                                    {3, Event::MOUSE_DOWN, 200, 100, 0},
                                                    {3, Event::MOUSE_UP, 200, 100, 0}}));
    EXPECT_EQ(canvas->keys, (std::vector<int>{'a', 'H', 'i'}));
    Image picture{lang::String(shot.c_str())};
    EXPECT_TRUE(picture.isLoaded());
    EXPECT_EQ(picture.getWidth(), 640);
    EXPECT_EQ(picture.getHeight(), 480);
}

// What a dump of frame F sees is fixed, however the threads run: everything handed to
// the game before frame F (the input of earlier frames, and the messages the game posted
// to itself, however slow to handle) and nothing of frame F's own input, wherever its
// lines stand among the frame's.
TEST_F(ScriptRunTest, ADumpSeesEverythingBeforeItsFrameAndNoneOfItsFramesInput)
{
    prepareCanvas = [](ScriptCanvas& c) {
        c.dumpsCount = true;
        c.postAtFrame = 3;
        c.messageDelayMs = 150;
    };
    std::string out, err;
    int status = run("0 dump\n"
                     "1 click 30 40\n"
                     "1 click 50 60\n"
                     "1 dump\n"
                     "2 dump\n"
                     "2 key a\n"
                     "2 dump\n"
                     "3 dump\n"
                     "4 dump\n",
                     out, err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "{\"frame\":0,\"handled\":0,\"keys\":0}\n"
                   "{\"frame\":1,\"handled\":0,\"keys\":0}\n"
                   "{\"frame\":2,\"handled\":4,\"keys\":0}\n"
                   "{\"frame\":2,\"handled\":4,\"keys\":0}\n"
                   "{\"frame\":3,\"handled\":4,\"keys\":1}\n"
                   "{\"frame\":4,\"handled\":5,\"keys\":1}\n");
}

// A script's first frame already shows what the game drew in its first step, however
// late the window's first paint comes: the runner waits for that paint before step 0.
TEST_F(ScriptRunTest, AShotOfTheFirstFrameShowsTheGamesPictureEvenWhenTheWindowPaintsLate)
{
    firstPaintDelayMs = 300;
    std::string out, err;
    const std::string shot = (dir / "first.png").string();
    ASSERT_EQ(run("1 shot " + shot + "\n2 quit\n", out, err), 0) << err;
    Image picture{lang::String(shot.c_str())};
    ASSERT_TRUE(picture.isLoaded());
    ASSERT_EQ(picture.getWidth(), 640);
    // Every step fills what changed with the canvas's background before the sprites.
    const uint32_t background = canvas->getBackground().value | 0xFF000000u;
    int others = 0;
    for (int i = 0; i < 640 * 480; ++i)
        others += (picture.getPixels()[i] | 0xFF000000u) != background;
    EXPECT_EQ(others, 0) << "the shot shows a picture nobody has drawn into yet";
}

TEST_F(ScriptRunTest, ACommandThatCannotBeCarriedOutIsNamedAndFailsTheRun)
{
    std::string out, err;
    EXPECT_EQ(run("2 clickcell 4 4\n3 quit\n", out, err), 1);
    EXPECT_NE(err.find("run.txt:1: there is no ball at cell (4, 4)"), std::string::npos) << err;
}

// Nothing after a failed command is carried out, and the run ends there instead of
// waiting for a quit far ahead.
TEST_F(ScriptRunTest, AFailedCommandEndsTheRunAtOnce)
{
    std::string out, err;
    EXPECT_EQ(run("1 dump\n2 clickcell 4 4\n3 dump\n100000000 quit\n", out, err), 1);
    EXPECT_NE(err.find("run.txt:2: there is no ball at cell (4, 4)"), std::string::npos) << err;
    EXPECT_NE(out.find("\"frame\":1"), std::string::npos) << out;
    EXPECT_EQ(out.find("\"frame\":3"), std::string::npos) << out;
}

// More typed text than the window system's queue holds at once reaches the game whole.
TEST_F(ScriptRunTest, ALongTypedTextArrivesWhole)
{
    prepareCanvas = [](ScriptCanvas& c) { c.dumpsCount = true; };
    std::string out, err;
    const std::string text(40000, 'a');
    EXPECT_EQ(run("1 type " + text + "\n2 dump\n3 quit\n", out, err), 0) << err;
    EXPECT_NE(out.find("\"keys\":40000}"), std::string::npos) << out;
}

// What cannot be read as a script is refused before anything starts, naming the file:
// a FIFO and a device would never end (/dev/zero once grew the program to 16 GB), a
// folder once ran as an empty script that did nothing and succeeded.
TEST_F(ScriptRunTest, AScriptThatIsNoRegularFileOrTooLargeIsRefused)
{
    const fs::path fifo = dir / "fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    const fs::path large = dir / "large.txt";
    std::ofstream(large) << "0 dump\n";
    fs::resize_file(large, (16 << 20) + 1);
    const struct {
        fs::path script;
        std::string said;
    } cases[] = {
        {fifo, "the script " + fifo.string() + " is not a regular file"},
        {"/dev/zero", "the script /dev/zero is not a regular file"},
        {folder, "the script " + folder.string() + " is not a regular file"},
        {large, "the script " + large.string() + " holds 16777217 bytes; a script may hold at most 16777216"},
        {dir / "none.txt", "cannot open the script " + (dir / "none.txt").string() + ": No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string out, err;
        EXPECT_EQ(runWith({"--script", c.script.string()}, out, err), 2);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_FALSE(canvas) << "no canvas was made";
    }
}

TEST_F(ScriptRunTest, AMalformedScriptStopsBeforeAnythingStarts)
{
    std::string out, err;
    EXPECT_EQ(run("0 dump\n1 jump 3\n", out, err), 2);
    EXPECT_NE(err.find("run.txt:2: unknown command 'jump'"), std::string::npos) << err;
    EXPECT_FALSE(canvas) << "no canvas was made";
}

TEST_F(ScriptRunTest, WithoutAnArchiveTheRunSaysSoOnceAndEnds)
{
    fs::remove(dir / "SprongleRes.zip");
    std::string out, err;
    EXPECT_EQ(run("0 dump\n", out, err), 1);
    // The run's --data folder is where the archive should have been.
    const std::string missing = "SprongleRes.zip is not in " + dir.string();
    size_t first = err.find(missing);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(missing, first + 1), std::string::npos) << "told once: " << err;
    EXPECT_NE(err.find("the game did not start"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

TEST_F(ScriptRunTest, ATimingRunPrintsWhatItsFramesCost)
{
    std::string out, err;
    EXPECT_EQ(runWith({"--timedemo", "20"}, out, err), 0) << err;
    EXPECT_EQ(out.rfind("timedemo: 20 frames in ", 0), 0u) << out;
    EXPECT_GE(canvas->getFrameCount(), 20);
}

// A timing run with a script: the script's input goes to the game from a thread of its
// own while the frames run, round after round, through the window as a person's would.
// The game here never plays a demo, which a timing run alone gives up on: with input
// posted every frame counts. A cell without a ball is passed over, and the run leaves
// no thread of its own behind.
TEST_F(ScriptRunTest, ATimingRunWithPostedInputHandsItToTheGameAndLeavesNoThreadBehind)
{
    ASSERT_TRUE(e2e::settleBackgroundThreads());
    const int threadsBefore = e2e::threadCount();
    prepareCanvas = [](ScriptCanvas& c) {
        c.dumpFields = ",\"state\":0,\"demo\":false";
        c.holdAtFrame = 40;
        c.awaited = [](const ScriptCanvas& seen) {
            return seen.hasEvent(Event::MOUSE_UP, 30, 40) && seen.hasEvent(Event::MOUSE_UP, 200, 100) &&
                   seen.hasEvent(Event::MOUSE_MOVE, 50, 60) &&
                   std::count(seen.keys.begin(), seen.keys.end(), 'a') > 0;
        };
    };
    std::ofstream(dir / "clicks.txt") << "0 click 30 40\n"
                                         "2 clickcell 4 4\n"
                                         "4 clickcell 1 1\n"
                                         "6 key a\n"
                                         "8 move 50 60\n";
    std::string out, err;
    int status = runWith({"--timedemo", "300", "--script", (dir / "clicks.txt").string()}, out, err);

    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(out.rfind("timedemo: 300 frames with input posted from a script", 0), 0u) << out;
    EXPECT_TRUE(canvas->awaitedArrived) << "the script's first round reached the game; it saw "
                                        << ::testing::PrintToString(canvas->events) << " and keys "
                                        << ::testing::PrintToString(canvas->keys);
    e2e::eventually([&] { return e2e::threadCount() <= threadsBefore; });
    EXPECT_EQ(e2e::threadCount(), threadsBefore) << "every thread the run started has ended; running: "
                                                 << e2e::threadNames();
}

TEST_F(ScriptRunTest, AScriptPostedDuringATimingRunHoldsOnlyInput)
{
    std::ofstream(dir / "clicks.txt") << "0 click 30 40\n3 dump\n";
    std::string out, err;
    EXPECT_EQ(runWith({"--timedemo", "300", "--script", (dir / "clicks.txt").string()}, out, err), 2);
    EXPECT_NE(err.find("clicks.txt:2: dump cannot be carried out while --timedemo runs"), std::string::npos) << err;
    EXPECT_FALSE(canvas) << "no canvas was made";
}

// The real game, seeded, run as several copies at once: a machine that busy gives each
// copy's threads their turns in another order every time, and still every copy prints
// the same dumps and draws the same shots. The script watches the demo frame by frame
// (its moves are messages the game posts to itself), then starts a game and gives two
// clicks in one frame, each time with a dump and a shot of that frame.
TEST(ScriptRunUnderLoad, CopiesRunAtOnceGiveTheSameOutput)
{
    if (!support::BuiltGame::present())
        GTEST_SKIP() << "the game or its archive is not built";
    const support::FreshFolder folder("copies");
    const fs::path dir = folder.path();
    support::Script script;
    script.dumpEvery(90, 560)
        .at(600, "click 508 312")  // new game, out of the demo
        .clickCell(640, 3, 5)
        .clickCell(640, 3, 7)
        .at(640, "dump")
        .at(640, "shot 640.png")
        .at(641, "dump")
        .at(700, "shot 700.png")
        .clickCell(700, 4, 6)
        .clickCell(700, 4, 8)
        .at(700, "dump")
        .dumpEvery(701, 760)
        .at(761, "shot 761.png");

    constexpr int kCopies = 6;
    std::vector<support::Outcome> outcomes(kCopies);
    std::vector<std::thread> copies;
    for (int i = 0; i < kCopies; ++i) {
        const fs::path own = dir / std::to_string(i);
        fs::create_directories(own / "home");
        std::string text = script.text();
        for (size_t at = 0; (at = text.find("shot ", at)) != std::string::npos;) {
            at += 5;
            text.insert(at, (own / "").string());
        }
        std::ofstream(own / "run.txt") << text;
        support::Launch launch;
        launch.args = {support::BuiltGame::program().string(), "--seed", "5", "--script", (own / "run.txt").string()};
        launch.set = {{"SPRONGLE_HOME", (own / "home").string()}};
        launch.timeoutMs = 300000;
        copies.emplace_back([&outcomes, i, launch] { outcomes[size_t(i)] = support::ChildProcess::run(launch); });
    }
    for (std::thread& t : copies)
        t.join();

    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int i = 0; i < kCopies; ++i) {
        const support::Outcome& o = outcomes[size_t(i)];
        ASSERT_TRUE(o.exitedWith(0)) << "copy " << i << ": " << o;
        EXPECT_EQ(o.err, "") << "copy " << i;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 471 + 3 + 60) << "copy " << i;
        EXPECT_TRUE(o.out == outcomes[0].out) << "copy " << i << " printed other dumps than copy 0";
        for (const char* shot : {"640.png", "700.png", "761.png"}) {
            const std::string picture = read(dir / std::to_string(i) / shot);
            EXPECT_FALSE(picture.empty()) << "copy " << i << " " << shot;
            EXPECT_TRUE(picture == read(dir / "0" / shot)) << "copy " << i << " drew " << shot << " otherwise";
        }
    }
}
