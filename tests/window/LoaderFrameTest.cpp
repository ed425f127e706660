#include "WindowFixture.h"

#include "platform/SdlInput.h"
#include "store/User.h"
#include "window/LoaderFrame.h"
#include "window/MyFrame.h"

#include "graphics/Image.h"
#include "window/LoaderCanvas.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

// A loader frame on a screen that has no windowed mode.
class FullScreenOnlyFrame : public LoaderFrame {
public:
    FullScreenOnlyFrame() { windowedAllowed = false; }
};

} // namespace

TEST(LoaderFrameChoiceTest, FullScreenByScreenDepthStoredValueAndOption)
{
    namespace fs = std::filesystem;
    fs::path home = fs::path(SPRONGLE_BUILD_DIR) / "tests/window/loader-choice-home";
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    using Choice = LoaderFrame::DisplayChoice;
    struct Case {
        int bits;
        int stored; // -1: none stored
        Choice choice;
        bool full;
    };
    const Case cases[] = {
        {24, -1, Choice::Stored, true},      {16, -1, Choice::Stored, false},     {32, -1, Choice::Stored, false},
        {32, 1, Choice::Stored, true},       {24, 0, Choice::Stored, false},      {8, 0, Choice::Stored, true},
        {32, 1, Choice::Windowed, false},    {32, 0, Choice::FullScreen, true},   {8, -1, Choice::Windowed, true},
    };
    for (const Case& c : cases) {
        auto store = lang::make<User>();
        store->open("Sprongle");
        if (c.stored < 0)
            store->remove("FULLSCREEN");
        else
            store->setInt("FULLSCREEN", c.stored);
        EXPECT_EQ(LoaderFrame::startsFullScreen(c.bits, *store, c.choice), c.full)
            << c.bits << " bits, stored " << c.stored << ", choice " << int(c.choice);
    }
}

class LoaderFrameTest : public WindowFixture {
protected:
    template <class F>
    lang::Ref<F> makeFrame()
    {
        auto f = lang::make<F>();
        Rectangle whole(0, 0, 640, 480);
        EXPECT_TRUE(f->create(nullptr, &whole));
        f->setVisible(true);
        pump();
        return f;
    }
};

TEST_F(LoaderFrameTest, EscapeLeavesFullScreenWhereAWindowIsAllowed)
{
    auto normal = makeFrame<LoaderFrame>();
    auto only = makeFrame<FullScreenOnlyFrame>();
    for (LoaderFrame* f : {static_cast<LoaderFrame*>(normal.get()), static_cast<LoaderFrame*>(only.get())}) {
        f->setFullScreen(true, false);
        platform::SdlInput::key(f->getWindow(), "Escape");
        pump();
    }
    EXPECT_FALSE(normal->isFullScreen());
    EXPECT_TRUE(only->isFullScreen());
    only->setFullScreen(false, true);
    EXPECT_FALSE(only->isFullScreen()) << "forced, it leaves all the same";
    platform::WindowSystem::destroy(normal->getWindow());
    platform::WindowSystem::destroy(only->getWindow());
}

TEST_F(LoaderFrameTest, DeactivationLeavesFullScreenUntilTheWindowComesBack)
{
    auto f = makeFrame<LoaderFrame>();
    f->setFullScreen(true, false);
    pushWindowEvent(f->getWindow(), SDL_WINDOWEVENT_FOCUS_LOST);
    pump();
    EXPECT_FALSE(f->isFullScreen());
    pushWindowEvent(f->getWindow(), SDL_WINDOWEVENT_RESTORED);
    pump();
    EXPECT_TRUE(f->isFullScreen());
    platform::WindowSystem::destroy(f->getWindow());
}

TEST_F(LoaderFrameTest, ClosingLeavesFullScreenAndEndsTheMessageLoop)
{
    auto f = makeFrame<FullScreenOnlyFrame>();
    f->setFullScreen(true, false);
    f->close();
    EXPECT_FALSE(f->isFullScreen());
    platform::Message m;
    bool quit = false;
    while (!quit && platform::WindowSystem::peekMessage(m)) {
        quit = m.id == platform::MessageId::Quit;
        platform::WindowSystem::dispatch(m);
    }
    EXPECT_TRUE(quit) << "the destroyed frame posts the quit message";
    EXPECT_EQ(f->getWindow(), 0u);
}

