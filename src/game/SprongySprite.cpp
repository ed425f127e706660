/*
 * Moves and turns a ball once a frame. animate takes a ball with sideways speed through fly, and
 * one without it as resting or gliding, where the roll follows the direction of its target. Either
 * way the result is a spin for this frame, applied by stepping through the five frames of the
 * ball's kind, before the base class does its own animation.
 */
#include "game/SprongySprite.h"

#include "game/BounceListener.h"

namespace {

constexpr double kGravity = 1.0;
// Share of the vertical speed a ball keeps when it bounces.
constexpr double kBounceKeep = 0.9;
// The ball turns one frame every this many frames.
constexpr int kSpinPeriod = 3;

}  // namespace

SprongySprite::SprongySprite() = default;

SprongySprite::SprongySprite(Image* strip, int columns, int rows) : AnimateSprite(strip, columns, rows) {}

bool SprongySprite::instanceOf(const char* className) const {
    return isClassName(className, "SprongySprite") || AnimateSprite::instanceOf(className);
}

SprongySprite* SprongySprite::clone() {
    auto* copy = new SprongySprite();
    copyInto(copy);
    copy->vx = vx;
    copy->vy = vy;
    copy->floorY = floorY;
    copy->minX = minX;
    copy->maxX = maxX;
    copy->bounceListener = bounceListener;
    return copy;
}

void SprongySprite::setFlightBounds(int floor, int left, int right, BounceListener* listener) {
    floorY = floor;
    minX = left;
    maxX = right;
    bounceListener = listener;
}

// The position is kept in doubles from here on, so fractions of a pixel add up over the flight.
// `velocityX` must not be 0, because animate takes that as a ball that is not flying.
void SprongySprite::launch(double velocityX, double velocityY, bool bounce) {
    vx = velocityX;
    vy = velocityY;
    px = getX();
    py = getY();
    bounces = bounce;
}

void SprongySprite::setFlight(const Flight& f) {
    vx = f.vx;
    vy = f.vy;
    px = f.px;
    py = f.py;
    bounces = f.bounces;
    spinMode = f.spinMode;
    rolled = f.rolled;
}

void SprongySprite::stopFlight() {
    vx = 0;
    vy = 0;
}

// On a bounce the spin mode is reversed, but the answer was taken beforehand, so the new direction
// shows from the next frame.
int SprongySprite::fly() {
    int frameSpin = spinMode;
    px += vx;
    if (bounces) {
        double next = py + vy;
        if (next > floorY) {
            // The part of the step below the floor is folded back above it. With the floor at 100,
            // py 95 and vy 10, next is 105, py becomes 95 and vy becomes -9; gravity is not added
            // in this frame.
            py = floorY - (next - floorY);
            vy *= -kBounceKeep;
            if (bounceListener) bounceListener->ballBounced();
            if (spinMode == kSpinForward) spinMode = kSpinBackward;
            else if (spinMode == kSpinBackward) spinMode = kSpinForward;
        } else {
            py = next;
            vy += kGravity;
        }
    } else if (py < 2.0 * floorY) {
        // Without a floor the ball drops out of sight and then only drifts sideways.
        py += vy;
        vy += kGravity;
    }
    setLocation(static_cast<int>(px), static_cast<int>(py));
    // A ball exactly on a bound is still in flight; beyond it, the ball is stopped and hidden.
    if (getX() < minX || getX() > maxX) {
        stopFlight();
        setVisible(false);
    }
    if (spinMode == kRoll) frameSpin = vx > 0 ? kSpinForward : kSpinBackward;
    return frameSpin;
}

// Goes back to the first frame of the ball's kind: frame 13 becomes 10.
void SprongySprite::standUpright() {
    rolled = false;
    int f = getFrame();
    if (f % kFramesPerKind != 0) setFrame(f - f % kFramesPerKind);
}

// Wraps within the five frames of a kind, so a ball never turns into another: frame 14 goes
// forward to 10, and 10 goes backward to 14.
void SprongySprite::spin(int direction) {
    int f = getFrame();
    if (direction == kSpinForward) setFrame((f + 1) % kFramesPerKind == 0 ? f - (kFramesPerKind - 1) : f + 1);
    else if (direction == kSpinBackward) setFrame(f % kFramesPerKind == 0 ? f + (kFramesPerKind - 1) : f - 1);
}

bool SprongySprite::animate(int frameCount, Rectangle* changed) {
    if (shownVisible) {
        int frameSpin;
        if (vx == 0) {
            frameSpin = spinMode;
            if (spinMode == kRoll) {
                // Level with its target the ball has no direction left to roll in, though it may
                // still be gliding up or down; it is stood upright only when the height matches
                // too.
                int tx = getTargetX();
                frameSpin = tx > getX() ? kSpinForward : tx < getX() ? kSpinBackward : kNoSpin;
                // A symbol lying on its side reads as another: a ball that has rolled
                // into its cell stands upright again.
                if (frameSpin != kNoSpin) rolled = true;
                else if (rolled && getY() == getTargetY()) standUpright();
            }
        } else {
            frameSpin = fly();
        }
        if (frameCount % kSpinPeriod == 0) spin(frameSpin);
    }
    return AnimateSprite::animate(frameCount, changed);
}
