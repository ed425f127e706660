#pragma once

#include "engine/AnimateSprite.h"

class BounceListener;

// A ball: one resting in a board cell, moved only by glides and rolling while it glides
// sideways, or one flying off the board under gravity, bouncing on a floor line until it
// leaves at a side.
//
// Spin modes: 0 none, 1 roll the way the ball moves, 2 forward, 3 backward. A kind's five
// frames show the ball turned through one roll.
class SprongySprite : public AnimateSprite {
public:
    static constexpr int kNoSpin = 0;
    static constexpr int kRoll = 1;
    static constexpr int kSpinForward = 2;
    static constexpr int kSpinBackward = 3;
    // Each kind of ball has this many frames in the strip, kind k starting at frame
    // k * kFramesPerKind; the spin steps through them.
    static constexpr int kFramesPerKind = 5;

    SprongySprite();
    SprongySprite(Image* strip, int columns, int rows);

    bool instanceOf(const char* className) const override;
    bool animate(int frameCount, Rectangle* changed) override;
    SprongySprite* clone() override;

    // Where flying balls bounce and vanish, and who hears of each bounce. The listener
    // owns the balls and outlives them, so it is not counted.
    void setFlightBounds(int floorY, int minX, int maxX, BounceListener* listener);
    // Sends the ball flying from where it stands.
    void launch(double vx, double vy, bool bounces);
    // Stops a flight.
    void stopFlight();
    void setSpinMode(int mode) { spinMode = mode; }
    int getSpinMode() const { return spinMode; }
    double getVelocityX() const { return vx; }
    double getVelocityY() const { return vy; }

    // A flight and a roll as they stand: with the motion, all a ball's next steps depend on.
    struct Flight {
        double vx = 0, vy = 0, px = 0, py = 0;
        bool bounces = false;
        int spinMode = kNoSpin;
        bool rolled = false;
    };
    Flight flight() const { return {vx, vy, px, py, bounces, spinMode, rolled}; }
    void setFlight(const Flight& f);

private:
    // The flight of one frame; answers the spin of the frame.
    int fly();
    void spin(int direction);
    void standUpright();

    double vx = 0;
    double vy = 0;
    double px = 0;
    double py = 0;
    int floorY = 0;
    int minX = 0;
    int maxX = 0;
    BounceListener* bounceListener = nullptr;
    bool bounces = false;
    int spinMode = kNoSpin;
    // The ball has turned while gliding and has not yet been stood upright.
    bool rolled = false;
};