namespace {

// A canvas with nothing left to load, that notes whether the game was started.
class ReadyCanvas : public Component, public LoaderCanvas {
public:
    Component* canvasComponent() override { return this; }
    void init(const lang::String&, lang::Object*, const lang::String&, int) override {}
    lang::StringArray* getImageNames() override { return nullptr; }
    lang::StringArray* getSoundNames() override { return nullptr; }
    bool acceptResources() override { return true; }
    void resourcesLoaded(ImageArray*, lang::ObjectArray*) override {}
    bool isResourcesReady() const override { return true; }
    bool hasUsableData() const override { return true; }
    void start() override { started = true; }
    void stop() override {}
    void destroy() override {}
    void quit() override {}
    void pause() override { ++pauses; }
    void setShown(bool) override {}
    bool isShown() const override { return true; }
    int getFrameCount() const override { return 0; }
    lang::Ref<Image> getBackBuffer() override { return nullptr; }
    void appendDumpFields(std::string&) override {}
    bool cellCenter(int, int, Point&) override { return false; }
    void setStepHook(StepHook*) override {}
    FrameStats getFrameStats() override { return {}; }
    std::atomic<bool> started{false};
    std::atomic<int> pauses{0};
};

// A frame of the test: it starts no sound, and lets go of its loader when told.
template <class Base>
class TestFrame : public Base {
public:
    using Base::Base;
    void initSound() override {}
    // As the window's destruction does: the loader ends, and the frame lets go of it
    // and of the canvas.
    void finish()
    {
        if (this->loaderThread)
            this->loaderThread->join(0);
        this->loaderThread = nullptr;
        this->canvas = nullptr;
    }
};

class HeldFrame : public TestFrame<LoaderFrame> {
public:
    void attach(LoaderCanvas* c) { setCanvas(c); }
};

bool eventually(const std::function<bool()>& done)
{
    // Generous: the loader thread may be slow to be scheduled on a busy machine.
    for (int i = 0; i < 3000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

} // namespace

TEST(LoaderFrameStartTest, TheGameWaitsForTheLoadingScreenOnlyOnceEverythingIsIn)
{
    struct Case {
        const char* what;
        bool released;
    };
    for (const Case& c : {Case{"released: the game starts", true}, Case{"closed instead: it never starts", false}}) {
        auto frame = lang::make<HeldFrame>();
        auto canvas = lang::make<ReadyCanvas>();
        frame->attach(canvas.get());
        frame->holdStart();
        frame->startLoader();
        ASSERT_TRUE(eventually([&] { return frame->loaded(); })) << c.what;
        EXPECT_FALSE(canvas->started) << c.what << ": loaded, but held while the loading screen shows";
        if (c.released)
            frame->releaseStart();
        else
            frame->stopCanvas();
        frame->finish();
        EXPECT_EQ(canvas->started, c.released) << c.what;
        EXPECT_EQ(frame->hasStarted(), c.released) << c.what;
    }
}

// A window left for another pauses the game as a minimised one does; the game itself
// ignores the pause outside play, and coming back resumes nothing.
TEST_F(LoaderFrameTest, AWindowThatLosesTheFocusPausesAndComingBackDoesNotResume)
{
    auto frame = makeFrame<HeldFrame>();
    auto canvas = lang::make<ReadyCanvas>();
    frame->attach(canvas.get());
    pushWindowEvent(frame->getWindow(), SDL_WINDOWEVENT_FOCUS_LOST);
    pump();
    EXPECT_EQ(canvas->pauses, 1);
    EXPECT_FALSE(frame->isFullScreen());
    pushWindowEvent(frame->getWindow(), SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    EXPECT_EQ(canvas->pauses, 1) << "the focus coming back asks for nothing";
    platform::WindowSystem::destroy(frame->getWindow());
}

namespace {

// A canvas whose loading lasts until the player has pressed a key.
class LoadsUntilPressed : public ReadyCanvas {
public:
    explicit LoadsUntilPressed(const std::atomic<bool>& pressed) : pressed(pressed) {}
    bool isResourcesReady() const override
    {
        eventually([&] { return pressed.load(); });
        return true;
    }
    const std::atomic<bool>& pressed;
};

// The main frame with its loading screen, noting the keys that reach it; it reads no
// store.
class PressedFrame : public TestFrame<MyFrame> {
public:
    explicit PressedFrame(CanvasFactory factory) : TestFrame<MyFrame>(std::move(factory)) {}
    bool keyDown(Event* e, int key) override
    {
        pressed = true;
        return MyFrame::keyDown(e, key);
    }
    void startLoading(LoaderCanvas* c, const lang::String&, const lang::String&) override { setCanvas(c); }
    std::atomic<bool> pressed{false};
};

} // namespace

// A key pressed while the game still loads is kept: the loading screen ends as soon as
// loading is done, not after its whole wait.
TEST_F(LoaderFrameTest, AKeyPressedDuringLoadingEndsTheWaitOnceLoadingIsDone)
{
    lang::Ref<PressedFrame> frame;
    lang::Ref<LoadsUntilPressed> canvas;
    frame = lang::make<PressedFrame>([&]() -> lang::Ref<LoaderCanvas> {
        canvas = lang::make<LoadsUntilPressed>(frame->pressed);
        // Waits in the queue until the loading screen reads its messages.
        platform::SdlInput::key(frame->getWindow(), "a");
        return canvas;
    });
    // Far longer than any machine takes to load nothing.
    frame->setSplashWait(2 * 60 * 1000);
    const auto before = std::chrono::steady_clock::now();
    Rectangle whole(0, 0, 640, 480);
    ASSERT_TRUE(frame->create(nullptr, &whole));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::minutes(1))
        << "the loading screen sat out its wait";
    EXPECT_TRUE(frame->pressed) << "the key came while the game was still loading";
    EXPECT_TRUE(eventually([&] { return canvas->started.load(); }));
    frame->finish();
    platform::WindowSystem::destroy(frame->getWindow());
}
