#include <gtest/gtest.h>

#include "Picture.h"
#include "engine/ButtonSprite.h"
#include "graphics/Image.h"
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
    for (Case c : {Case{1, true, 0}, Case{2, true, 1}, Case{0, false, 1}, Case{1, true, 0}}) {
        button->setState(c.state);
        EXPECT_EQ(button->isVisible(), c.visible) << "state " << c.state;
        EXPECT_EQ(button->getFrame(), c.frame) << "state " << c.state;
    }

    button->setLocation(5, 5);
    button->getBounds();
    EXPECT_TRUE(button->hit(6, 6));
    button->setState(0);
    EXPECT_TRUE(button->contains(6, 6));
    EXPECT_FALSE(button->hit(6, 6));
}

TEST(ButtonSprite, OwnersMayGiveTheDisabledStateAFrame)
{
    auto strip = solidImage(10, 30, 0xFF102030);
    auto button = lang::make<ButtonSprite>(strip.get(), 1, 3);
    button->stateFrames[0] = 2;
    button->setState(0);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getFrame(), 2);
    button->getBounds();
    EXPECT_FALSE(button->hit(1, 1));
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
