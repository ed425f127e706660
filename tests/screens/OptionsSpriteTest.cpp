/*
 * Drives an OptionsSprite with presses, drags and keyboard focus, and checks its answers, its
 * controls and what reaches the settings store, the frame and the music clip. The fixture builds a
 * panel from an image list and a layout list that the panel reads through two indices. Marks and
 * difficulty are stored at the press, while volumes wait until the panel is hidden. Settings are
 * read when a panel is built, so tests store them first and then call build. A default of -5 in
 * getInt stands for a setting that was not stored.
 */
#include "screens/OptionsSprite.h"

#include "audio/AudioClip.h"
#include "engine/ButtonSprite.h"
#include "graphics/Rectangle.h"
#include "graphics/Region.h"
#include "runtime/IntArray.h"
#include "screens/ScreenFixtures.h"
#include "window/Frame.h"
#include "window/LoaderFrame.h"

#include <gtest/gtest.h>

#include <climits>

#include <vector>

namespace {

// Added to each position by press, move and release, since events carry coordinates outside the
// panel while its controls are placed relative to it.
constexpr int kPanelX = 50;
constexpr int kPanelY = 40;
// Layout inside the panel, in the order the panel reads it.
constexpr int kClose[2] = {10, 10};
constexpr int kScores[2] = {60, 10};
constexpr int kMark[2] = {100, 50};
// The bases are the knobs' x at volume 0. A volume v puts its knob at 140 + v, so the full 255
// sits at 395.
constexpr int kFxBase = 140, kFxY = 100, kMusicBase = 140, kMusicY = 150;
constexpr int kVersion[2] = {400, 280};
constexpr int kNormal[2] = {10, 200};
constexpr int kEasy[2] = {100, 200};

class OptionsSpriteTest : public ::testing::Test {
protected:
    // May be called several times in a test; each call starts new lists and indices but keeps the
    // fixture's store, frame and music, which is how a test looks at the next panel's starting
    // state.
    lang::Ref<OptionsSprite> build(bool withDifficulty, bool withStore = true) {
        pictures = PictureList();
        pictures.add(500, 300);  // background
        pictures.add(40, 40);    // close, two frames
        pictures.add(40, 40);    // high scores
        pictures.add(20, 20);    // full-screen mark
        pictures.add(10, 20);    // knob
        // Only the images tell the panel whether there are difficulty buttons. The layout below
        // carries their four numbers in both cases.
        if (withDifficulty) {
            pictures.add(60, 40);
            pictures.add(60, 40);
        }
        const std::vector<int> numbers = {kClose[0], kClose[1], kScores[0], kScores[1], kMark[0],   kMark[1],
                                          kFxBase,   kFxY,      kMusicBase, kMusicY,    kVersion[0], kVersion[1],
                                          kNormal[0], kNormal[1], kEasy[0], kEasy[1]};
        layout = lang::make<lang::IntArray>();
        layout->setLength(static_cast<int>(numbers.size()));
        for (int i = 0; i < layout->length(); i++) layout->set(i, numbers[i]);
        // The panel moves both on by what it reads: to 5 images and 12 numbers without difficulty
        // buttons, to 7 and 16 with them.
        imageIndex = 0;
        layoutIndex = 0;
        lang::Ref<OptionsSprite> panel =
            lang::make<OptionsSprite>(withStore ? store.get() : nullptr, pictures.array(), &imageIndex, layout.get(), &layoutIndex, frame.get());
        panel->setLocation(kPanelX, kPanelY);
        panel->addMusicClip(music.get());
        panel->setVisible(true);
        return panel;
    }

    // Returns the panel's answer, which tells the game what to do next.
    static int press(OptionsSprite* panel, int x, int y) {
        return panel->mouseDown(mouseAt(Event::MOUSE_DOWN, kPanelX + x, kPanelY + y).get());
    }
    // Serves for dragging a knob and for plain hovering; the result is true while a knob is
    // dragged or the pointer is over something that answers.
    static bool move(OptionsSprite* panel, int x, int y) {
        return panel->mouseMove(mouseAt(Event::MOUSE_DRAG, kPanelX + x, kPanelY + y).get());
    }
    static int release(OptionsSprite* panel, int x, int y) {
        return panel->mouseUp(mouseAt(Event::MOUSE_UP, kPanelX + x, kPanelY + y).get());
    }

