/*
 * Checks how SprongySprite moves by advancing its clock by hand and reading back position,
 * velocity, frame and visibility. Each case builds a Ball, which sets bounds, frame and location,
 * and then starts it with launch for free flight or moveTo for a glide. Every step passes animate
 * the next clock value, beginning at 1, so the expected numbers hold only for the exact count of
 * steps taken. The clone case animates its copy directly instead.
 */
#include "game/SprongySprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/Image.h"
#include "graphics/Rectangle.h"

namespace {

// A ball of kind 2 (frames 10 .. 14) at (x, y), flying between the given edges.
struct Ball {
    // The default bounds lie far enough out that a case which leaves them alone meets neither the
    // floor nor an edge.
    explicit Ball(int x, int y, int floorY = 1000, int minX = -1000, int maxX = 1000)
        : strip(lang::make<Image>(50, 110, true)), sprite(lang::make<SprongySprite>(strip.get(), 5, 11)) {
        sprite->setFlightBounds(floorY, minX, maxX, nullptr);
        sprite->setFrame(10);
        sprite->setLocation(x, y);
    }
    // One frame of the canvas clock.
    void step() {
        Rectangle changed;
        sprite->animate(++frame, &changed);
    }
    // Must stay declared before sprite: members are initialised in this order, and the sprite's
    // initialiser already uses strip.
    lang::Ref<Image> strip;
    lang::Ref<SprongySprite> sprite;
    int frame = 0;
};

}  // namespace

TEST(SprongySprite, GravityBringsABallBackToItsHeight) {
    Ball ball(100, 100);
    ball.sprite->launch(3, -9, true);
    std::vector<int> heights;
    for (int i = 0; i < 19; ++i) {
        ball.step();
        heights.push_back(ball.sprite->getY());
    }
    // The ball moves by its current velocity before gravity adds 1 to it: 100 - 9 = 91, - 8 = 83,
    // - 7 = 76. The 19 velocities -9 .. 9 sum to 0, hence 100 again at the last step.
    EXPECT_EQ(heights[0], 91);
    EXPECT_EQ(heights[1], 83);
    EXPECT_EQ(heights[2], 76);
    EXPECT_EQ(heights[18], 100);
    EXPECT_EQ(ball.sprite->getX(), 100 + 19 * 3);
}

TEST(SprongySprite, TheFloorReflectsTheBallAndKeepsNineTenthsOfItsSpeed) {
    Ball ball(0, 195, 200);
    ball.sprite->launch(4, 10, true);
    ball.step();
    EXPECT_EQ(ball.sprite->getY(), 195);  // 205 reflected on 200
    EXPECT_NEAR(ball.sprite->getVelocityY(), -9.0, 1e-9);
    ball.step();
    // 195 - 9: the frame of the bounce adds no gravity to the reversed speed.
    EXPECT_EQ(ball.sprite->getY(), 186);
}

TEST(SprongySprite, WithoutAFloorTheBallDropsToTwiceItsDepthThenDrifts) {
    Ball ball(0, 150, 100);
    ball.sprite->launch(3, 0, false);
    // Falling from 150 at speeds 0, 1, 2 and so on passes 200 on the 11th step (150 + 55), so 40
    // steps leave ample margin.
    for (int i = 0; i < 40; ++i) ball.step();
    int y = ball.sprite->getY();
    EXPECT_GE(y, 200);
    ball.step();
    EXPECT_EQ(ball.sprite->getY(), y);
    EXPECT_EQ(ball.sprite->getX(), 41 * 3);
}

TEST(SprongySprite, ABallLeavingAnEdgeIsStoppedAndHidden) {
    struct Case {
        int x;
        int vx;
        bool shown;
    };
    // The edges themselves still count as inside: 97 + 3 = 100 and 3 - 3 = 0 stay shown, while 101
    // and -1 do not.
    const Case cases[] = {{97, 3, true}, {98, 3, false}, {3, -3, true}, {2, -3, false}};
    for (const Case& c : cases) {
        Ball ball(c.x, 50, 1000, 0, 100);
        ball.sprite->launch(c.vx, 0, true);
        ball.step();
        EXPECT_EQ(ball.sprite->isVisible(), c.shown) << c.x;
        EXPECT_EQ(ball.sprite->getVelocityX() != 0, c.shown) << c.x;
    }
}

TEST(SprongySprite, SpinFollowsTheModeAndTurnsEveryThirdFrame) {
    struct Case {
        const char* what;
        int spinMode;
        double vx;
        std::vector<int> frames;  // after frames 1 .. 6
    };
    // Turns fall on frames 3 and 6; going backward from 10, the first of the kind's five frames,
    // leads to 14.
    const Case cases[] = {
        {"rolling right spins forward", SprongySprite::kRoll, 3, {10, 10, 11, 11, 11, 12}},
        {"rolling left spins backward", SprongySprite::kRoll, -3, {10, 10, 14, 14, 14, 13}},
        {"no spin keeps its frame", SprongySprite::kNoSpin, 3, {10, 10, 10, 10, 10, 10}},
        {"backward spin wraps within the kind", SprongySprite::kSpinBackward, 3, {10, 10, 14, 14, 14, 13}},
    };
    for (const Case& c : cases) {
        Ball ball(100, 100);
        ball.sprite->setSpinMode(c.spinMode);
        ball.sprite->launch(c.vx, 0, true);
        std::vector<int> frames;
        for (int i = 0; i < 6; ++i) {
            ball.step();
            frames.push_back(ball.sprite->getFrame());
        }
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

TEST(SprongySprite, ABoardBallRollsOnlyWhileItGlidesSidewaysAndRestsUpright) {
    Ball ball(100, 100);
    ball.sprite->setSpinMode(SprongySprite::kRoll);
    // Only y changes here, so the rolling mode has no sideways direction to follow.
    ball.sprite->moveTo(100, 140, 6);
    for (int i = 0; i < 6; ++i) ball.step();
    EXPECT_EQ(ball.sprite->getFrame(), 10);
    ball.sprite->moveTo(60, 140, 6);
    for (int i = 0; i < 6; ++i) ball.step();
    EXPECT_EQ(ball.sprite->getFrame(), 13);  // two turns backward on the way: 14, then 13
    ball.step();
    // on the first frame at rest in its cell the symbol stands upright again, and stays so
    EXPECT_EQ(ball.sprite->getFrame(), 10);
    for (int i = 0; i < 6; ++i) ball.step();
    EXPECT_EQ(ball.sprite->getFrame(), 10);
    // a resting ball's own animation (the blinking kind's) is left alone
    ball.sprite->setFrame(12);
    for (int i = 0; i < 6; ++i) ball.step();
    EXPECT_EQ(ball.sprite->getFrame(), 12);
}

TEST(SprongySprite, ACloneKeepsTheFlightBoundsButNotTheSpin) {
    Ball ball(100, 100, 300, 10, 500);
    ball.sprite->setSpinMode(SprongySprite::kSpinForward);
    auto copy = lang::adopt(ball.sprite->clone());
    EXPECT_TRUE(copy->instanceOf("sprongysprite"));
    EXPECT_TRUE(copy->instanceOf("AnimateSprite"));
    EXPECT_EQ(copy->getSpinMode(), SprongySprite::kNoSpin);
    EXPECT_EQ(copy->getFrame(), 10);
    // 495 + 6 = 501 lies just past the right edge of 500 given to the original, so the copy hides
    // only if it took over that bound.
    copy->setLocation(495, 0);
    copy->launch(6, 0, true);
    Rectangle changed;
    copy->animate(1, &changed);
    EXPECT_FALSE(copy->isVisible());
}
