/*
 * Checks how a button's state decides what it shows and whether it can be hit. A state picks a
 * frame of the strip through stateFrames, or hides the button when it has none; a disabled button
 * is not hit even where it is visible. Greying is a look of its own within the disabled state, and
 * setting a plain state ends it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Picture.h"
#include "engine/ButtonSprite.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/Rectangle.h"
#include "graphics/Region.h"

namespace {

TEST(ButtonSprite, StatesShowTheirFramesAndDisabledButtonsAreNotHit)
{
    auto strip = solidImage(10, 30, 0xFF102030);
    auto button = lang::make<ButtonSprite>(strip.get(), 1, 3);
    EXPECT_FALSE(button->isVisible()) << "a new button is hidden";
    EXPECT_EQ(button->getState(), ButtonSprite::kDisabled);

    struct Case {
        int state;
        bool visible;
        int frame;
    };
    // The order of the cases matters: state 0 hides the button without touching its frame, so the
    // frame still reads 1 from the state 2 before it.
    for (Case c : {Case{1, true, 0}, Case{2, true, 1}, Case{0, false, 1}, Case{1, true, 0}}) {
        button->setState(c.state);
        EXPECT_EQ(button->isVisible(), c.visible) << "state " << c.state;
        EXPECT_EQ(button->getFrame(), c.frame) << "state " << c.state;
    }

    button->setLocation(5, 5);
    button->getBounds();
    EXPECT_TRUE(button->hit(6, 6));
    button->setState(0);
    // contains() goes by the area and still answers yes, while hit() also needs a state that is
    // not disabled.
    EXPECT_TRUE(button->contains(6, 6));
    EXPECT_FALSE(button->hit(6, 6));
}

TEST(ButtonSprite, OwnersMayGiveTheDisabledStateAFrame)
{
    auto strip = solidImage(10, 30, 0xFF102030);
    auto button = lang::make<ButtonSprite>(strip.get(), 1, 3);
    // With a frame of its own the disabled state is visible, here as the third row of the strip.
    button->stateFrames[0] = 2;
    button->setState(0);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getFrame(), 2);
    button->getBounds();
    EXPECT_FALSE(button->hit(1, 1));
}

// A button greyed out keeps its place and its normal frame, drawn without colour; it is
// not hit, and its strip is left as it was for when it works again.
TEST(ButtonSprite, AGreyedButtonShowsItsNormalFrameInGreyAndIsNotHit)
{
    constexpr uint32_t red = 0xFFC02020;
    auto strip = solidImage(10, 20, red);
    fillImage(*strip, 0, 10, 10, 10, 0xFFF0D020);
    auto button = lang::make<ButtonSprite>(strip.get(), 1, 2);
    auto painted = [&] {
        Rectangle changed;
        button->animate(0, &changed);
        auto target = solidImage(10, 10, 0xFF000000);
        button->paint(target->getGraphics().get());
        return Picture::of(*target).at(5, 5);
    };
    // Greyed straight from hidden, and from under the pointer.
    for (int before : {ButtonSprite::kDisabled, ButtonSprite::kHighlighted}) {
        // The highlighted state shows frame 1, the yellow half of the strip, so greying has to go
        // back to frame 0 as well as take the colour out.
        button->setState(before);
        button->setGreyed();
        EXPECT_TRUE(button->isVisible()) << before;
        EXPECT_TRUE(button->isGreyed()) << before;
        EXPECT_EQ(button->getState(), ButtonSprite::kDisabled) << before;
        EXPECT_EQ(button->getFrame(), 0) << before << ": the normal frame";
        button->getBounds();
        EXPECT_FALSE(button->hit(5, 5)) << before;
        const uint32_t grey = painted();
        const int r = (grey >> 16) & 0xFF, g = (grey >> 8) & 0xFF, b = grey & 0xFF;
        EXPECT_GT(r, 0x30) << before << ": drawn";
        EXPECT_LT(r, 0xC0) << before << ": dimmer";
        // In a pure grey the channels are equal and the sum is 0; the strip's red would give 160.
        // The limit of 24 leaves room for small differences.
        EXPECT_LT(std::abs(r - g) + std::abs(g - b), 24) << before << ": grey, not red " << std::hex << grey;
        // Index 55 is row 5, column 5 of a strip 10 pixels wide, the same spot that painted()
        // reads.
        EXPECT_EQ(strip->getPixels()[55], red) << "the strip itself is not touched";
    }
    button->setState(ButtonSprite::kNormal);
    EXPECT_FALSE(button->isGreyed());
    EXPECT_EQ(painted(), red);
    button->setGreyed();
    button->setState(ButtonSprite::kDisabled);
    EXPECT_FALSE(button->isVisible()) << "plain state 0 hides it again";
}

TEST(ButtonSprite, CloneIsAnAnimatedSprite)
{
    auto strip = solidImage(10, 30, 0xFF102030);
    auto button = lang::make<ButtonSprite>(strip.get(), 1, 3);
    lang::Ref<AnimateSprite> copy = lang::adopt(button->clone());
    EXPECT_TRUE(copy->instanceOf("AnimateSprite"));
    EXPECT_FALSE(copy->instanceOf("ButtonSprite"));
}

} // namespace
