#include "WindowFixture.h"

#include "platform/SdlInput.h"
#include "store/User.h"
#include "window/LoaderFrame.h"

#include <cstdlib>
#include <filesystem>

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
