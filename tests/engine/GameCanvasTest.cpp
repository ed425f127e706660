/*
 * Checks the canvas from marking an area dirty to the pixels in its window, and also its
 * resources, sounds and shutdown. The fixture puts a canvas into a headless window, and frame()
 * runs one update and one render on the test's own thread, without start(). Painting tests fill
 * the back buffer and the window with green first, so that whatever is no longer green was painted
 * or copied by the frame under test. Small subclasses of the canvas, sprite and clip open up
 * protected fields, count calls or report changes in unusual ways.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CanvasWindow.h"
#include "Picture.h"
#include "audio/AudioClip.h"
#include "engine/GameCanvas.h"
#include "engine/Sprite.h"
#include "graphics/Image.h"
#include "runtime/Synchronized.h"
#include "window/Event.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFCC0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// Opens up what the canvas keeps to itself, for checking.
class ProbeCanvas : public GameCanvas {
public:
    bool isDirty() const { return dirty; }
    Rectangle dirtyArea()
    {
        // Copied under the canvas monitor, so that the four numbers belong together even if
        // another thread marks an area meanwhile.
        lang::Synchronized guard(this, true);
        return dirtyRect;
    }
    lang::StringArray& names() { return imageNames; }
    lang::StringArray& sounds() { return soundNames; }
    lang::StringArray& textList() { return texts; }
    lang::IntArray& params() { return gameParams; }
    bool ready() const { return resourcesReady; }
};

// A sprite that counts how often it is painted.
class CountingSprite : public Sprite {
public:
    void paint(Graphics* g) override
    {
        // Counts the call and still paints, so counts and pixels can be checked on the same
        // sprite.
        paints++;
        Sprite::paint(g);
    }
    int paints = 0;
};

// A clip that counts what is asked of it instead of making sound.
class CountingClip : public AudioClip {
public:
    // The flag belongs to the test and is written from the destructor, so it must outlive the last
    // reference to the clip. With null the destructor writes nothing.
    explicit CountingClip(bool* destroyedFlag = nullptr) : destroyed(destroyedFlag) {}
    ~CountingClip() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void doPlay() override { plays++; }
    void doLoop() override { loops++; }
    void doStop() override { stops++; }
    int plays = 0;
    int loops = 0;
    int stops = 0;
    bool* destroyed;
};

lang::Ref<CountingSprite> redSquare(int x, int y)
{
    auto s = lang::make<CountingSprite>();
    s->setImage(solidImage(10, 10, kRed).get());
    s->setLocation(x, y);
    return s;
}

class GameCanvasTest : public ::testing::Test {
protected:
    // The window takes the finished canvas, so the canvas is declared first. Members are destroyed
    // in reverse order, so the window is taken down while the canvas still exists.
    GameCanvasTest() : canvas(lang::make<ProbeCanvas>()), window(canvas.get(), 64, 48) {}

    // One frame as the render thread runs it.
    void frame()
    {
        // The update gathers the areas that render() then paints; in the other order a move would
        // show one frame late.
        canvas->updateSprites();
        canvas->render();
    }

    // Set by a clip's destructor. Declared first so that it outlives the
    // canvas, which may drop its last reference to a clip only when the
    // fixture goes.
    bool clipDestroyed = false;
    lang::Ref<ProbeCanvas> canvas;
    CanvasWindow window;
};

TEST_F(GameCanvasTest, MarkDirtyGathersRectanglesAndNullMeansEverything)
{
    Rectangle empty(5, 5, 0, 10), first(5, 5, 10, 10), second(30, 20, 4, 4);
    // A rectangle without width covers no pixel, so it must not make the canvas dirty, whatever
    // its height.
    canvas->markDirty(&empty);
    EXPECT_FALSE(canvas->isDirty());
    EXPECT_EQ(canvas->dirtyArea().width, 0);

    canvas->markDirty(&first);
    canvas->repaintRect(&second);
    EXPECT_TRUE(canvas->isDirty());
    // The box around both runs from (5, 5) to the right edge 30 + 4 = 34 and the bottom edge 20 +
    // 4 = 24, which gives 29 by 19.
    Rectangle area = canvas->dirtyArea();
    EXPECT_EQ(area.x, 5);
    EXPECT_EQ(area.y, 5);
    EXPECT_EQ(area.width, 29);
    EXPECT_EQ(area.height, 19);

    canvas->markDirty(nullptr);
    area = canvas->dirtyArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, 64);
    EXPECT_EQ(area.height, 48);
}

// Only the changed area is painted into the back buffer and copied to the window: the
// test fills both with green and checks what is no longer green.
TEST_F(GameCanvasTest, OnlyTheChangedAreaIsPaintedAndCopied)
{
    auto sprite = redSquare(5, 5);
    canvas->setSpriteCount(1);
    canvas->setSprite(0, sprite.get());
    canvas->markDirty(nullptr);
    frame();
    Picture first(64, 48, kBlack);
    first.fill(5, 5, 10, 10, kRed);
    EXPECT_EQ(first.differences(window.windowPicture().pixels.data(), 64), 0);

    lang::Ref<Image> back = canvas->getBackBuffer();
    fillImage(*back, 0, 0, 64, 48, kGreen);
    window.fillWindow(kGreen);
    const int64_t paints = canvas->getFrameStats().paints;
    frame();
    EXPECT_EQ(Picture(64, 48, kGreen).differences(window.windowPicture().pixels.data(), 64), 0);
    EXPECT_EQ(Picture(64, 48, kGreen).differences(*back), 0);
    EXPECT_EQ(canvas->getFrameStats().paints, paints) << "an unchanged frame is not put on screen";

    sprite->setLocation(30, 5);
    frame();
    Picture moved(64, 48, kGreen);
    // The square leaves x 5 to 14 and arrives at x 30 to 39, and the repaint covers the one box
    // around both, 35 wide. Its old place and the gap turn black before the square is drawn at the
    // new place.
    moved.fill(5, 5, 35, 10, kBlack);
    moved.fill(30, 5, 10, 10, kRed);
    EXPECT_EQ(moved.differences(window.windowPicture().pixels.data(), 64), 0);
    EXPECT_EQ(moved.differences(*back), 0);
    EXPECT_EQ(canvas->getFrameStats().lastDirtyPixels, 35 * 10);
}

// While hidden nothing is painted; shown again, the first paint brings the window up to
// date (the square where it went, none left where it was before or on the way), and
// the frames after it paint only what changed again.
TEST_F(GameCanvasTest, ShownAgainTheFirstPaintShowsEverythingThatChangedWhileHidden)
{
    auto sprite = redSquare(5, 5);
    canvas->setSpriteCount(1);
    canvas->setSprite(0, sprite.get());
    canvas->markDirty(nullptr);
    frame();

    canvas->setShown(false);
    // Two moves are made while hidden, so the place in between, (30, 20), must not show up later.
    sprite->setLocation(30, 20);
    frame();
    Picture before(64, 48, kBlack);
    before.fill(5, 5, 10, 10, kRed);
    EXPECT_EQ(before.differences(window.windowPicture().pixels.data(), 64), 0) << "hidden: nothing is put on screen";
    sprite->setLocation(40, 30);
    frame();

    canvas->setShown(true);
    frame();
    Picture shown(64, 48, kBlack);
    shown.fill(40, 30, 10, 10, kRed);
    EXPECT_EQ(shown.differences(window.windowPicture().pixels.data(), 64), 0);

    // A move by one pixel covers x 40 to 50, so 11 columns of 10 pixels. A larger count would mean
    // that an area from the hidden time is still marked.
    sprite->setLocation(41, 30);
    frame();
    EXPECT_EQ(canvas->getFrameStats().lastDirtyPixels, 11 * 10);
}

// Reports an area to the dirty region only, leaving the changed rectangle empty, as a
// hidden panel does while its children move.
class RegionOnlySprite : public Sprite {
public:
    bool update(int, Rectangle*, Region* dirty) override
    {
        // Each area is reported once and then cleared, so the sprite stays quiet until a test sets
        // a new one.
        if (area.width == 0)
            return false;
        dirty->add(&area);
        area = Rectangle();
        return true;
    }
    Rectangle area;
};

TEST_F(GameCanvasTest, AChangeReportedOnlyToTheRegionIsPaintedInsideIt)
{
    auto background = lang::make<Sprite>();
    background->setImage(solidImage(64, 48, kRed).get());
    auto reporter = lang::make<RegionOnlySprite>();
    canvas->setSpriteCount(2);
    canvas->setSprite(0, background.get());
    canvas->setSprite(1, reporter.get());
    canvas->markDirty(nullptr);
    frame();

    lang::Ref<Image> back = canvas->getBackBuffer();
    fillImage(*back, 0, 0, 64, 48, kGreen);
    window.fillWindow(kGreen);
    reporter->area = Rectangle(20, 20, 4, 4);
    frame();
    Picture expected(64, 48, kGreen);
    // The reporter has no image, so the red is the background drawn again, cut to the 4 x 4 pixels
    // reported.
    expected.fill(20, 20, 4, 4, kRed);
    EXPECT_EQ(expected.differences(*back), 0) << "the paint stays inside the region";
    EXPECT_EQ(expected.differences(window.windowPicture().pixels.data(), 64), 0);
    EXPECT_EQ(canvas->getFrameStats().lastDirtyPixels, 16);
}

// Boxes of the dirty area that lie close together are painted as the one box around them,
// those far apart each on its own; either way the back buffer and the window come out as a
// whole repaint of the same sprites (a translucent one over them shows a second blend).
TEST_F(GameCanvasTest, NearbyDirtyBoxesArePaintedAsOneAndComeOutAsAWholeRepaint)
{
    struct Case {
        const char* name;
        Rectangle first, second;
        int paintedPixels;
    };
    // The pixel counts tell whether two boxes were joined. Across the gap of one the joined box
    // has 17 x 8 = 136 pixels, against 128 for the two alone. Around the touching corners it would
    // have 24 x 24 = 576, against 400 + 16 = 416, so those stay apart. The overlapping pair
    // becomes one box of 15 x 15 = 225.
    const Case cases[] = {
        {"side by side with a gap of one", Rectangle(10, 10, 8, 8), Rectangle(19, 10, 8, 8), 17 * 8},
        {"touching corners", Rectangle(10, 10, 20, 20), Rectangle(30, 30, 4, 4), 20 * 20 + 4 * 4},
        {"far apart", Rectangle(2, 2, 6, 6), Rectangle(50, 36, 6, 6), 2 * 36},
        {"overlapping", Rectangle(10, 10, 10, 10), Rectangle(15, 15, 10, 10), 15 * 15},
    };
    auto background = lang::make<Sprite>();
    background->setImage(solidImage(64, 48, kRed).get());
    // Translucent green over red changes again if it is blended a second time, so a pixel painted
    // twice without its background being redrawn would differ from the first full paint.
    auto glassImage = solidImage(64, 48, 0x8000FF00);
    glassImage->setAlpha(true);
    auto glass = lang::make<Sprite>();
    glass->setImage(glassImage.get());
    auto reporter = lang::make<RegionOnlySprite>();
    canvas->setSpriteCount(3);
    canvas->setSprite(0, background.get());
    canvas->setSprite(1, glass.get());
    canvas->setSprite(2, reporter.get());
    canvas->markDirty(nullptr);
    frame();
    lang::Ref<Image> back = canvas->getBackBuffer();
    // A copy of the pixels, as the back buffer itself is painted again in each case.
    const std::vector<uint32_t> whole(back->getPixels(), back->getPixels() + 64 * 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rectangle first = c.first;
        Rectangle second = c.second;
        canvas->markDirty(&first);
        canvas->markDirty(&second);
        frame();
        EXPECT_EQ(canvas->getFrameStats().lastDirtyPixels, c.paintedPixels);
        EXPECT_EQ(std::vector<uint32_t>(back->getPixels(), back->getPixels() + 64 * 48), whole);
        const Picture shown = window.windowPicture();
        EXPECT_EQ(std::vector<uint32_t>(shown.pixels.begin(), shown.pixels.begin() + 64 * 48), whole);
    }
}

// A sprite that answers a change without saying where changes nothing on screen.
class SilentChangeSprite : public Sprite {
public:
    bool update(int, Rectangle*, Region*) override { return true; }
};

TEST_F(GameCanvasTest, AChangeWithoutAnAreaPaintsAndCopiesNothing)
{
    auto background = lang::make<Sprite>();
    background->setImage(solidImage(64, 48, kRed).get());
    auto silent = lang::make<SilentChangeSprite>();
    canvas->setSpriteCount(2);
    canvas->setSprite(0, background.get());
    canvas->setSprite(1, silent.get());
    canvas->markDirty(nullptr);
    frame();

    lang::Ref<Image> back = canvas->getBackBuffer();
    fillImage(*back, 0, 0, 64, 48, kGreen);
    window.fillWindow(kGreen);
    const int64_t paints = canvas->getFrameStats().paints;
    frame();
    EXPECT_EQ(Picture(64, 48, kGreen).differences(*back), 0);
    EXPECT_EQ(Picture(64, 48, kGreen).differences(window.windowPicture().pixels.data(), 64), 0);
    EXPECT_EQ(canvas->getFrameStats().paints, paints);
    // The change must be used up as well, or the canvas would stay dirty with nothing to paint.
    EXPECT_FALSE(canvas->isDirty());
}

TEST_F(GameCanvasTest, SpritesOutsideTheDirtyRegionAreNotPainted)
{
    auto mover = redSquare(0, 0);
    auto still = redSquare(40, 30);
    auto between = redSquare(20, 0);
    // The hidden sprite and the empty slot go through the same frames, so the walk over the slots
    // has to cope with both.
    between->setVisible(false);
    canvas->setSpriteCount(4);  // slot 3 stays empty
    canvas->setSprite(0, mover.get());
    canvas->setSprite(1, still.get());
    canvas->setSprite(2, between.get());
    canvas->markDirty(nullptr);
    frame();
    // The full first paint drew both squares, so counting starts again here.
    mover->paints = still->paints = 0;

    // The old and new place together cover x 0 to 9 and y 0 to 19, clear of the square at (40,
    // 30).
    mover->setLocation(0, 10);
    frame();
    EXPECT_EQ(mover->paints, 1);
    EXPECT_EQ(still->paints, 0);
}

TEST_F(GameCanvasTest, BackBufferIsKeptAtTheSameSizeAndRenewedAtAnother)
{
    // Holding the old image keeps its address from being used again, so unequal pointers below
    // really mean a new image.
    lang::Ref<Image> before = canvas->getBackBuffer();
    ASSERT_TRUE(before);
    // The red pixel marks the contents: it would be gone if asking for the same size cleared the
    // buffer.
    before->getPixels()[0] = kRed;
    canvas->createBackBuffer(64, 48);
    EXPECT_EQ(canvas->getBackBuffer(), before);
    EXPECT_EQ(before->getPixels()[0], kRed);

    canvas->createBackBuffer(32, 24);
    lang::Ref<Image> after = canvas->getBackBuffer();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getWidth(), 32);
    EXPECT_EQ(Picture(32, 24, 0).differences(*after), 0) << "a new buffer starts cleared";

    auto sprite = redSquare(0, 0);
    canvas->setSpriteCount(1);
    canvas->setSprite(0, sprite.get());
    frame();
    EXPECT_EQ(after->getPixels()[0], kRed) << "the next paint draws into the new buffer";

    // A size without width is ignored, and the buffer in use stays.
    canvas->createBackBuffer(0, 10);
    EXPECT_EQ(canvas->getBackBuffer(), after);
}

TEST_F(GameCanvasTest, InputBeforeTheStartIsRefused)
{
    auto e = lang::make<Event>(canvas.get(), Event::MOUSE_DOWN, canvas.get());
    // The canvas has a window and has been painted, but start() was not called, so each handler
    // answers false.
    EXPECT_FALSE(canvas->mouseDown(e.get(), 1, 1));
    EXPECT_FALSE(canvas->mouseMove(e.get(), 1, 1));
    EXPECT_FALSE(canvas->keyDown(e.get(), 's'));
    EXPECT_TRUE(canvas->isSoundEnabled());
}

TEST_F(GameCanvasTest, SoundSwitchAndStopReachEveryClip)
{
    auto a = lang::make<CountingClip>(&clipDestroyed);
    auto b = lang::make<CountingClip>();
    // Slot 1 stays empty, so playSound(1) below checks that a missing clip is passed over.
    lang::ObjectArray clips(3);
    clips.set(0, a.get());
    clips.set(2, b.get());
    canvas->resourcesLoaded(nullptr, &clips);
    // A plain pointer for use after the test gives up its own reference; it is valid only while
    // another holder keeps the clip.
    CountingClip* first = a.get();
    a = nullptr;
    EXPECT_FALSE(clipDestroyed) << "the canvas keeps its own reference";

    canvas->playSound(0);
    canvas->loopSound(2);
    canvas->playSound(1);
    EXPECT_EQ(first->plays, 1);
    EXPECT_EQ(b->loops, 1);

    // Switching the sound off stops both clips once. Requests to play after that are dropped, so
    // the counts stay at 1 and 0.
    canvas->setSoundEnabled(false);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(b->stops, 1);
    canvas->playSound(0);
    canvas->playClip(b.get());
    EXPECT_EQ(first->plays, 1);
    EXPECT_EQ(b->plays, 0);
    canvas->stopClip(b.get());
    EXPECT_EQ(b->stops, 2) << "stopping works with the sound off";

    // The clips are stopped once more: the first goes from 1 to 2, and the second, already at 2
    // after stopClip(), to 3.
    canvas->destroy();
    EXPECT_EQ(first->stops, 2);
    EXPECT_EQ(b->stops, 3);
    EXPECT_FALSE(canvas->getBackBuffer());
}

TEST_F(GameCanvasTest, HandingOverResourcesEmptiesTheNameLists)
{
    canvas->names().setLength(2);
    canvas->names().set(0, new lang::String("a.gif"));
    canvas->sounds().setLength(1);
    canvas->sounds().set(0, new lang::String("b.wav"));
    lang::ObjectArray clips;
    // Null for the images and an empty clip array are accepted: the canvas still becomes ready and
    // marks itself for painting.
    canvas->resourcesLoaded(nullptr, &clips);
    EXPECT_EQ(canvas->getImageNames()->length(), 0);
    EXPECT_EQ(canvas->getSoundNames()->get(0), nullptr);
    EXPECT_TRUE(canvas->ready());
    EXPECT_TRUE(canvas->isDirty());
}

TEST_F(GameCanvasTest, DataFileHeadFillsTheFourLists)
{
    const std::string dir = SPRONGLE_BUILD_DIR;
    {
        // The stream lives in its own block, so the file is written out and closed before the
        // canvas reads it.
        std::ofstream out(dir + "/engine-canvas-test.dat");
        // After the comment line come four lists, each a count followed by its entries: images,
        // sounds, numbers and texts. Quotes keep the text with a space together as one entry, and
        // the lines end in CR LF.
        out << "; the head of a data file\r\n2 \"a.gif\" \"b.png\"\r\n1 \"+snd\"\r\n3 10 20 -7\r\n1 \"Hello world\"\r\n";
    }
    canvas->init(lang::String(dir.c_str()), nullptr, lang::String("engine-canvas-test.dat"), -1);
    canvas->readResourceList(lang::String(dir.c_str()));
    ASSERT_EQ(canvas->names().length(), 2);
    EXPECT_STREQ(canvas->names().get(1)->c_str(), "b.png");
    ASSERT_EQ(canvas->sounds().length(), 1);
    EXPECT_STREQ(canvas->sounds().get(0)->c_str(), "+snd");
    ASSERT_EQ(canvas->params().length(), 3);
    EXPECT_EQ(canvas->params().get(2), -7);
    ASSERT_EQ(canvas->textList().length(), 1);
    EXPECT_STREQ(canvas->textList().get(0)->c_str(), "Hello world");
    // Reading the names loads nothing yet; the canvas becomes ready in resourcesLoaded().
    EXPECT_FALSE(canvas->ready());
}

TEST_F(GameCanvasTest, MissingDataFileIsShownOnceAndLeavesEmptyLists)
{
    const std::string dir = SPRONGLE_BUILD_DIR;
    canvas->init(lang::String(dir.c_str()), nullptr, lang::String("no-such-file.dat"), -1);
    ::testing::internal::CaptureStderr();
    canvas->readResourceList(lang::String(dir.c_str()));
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("sprongle: Sprongle: "), std::string::npos) << "titled with the game's name: " << said;
    EXPECT_NE(said.find("no-such-file.dat"), std::string::npos) << said;
    // The first and the last match are at the same place only if the title occurs once. The search
    // minds upper and lower case, so the lower-case word in front is not counted.
    EXPECT_EQ(said.find("Sprongle: "), said.rfind("Sprongle: ")) << "one message";
    EXPECT_EQ(canvas->names().length(), 0);
    EXPECT_EQ(canvas->textList().length(), 0);
}

TEST_F(GameCanvasTest, QuitClosesTheFrameAndWithItTheCanvasWindow)
{
    ASSERT_NE(canvas->getWindow(), 0u);
    canvas->quit();
    // Waiting messages are handled before the check, so the closing may go through the queue.
    window.pump();
    EXPECT_EQ(canvas->getWindow(), 0u);
}

TEST_F(GameCanvasTest, DestroyingANeverStartedCanvasDropsTheBackBuffer)
{
    // No start() came before, so destroy() has to free the buffer and leave the canvas stopped
    // although it never counted as started.
    canvas->destroy();
    EXPECT_FALSE(canvas->getBackBuffer());
    EXPECT_TRUE(canvas->isStopped());
    EXPECT_FALSE(canvas->isStarted());
}

} // namespace
