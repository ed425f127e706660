#pragma once

#include "engine/Sprite.h"

// One frame of an image strip (a grid of equal frames), which can step through its frames,
// glide to a target position and fade to a target opacity on its own, counted in frames.
// Frame n lies in column n % columns, row n / columns; width and height are one frame's.
class AnimateSprite : public Sprite {
public:
    AnimateSprite();
    AnimateSprite(Image* strip, int columns, int rows);

    bool instanceOf(const char* className) const override;

    void paint(Graphics* g) override;
    bool animate(int frameCount, Rectangle* changed) override;
    // Also moves the glide target there, so no glide follows. translate() does not.
    void setLocation(int x, int y) override;
    // Also makes the opacity the fade target.
    void setColorFactors(int opacity, int red, int green, int blue) override;
    // Takes canvas coordinates; callers test contains() first.
    bool isOpaqueAt(int x, int y) override;
    AnimateSprite* clone() override;

    // Columns or rows of 0 or less count as 1.
    void setFrames(Image* strip, int columns, int rows);
    // n at or past the last frame shows the last frame; n must not be negative.
    void setFrame(int n);
    int getFrame();
    // A step of 0 stops the frame animation; without looping it runs once and stops on
    // the last frame (or the first, running backward).
    void setAnimation(int step, bool looping);
    // At either end of the strip the animation turns round; wins over looping.
    void setPingPong(bool on);
    // The frame advances only on frame counts that are multiples of period + extra;
    // a period of 0 advances every frame.
    void setFramePeriod(int period, int extra);
    // Glides to (x, y), covering the remaining distance in 1/steps, 1/(steps - 1), ... 1/1.
    void moveTo(int x, int y, int steps);
    // Fades to opacity the same way; steps of -1 keep the steps already set, 0 counts as 1.
    void fadeTo(int opacity, int steps);
    // A glide, fade or one-shot animation was started and has not yet ended.
    bool isBusy();
    int getTargetX();
    int getTargetY();

    // Where the sprite stands and where it is going, the frame it shows and its fade:
    // all its steps depend on, so that a picture taken over into another run moves on
    // exactly as it would have. The strip and its animation settings are not in it.
    struct Motion {
        int x = 0, y = 0, targetX = 0, targetY = 0, moveSteps = 0;
        int frame = 0;
        int opacity = 128, targetOpacity = 0, fadeSteps = 0;
        bool visible = false, shownVisible = false, busy = false;
    };
    Motion motion();
    // A frame below -1 (which a sprite without frames shows) or a negative step count
    // is not taken: answers false, nothing changed.
    bool setMotion(const Motion& m);

protected:
    void copyInto(AnimateSprite* copy);
    // Draws the current frame as cut out of `strip`, a picture laid out as the sprite's own.
    void paintFrameOf(Graphics* g, Image* strip);
    // The frame's offset inside the strip.
    int frameOffsetX() const;
    int frameOffsetY() const;

    int moveSteps = 0;
    int fadeSteps = 0;
    int frameTotal = 0;
    int columns = 0;
    int rows = 0;
    int targetX = 0;
    int targetY = 0;
    int targetOpacity = 0;
    int frame = 0;
    int frameStep = 0;
    int framePeriod = 0;
    int framePeriodExtra = 0;
    bool looping = true;
    bool pingPong = false;
    bool busy = false;
};
