/*
 * Checks how an animated sprite changes from one update to the next: which frame it shows, where
 * it glides, how its opacity fades and when it stops being busy. The tests start from a fresh
 * four-frame sprite, and those about motion drive it with step() and read the getters after each
 * call. Nothing moves on its own here: a test decides how many updates happen and which frame
 * number each one sees.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Picture.h"
#include "engine/AnimateSprite.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/Region.h"

namespace {

// Steps the sprite once, as the canvas does; answers whether it reported a change.
bool step(AnimateSprite& sprite, int frame)
{
    // The rectangle and region are new for each call, so an earlier report cannot leak into this
    // one.
    Rectangle changed;
    Region dirty;
    return sprite.update(frame, &changed, &dirty);
}

// A strip of 4 frames in one row, 2 x 2 pixels each, frame n coloured 0xFF0000nn.
lang::Ref<AnimateSprite> fourFrames()
{
    // Eight pixels in four columns make frame n start at x = 2n, so frame 2 covers columns 4 and
    // 5.
    auto strip = solidImage(8, 2, 0);
    for (int n = 0; n < 4; n++)
        fillImage(*strip, 2 * n, 0, 2, 2, 0xFF000000u | static_cast<uint32_t>(n));
    return lang::make<AnimateSprite>(strip.get(), 4, 1);
}

struct FrameCase {
    const char* name;
    bool looping;
    bool pingPong;
    std::vector<int> shown;  // the frame after each step
};

// Short, so that the test list (and CTest, which puts the parameter into the
// test's name) shows the frames, not a dump of the object's bytes.
void PrintTo(const FrameCase& c, std::ostream* out)
{
    for (size_t i = 0; i < c.shown.size(); ++i)
        *out << (i ? " " : "") << c.shown[i];
}

class FrameSequence : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameSequence, ShowsTheFramesInOrder)
{
    const FrameCase& c = GetParam();
    auto sprite = fourFrames();
    sprite->setPingPong(c.pingPong);
    sprite->setAnimation(1, c.looping);
    std::vector<int> shown;
    // The length of the expected list sets the number of steps. The frame is read after the step,
    // so the lists begin with 1 and not with the starting frame 0.
    for (size_t i = 0; i < c.shown.size(); i++) {
        step(*sprite, static_cast<int>(i));
        shown.push_back(sprite->getFrame());
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(AnimateSprite, FrameSequence,
                         ::testing::Values(FrameCase{"looping", true, false, {1, 2, 3, 0, 1, 2}},
                                           // Each end frame shows twice: the step off the strip is taken back.
                                           FrameCase{"pingPong", true, true, {1, 2, 3, 3, 2, 1, 0, 0, 1}},
                                           FrameCase{"oneShot", false, false, {1, 2, 3, 3, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimateSprite, OneShotAnimationEndsBusyInTheFrameItStops)
{
    auto sprite = fourFrames();
    sprite->setAnimation(1, false);
    std::vector<bool> busy;
    for (int i = 0; i < 5; i++) {
        step(*sprite, i);
        busy.push_back(sprite->isBusy());
    }
    // Three steps reach frames 1, 2 and 3, and the sprite is still busy on the last one; the
    // fourth step finds no next frame and ends the animation.
    EXPECT_EQ(busy, (std::vector<bool>{true, true, true, false, false}));
}

TEST(AnimateSprite, RunningBackwardStopsOnTheFirstFrame)
{
    auto sprite = fourFrames();
    sprite->setFrame(2);
    sprite->setAnimation(-1, false);
    std::vector<int> shown;
    for (int i = 0; i < 4; i++) {
        step(*sprite, i);
        shown.push_back(sprite->getFrame());
    }
    // From 2 the steps give 1 and 0; the third would leave the strip, so the frame stays at 0.
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_FALSE(sprite->isBusy());
}

TEST(AnimateSprite, FramePeriodAdvancesOnMultiplesOnly)
{
    auto sprite = fourFrames();
    // With a period of 2 the sprite moves on at frame numbers 0, 2 and 4 and holds at 1 and 3.
    sprite->setFramePeriod(2, 0);
    sprite->setAnimation(1, true);
    std::vector<int> shown;
    for (int frame = 0; frame < 5; frame++) {
        step(*sprite, frame);
        shown.push_back(sprite->getFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST(AnimateSprite, GlideCoversTheRestInShrinkingFractions)
{
    auto sprite = fourFrames();
    sprite->moveTo(10, 0, 4);
    std::vector<int> xs;
    std::vector<bool> busy;
    for (int i = 0; i < 5; i++) {
        step(*sprite, i);
        xs.push_back(sprite->getX());
        busy.push_back(sprite->isBusy());
    }
    // Each step covers the distance left divided by the steps left, in whole numbers: 10 / 4 = 2,
    // 8 / 3 = 2, 6 / 2 = 3, 3 / 1 = 3. The last division is by one, so what rounding lost on the
    // way is made up at the end.
    EXPECT_EQ(xs, (std::vector<int>{2, 4, 7, 10, 10}));
    EXPECT_EQ(busy, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(step(*sprite, 5)) << "at rest it reports nothing";
}

TEST(AnimateSprite, FadeOfZeroStepsEndsInOneFrame)
{
    auto sprite = fourFrames();
    sprite->setColorFactors(128, 128, 128, 128);
    // The fade stays pending until the next update, which then takes the opacity from 128 to 32 in
    // one go.
    sprite->fadeTo(32, 0);
    EXPECT_TRUE(sprite->isBusy());
    step(*sprite, 0);
    EXPECT_EQ(sprite->getOpacity(), 32);
    EXPECT_FALSE(sprite->isBusy());
}

TEST(AnimateSprite, FadeMovesTheOpacityStepByStep)
{
    auto sprite = fourFrames();
    sprite->setColorFactors(128, 128, 128, 128);
    sprite->fadeTo(0, 4);
    std::vector<int> opacity;
    for (int i = 0; i < 4; i++) {
        step(*sprite, i);
        opacity.push_back(sprite->getOpacity());
    }
    // 128 spread over four steps is 32 a step.
    EXPECT_EQ(opacity, (std::vector<int>{96, 64, 32, 0}));
}

TEST(AnimateSprite, SetLocationCancelsTheTargetButTranslateDoesNot)
{
    auto sprite = fourFrames();
    step(*sprite, 0);
    // translate() shifts the sprite to x = 5 but leaves its target behind, so it goes on reporting
    // changes without being pulled back.
    sprite->translate(5, 0);
    for (int i = 1; i < 4; i++)
        EXPECT_TRUE(step(*sprite, i)) << "off its target it reports every frame";
    EXPECT_EQ(sprite->getX(), 5);

    // setLocation() takes the target along, so the move is reported once and the sprite is then at
    // rest.
    sprite->setLocation(8, 0);
    EXPECT_TRUE(step(*sprite, 4));
    EXPECT_FALSE(step(*sprite, 5));
    EXPECT_EQ(sprite->getTargetX(), 8);
}

TEST(AnimateSprite, PaintsOnlyTheFrameShown)
{
    auto sprite = fourFrames();
    sprite->setLocation(3, 1);
    sprite->setFrame(2);
    step(*sprite, 0);
    auto target = solidImage(10, 4, 0xFFFFFFFF);
    sprite->paint(target->getGraphics().get());
    Picture expected(10, 4, 0xFFFFFFFF);
    // Frame 2 covers x 3 to 4 and y 1 to 2 of the target. The point (4, 2) asked below is its last
    // pixel, given in the target's coordinates and not the frame's.
    expected.fill(3, 1, 2, 2, 0xFF000002);
    EXPECT_EQ(expected.differences(*target), 0);
    EXPECT_TRUE(sprite->isOpaqueAt(4, 2));
}

TEST(AnimateSprite, FrameNumbersPastTheEndShowTheLastFrame)
{
    auto sprite = fourFrames();
    // The last index is 3, and a larger number is held there; wrapping would give 9 % 4 = 1.
    sprite->setFrame(9);
    EXPECT_EQ(sprite->getFrame(), 3);
}

TEST(AnimateSprite, CloneKeepsTheAnimationButNotTheFade)
{
    auto sprite = fourFrames();
    sprite->setLocation(7, 7);
    sprite->setFrame(2);
    sprite->moveTo(20, 7, 5);
    sprite->setColorFactors(128, 128, 128, 128);
    sprite->fadeTo(0, 5);
    lang::Ref<AnimateSprite> copy = lang::adopt(sprite->clone());
    EXPECT_EQ(copy->getFrame(), 2);
    EXPECT_EQ(copy->getTargetX(), 20);
    // The position is not carried over but the target is, so the copy stands at 0 with its target
    // at 20.
    EXPECT_EQ(copy->getX(), 0);
    EXPECT_TRUE(copy->isBusy());
    EXPECT_TRUE(copy->instanceOf("animatesprite"));
}

} // namespace