    // Named after the running test, so the tests of this suite do not share a name.
    TemporaryStore store{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // A plain Frame by default. A test that needs another kind must replace it before build, which
    // hands the pointer to the panel.
    lang::Ref<Frame> frame = lang::make<Frame>();
    lang::Ref<AudioClip> music = lang::make<AudioClip>();
    PictureList pictures;
    lang::Ref<lang::IntArray> layout;
    int imageIndex = 0;
    int layoutIndex = 0;
};

TEST_F(OptionsSpriteTest, KnobsStopAtTheEndsOfTheirSlider) {
    store.get()->setInt("VOLUMEFX", 100);
    lang::Ref<OptionsSprite> panel = build(false);
    Sprite* knob = panel->getFxKnob();
    // The stored 100 puts the effects knob at 240. Nothing is stored for music, so it starts at
    // full volume.
    EXPECT_EQ(knob->getX(), kFxBase + 100);
    EXPECT_EQ(panel->getMusicKnob()->getX(), kMusicBase + 255);

    // Grips the knob 3 pixels from its left edge. The drag keeps that distance, so the knob's x is
    // the pointer's x less 3.
    EXPECT_EQ(press(panel.get(), knob->getX() + 3, kFxY + 5), OptionsSprite::kHandled);
    EXPECT_TRUE(move(panel.get(), -1000, 400));
    EXPECT_EQ(knob->getX(), OptionsSprite::kKnobMin);
    EXPECT_EQ(knob->getY(), kFxY) << "knobs move only sideways";
    EXPECT_TRUE(move(panel.get(), 2000, kFxY));
    EXPECT_EQ(knob->getX(), OptionsSprite::kKnobMax);
    // The drag goes on where the pointer lets go; afterwards the knob stays put.
    EXPECT_EQ(release(panel.get(), 203, kFxY), OptionsSprite::kMissed);
    // The pointer let go at 203, and 203 - 3 = 200.
    EXPECT_EQ(knob->getX(), 200);
    // No drag is under way any more, so the pointer moves without the knob.
    move(panel.get(), 300, kFxY);
    EXPECT_EQ(knob->getX(), 200);
    EXPECT_EQ(release(panel.get(), 0, 0), OptionsSprite::kMissed);
}

// The settings store may hold any number; the knobs sit at the slider's ends
// instead of far off the panel (where their position also overflowed).
TEST_F(OptionsSpriteTest, StoredVolumesOutOfRangeSitAtTheSlidersEnds) {
    // The limits must apply before the slider's base is added, because 140 + INT_MAX does not fit
    // in an int.
    const struct {
        int stored, knob;
    } cases[] = {{INT_MAX, 255}, {256, 255}, {-1, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        store.get()->setInt("VOLUMEFX", c.stored);
        store.get()->setInt("VOLUMEMUSIC", c.stored);
        // A new panel for each case, as the stored volumes are taken up while it is built and
        // shown.
        lang::Ref<OptionsSprite> panel = build(false);
        EXPECT_EQ(panel->getFxKnob()->getX(), kFxBase + c.knob) << c.stored;
        EXPECT_EQ(panel->getMusicKnob()->getX(), kMusicBase + c.knob) << c.stored;
    }
}

TEST_F(OptionsSpriteTest, VolumesAreStoredAndAppliedOnlyWhenClosed) {
    lang::Ref<OptionsSprite> panel = build(false);
    // Grips the knob at full volume, x = 398, and lets go at 207: the knob lands on 204, which is
    // volume 64. The music knob goes to 140, volume 0, in the same way.
    press(panel.get(), kFxBase + 255 + 3, kFxY + 5);
    release(panel.get(), kFxBase + 64 + 3, kFxY);
    press(panel.get(), kMusicBase + 255 + 3, kMusicY + 5);
    release(panel.get(), kMusicBase + 3, kMusicY);
    // Both drags are finished, but the store has no value yet and the clip still reports the -1 it
    // had before.
    EXPECT_EQ(store.get()->getInt("VOLUMEFX", -5), -5);
    EXPECT_EQ(music->getVolume(), -1);

    // The press gives an answer; hiding the panel is left to the caller, and the volumes are
    // checked after that.
    EXPECT_EQ(press(panel.get(), kClose[0] + 5, kClose[1] + 5), OptionsSprite::kClose);
    panel->setVisible(false);
    EXPECT_EQ(store.get()->getInt("VOLUMEFX", -5), 64);
    EXPECT_EQ(store.get()->getInt("VOLUMEMUSIC", -5), 0);
    EXPECT_EQ(music->getVolume(), 0);
    // The next run's panel starts where this one was left.
    EXPECT_EQ(store.reopen()->getInt("VOLUMEFX", -5), 64);
    // Built on the same store, so its knob shows the value saved when the first panel was hidden.
    lang::Ref<OptionsSprite> next = build(false);
    EXPECT_EQ(next->getFxKnob()->getX(), kFxBase + 64);
}

TEST_F(OptionsSpriteTest, TheMarkSwitchesFullScreenAtOnceAndStoresIt) {
    lang::Ref<OptionsSprite> panel = build(false);
    Sprite* mark = panel->getFullScreenMark();
    EXPECT_FALSE(mark->isVisible());
    // The mark is hidden, yet its area answers.
    EXPECT_EQ(press(panel.get(), kMark[0] + 5, kMark[1] + 5), OptionsSprite::kHandled);
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_TRUE(mark->isVisible());
    // Stored at the press, with the panel still open, unlike the volumes.
    EXPECT_EQ(store.get()->getInt("FULLSCREEN", -5), 1);
    EXPECT_EQ(press(panel.get(), kMark[0] + 5, kMark[1] + 5), OptionsSprite::kHandled);
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(store.get()->getInt("FULLSCREEN", -5), 0);

    // The frame leaving full screen by itself is followed at the next frame step.
    frame->setFullScreen(true, false);
    Rectangle changed;
    Region dirty;
    // The frame was switched without a press on the panel; after this step the mark has to show
    // it.
    panel->update(1, &changed, &dirty);
    EXPECT_TRUE(mark->isVisible());
}

// Shares the full-screen row; its box's right edge is the close button's.
constexpr int kScaleMark[2] = {kClose[0] + 40 - 4 - 20, kMark[1]};

// Only a stored 2 shows the mark; 0, 1 and the unknown 7 all count as not chosen. A press turns
// the choice round, storing 1 if the mark was shown and 2 if not. With a plain Frame the store
// alone decides. The expected x is 10 + 40 - 4 - 20 = 26.
TEST_F(OptionsSpriteTest, TheScaleMarkShowsTheStoredChoiceAndStoresANewOne) {
    struct Case {
        int stored;
        bool shown;
    } cases[] = {{0, false}, {1, false}, {2, true}, {7, false}};
    for (const Case& c : cases) {
        // Must precede build, which reads the stored mode.
        store.get()->setInt("SCALEMODE", c.stored);
        lang::Ref<OptionsSprite> panel = build(false);
        Sprite* mark = panel->getScaleMark();
        EXPECT_EQ(mark->getX(), kScaleMark[0]);
        EXPECT_EQ(mark->getY(), kScaleMark[1]);
        EXPECT_EQ(mark->isVisible(), c.shown) << "stored " << c.stored;
        // Hidden, its area still answers, and the full screen is left alone.
        EXPECT_TRUE(move(panel.get(), kScaleMark[0] + 5, kScaleMark[1] + 5));
        EXPECT_EQ(press(panel.get(), kScaleMark[0] + 5, kScaleMark[1] + 5), OptionsSprite::kHandled);
        EXPECT_EQ(mark->isVisible(), !c.shown);
        EXPECT_EQ(store.get()->getInt("SCALEMODE", -5), c.shown ? 1 : 2);
        EXPECT_FALSE(frame->isFullScreen());
    }
}

TEST_F(OptionsSpriteTest, TheScaleMarkFollowsAndChangesTheGamesOwnFrame) {
    auto main = lang::make<LoaderFrame>();
    // Has to happen before build so that the panel works on the LoaderFrame; main keeps the type
    // needed to ask fillsWindow().
    frame = lang::Ref<Frame>(main.get());
    store.get()->setInt("SCALEMODE", 2);
    lang::Ref<OptionsSprite> panel = build(false);
    // The frame says how this run scales, whatever is stored.
    EXPECT_FALSE(panel->getScaleMark()->isVisible());
    // The press changes the frame itself at once, and the mark follows the frame's new state.
    EXPECT_EQ(press(panel.get(), kScaleMark[0] + 5, kScaleMark[1] + 5), OptionsSprite::kHandled);
    EXPECT_TRUE(main->fillsWindow());
    EXPECT_TRUE(panel->getScaleMark()->isVisible());
    EXPECT_EQ(press(panel.get(), kScaleMark[0] + 5, kScaleMark[1] + 5), OptionsSprite::kHandled);
    EXPECT_FALSE(main->fillsWindow());
}

// Needs the difficulty buttons, because the last case presses one. The point (300, 250) is on the
// background but on no control.
TEST_F(OptionsSpriteTest, PressesAnswerWhatTheGameShouldDo) {
    lang::Ref<OptionsSprite> panel = build(true);
    struct Case {
        int x, y, answer;
    } cases[] = {
        {kClose[0] + 5, kClose[1] + 5, OptionsSprite::kClose},
        {kScores[0] + 5, kScores[1] + 5, OptionsSprite::kCloseAndShowScores},
        {300, 250, OptionsSprite::kMissed},
        {kNormal[0] + 5, kNormal[1] + 5, OptionsSprite::kHandled},
    };
    for (const Case& c : cases) EXPECT_EQ(press(panel.get(), c.x, c.y), c.answer) << c.x << "," << c.y;
    // Hovering answers true over a button and false over bare background.
    EXPECT_TRUE(move(panel.get(), kClose[0] + 5, kClose[1] + 5));
    EXPECT_FALSE(move(panel.get(), 300, 250));
}

TEST_F(OptionsSpriteTest, DifficultyButtonsOnlyWhenTheImagesHaveThem) {
    lang::Ref<OptionsSprite> plain = build(false);
    EXPECT_EQ(plain->getEasyButton(), nullptr);
    EXPECT_EQ(imageIndex, 5);
    // Twelve of the sixteen numbers were read, so the difficulty positions stay unread for whoever
    // reads the list next.
    EXPECT_EQ(layoutIndex, 12);
    // Without the buttons, the places they would take are bare background.
    EXPECT_EQ(press(plain.get(), kEasy[0] + 5, kEasy[1] + 5), OptionsSprite::kMissed);
    EXPECT_EQ(press(plain.get(), kNormal[0] + 5, kNormal[1] + 5), OptionsSprite::kMissed);

    // Stored before the second build so that the new panel opens with easy chosen.
    store.get()->setInt("EASY", 1);
    lang::Ref<OptionsSprite> panel = build(true);
    EXPECT_EQ(imageIndex, 7);
    EXPECT_EQ(layoutIndex, 16);
    EXPECT_EQ(panel->getEasyButton()->getState(), ButtonSprite::kHighlighted);
    EXPECT_EQ(panel->getNormalButton()->getState(), ButtonSprite::kNormal);
    // Choosing one button stores the setting at once and takes the highlight off the other, so
    // just one of the two is lit.
    EXPECT_EQ(press(panel.get(), kNormal[0] + 5, kNormal[1] + 5), OptionsSprite::kHandled);
    EXPECT_EQ(store.get()->getInt("EASY", -5), 0);
    EXPECT_EQ(panel->getNormalButton()->getState(), ButtonSprite::kHighlighted);
    EXPECT_EQ(panel->getEasyButton()->getState(), ButtonSprite::kNormal);
    EXPECT_EQ(press(panel.get(), kEasy[0] + 5, kEasy[1] + 5), OptionsSprite::kHandled);
    EXPECT_EQ(store.get()->getInt("EASY", -5), 1);
}

TEST_F(OptionsSpriteTest, WorksWithoutAStore) {
    // The panel gets a null store and falls back to full volume and normal difficulty.
    lang::Ref<OptionsSprite> panel = build(true, false);
    EXPECT_EQ(panel->getFxKnob()->getX(), kFxBase + 255);
    EXPECT_EQ(panel->getNormalButton()->getState(), ButtonSprite::kHighlighted);
    EXPECT_EQ(press(panel.get(), kEasy[0] + 5, kEasy[1] + 5), OptionsSprite::kHandled);
    panel->setVisible(false);
    // Hiding still applies the volume to the clip, even with nowhere to store it.
    EXPECT_EQ(music->getVolume(), 255);
    // The fixture's own store was not given to the panel, so it must have stayed untouched.
    EXPECT_EQ(store.get()->getInt("EASY", -5), -5);
}

}  // namespace

// Walks the focus through the panel without a mouse, then works the controls in the same order.
// Each focusNext moves one place on, so the steps below depend on where the previous one left the
// focus.
TEST_F(OptionsSpriteTest, TheKeysReachEveryControlAndWorkIt) {
    lang::Ref<OptionsSprite> panel = build(true);
    EXPECT_STREQ(panel->focusName(), "");
    // With no focus there is nothing to press, which counts as a miss.
    EXPECT_EQ(panel->pressFocused(), OptionsSprite::kMissed);
    // Eight controls; the ninth entry is the first again, which checks that the focus wraps round.
    const char* order[] = {"optionsClose", "optionsFullScreen", "optionsScaleToFit", "optionsEffects", "optionsMusic",
                           "optionsNormal", "optionsEasy", "optionsScores", "optionsClose"};
    for (const char* name : order) {
        ASSERT_TRUE(panel->focusNext());
        EXPECT_STREQ(panel->focusName(), name);
        // the close and high-score buttons show the focus as they show the pointer
        EXPECT_EQ(panel->getCloseButton()->getState(),
                  std::string(name) == "optionsClose" ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
    }
    EXPECT_EQ(panel->pressFocused(), OptionsSprite::kClose);
    EXPECT_FALSE(panel->moveFocused(-1)) << "only a slider moves";

    // From the close button to the full-screen mark.
    panel->focusNext();
    EXPECT_EQ(panel->pressFocused(), OptionsSprite::kHandled);
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_EQ(store.get()->getInt("FULLSCREEN", -5), 1);
    panel->focusNext();
    EXPECT_EQ(panel->pressFocused(), OptionsSprite::kHandled);
    EXPECT_EQ(store.get()->getInt("SCALEMODE", -5), 2);
    EXPECT_TRUE(panel->getScaleMark()->isVisible());

    // Left and Right move the knob in steps, within the slider; stored on closing.
    panel->focusNext();
    Sprite* knob = panel->getFxKnob();
    // The knob is already at the right end, yet the key counts as handled, since a slider has the
    // focus.
    EXPECT_TRUE(panel->moveFocused(1));
    EXPECT_EQ(knob->getX(), OptionsSprite::kKnobMax);
    EXPECT_TRUE(panel->moveFocused(-1));
    EXPECT_TRUE(panel->moveFocused(-1));
    const int moved = knob->getX();
    EXPECT_LT(moved, OptionsSprite::kKnobMax);
    // With the two steps before, 42 steps must cross 255 pixels. Steps of 6 would reach only 252,
    // so a step below 7 fails here.
    for (int i = 0; i < 40; i++) panel->moveFocused(-1);
    EXPECT_EQ(knob->getX(), OptionsSprite::kKnobMin);
    // Only the slider with the focus moves.
    EXPECT_EQ(panel->getMusicKnob()->getX(), kMusicBase + 255);

    // From effects past music and normal to easy.
    panel->focusNext();
    panel->focusNext();
    panel->focusNext();
    EXPECT_STREQ(panel->focusName(), "optionsEasy");
    EXPECT_EQ(panel->pressFocused(), OptionsSprite::kHandled);
    EXPECT_EQ(store.get()->getInt("EASY", -5), 1);
    EXPECT_EQ(panel->getEasyButton()->getState(), ButtonSprite::kHighlighted);
    panel->focusNext();
    EXPECT_EQ(panel->pressFocused(), OptionsSprite::kCloseAndShowScores);
    panel->setVisible(false);
    // The knob was left at the left end, so hiding the panel stored 0.
    EXPECT_EQ(store.get()->getInt("VOLUMEFX", -5), 0);
    // shown again, the panel starts without a focus
    panel->setVisible(true);
    EXPECT_STREQ(panel->focusName(), "");
}
