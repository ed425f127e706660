/*
 * Steps a sprite through the cells of an image strip and moves and fades it over a counted number
 * of frames. moveTo and fadeTo only store targets and step counts; animate does the work, first
 * the strip frame, then the position, then the opacity, and hands on to Sprite::animate. Painting
 * and hit tests turn the frame number into an offset inside the strip. The busy flag, raised when
 * something is started, is dropped by animate once nothing with an end is left running.
 */
#include "engine/AnimateSprite.h"

#include "graphics/FancyHelper.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/SurfaceRect.h"

AnimateSprite::AnimateSprite() = default;

AnimateSprite::AnimateSprite(Image* strip, int columnCount, int rowCount)
{
    setFrames(strip, columnCount, rowCount);
}

bool AnimateSprite::instanceOf(const char* className) const
{
    return isClassName(className, "AnimateSprite") || Sprite::instanceOf(className);
}

void AnimateSprite::setFrames(Image* strip, int columnCount, int rowCount)
{
    setImage(strip);
    columns = columnCount > 0 ? columnCount : 1;
    rows = rowCount > 0 ? rowCount : 1;
    frameTotal = columns * rows;
    int stripWidth = strip ? strip->getWidth() : 0;
    int stripHeight = strip ? strip->getHeight() : 0;
    // The division drops a remainder: a strip 100 wide in 3 columns gives cells 33 wide, and its
    // last pixel column is not shown.
    width = stripWidth / columns;
    height = stripHeight / rows;
}

void AnimateSprite::setFrame(int n)
{
    if (n >= frameTotal)
        n = frameTotal - 1;
    if (n != frame) {
        frame = n;
        invalidate();
    }
}

int AnimateSprite::getFrame()
{
    return frame;
}

void AnimateSprite::setAnimation(int step, bool loop)
{
    frameStep = step;
    looping = loop;
    // A looping animation has no end, so the next animate clears this again unless a glide or fade
    // is still running.
    if (!pingPong)
        busy = true;
}

void AnimateSprite::setPingPong(bool on)
{
    pingPong = on;
    busy = false;
}

// A period of 3 with an extra of 2 advances on frame counts 5, 10, 15; with a period of 0 the
// extra is ignored.
void AnimateSprite::setFramePeriod(int period, int extra)
{
    framePeriod = period;
    framePeriodExtra = extra;
}

void AnimateSprite::moveTo(int newX, int newY, int steps)
{
    targetX = newX;
    targetY = newY;
    moveSteps = steps;
    busy = true;
}

void AnimateSprite::fadeTo(int opacity, int steps)
{
    targetOpacity = opacity;
    busy = true;
    if (steps != -1)
        fadeSteps = steps;
    // With steps of -1 after an earlier fade has ended the count is 0; as 1, the next animate
    // finishes this fade at once.
    if (fadeSteps == 0)
        fadeSteps = 1;
}

bool AnimateSprite::isBusy()
{
    return busy;
}

int AnimateSprite::getTargetX()
{
    return targetX;
}

int AnimateSprite::getTargetY()
{
    return targetY;
}

AnimateSprite::Motion AnimateSprite::motion()
{
    return {x,         y,         targetX,  targetY,      moveSteps, frame, effects ? effects->opacity : targetOpacity,
            targetOpacity, fadeSteps, visible, shownVisible, busy};
}

bool AnimateSprite::setMotion(const Motion& m)
{
    // A sprite without frames shows frame -1.
    if (m.frame < -1 || m.moveSteps < 0 || m.fadeSteps < 0)
        return false;
    setVisible(m.visible);
    Sprite::setLocation(m.x, m.y);
    targetX = m.targetX;
    targetY = m.targetY;
    moveSteps = m.moveSteps;
    if (m.frame >= 0)
        setFrame(m.frame);
    // Without effects the opacity reads as the target, so effects are needed only when the two
    // differ or a fade is under way.
    if (effects || m.opacity != m.targetOpacity || m.fadeSteps > 0)
        getEffects()->opacity = m.opacity;
    targetOpacity = m.targetOpacity;
    fadeSteps = m.fadeSteps;
    shownVisible = m.shownVisible;
    busy = m.busy;
    invalidate();
    return true;
}

void AnimateSprite::setLocation(int newX, int newY)
{
    Sprite::setLocation(newX, newY);
    targetX = newX;
    targetY = newY;
}

void AnimateSprite::setColorFactors(int opacity, int red, int green, int blue)
{
    targetOpacity = opacity;
    Sprite::setColorFactors(opacity, red, green, blue);
}

// Steps that would leave the strip are taken back: ping-pong turns round, looping wraps,
// and a one-shot animation stops on the frame it reached.
bool AnimateSprite::animate(int frameCount, Rectangle* changedRect)
{
    int opacity = effects ? effects->opacity : targetOpacity;
    bool advance = false;
    bool work = false;
    // A period summing to 0 would divide by zero; it advances every frame like a period of 0.
    int period = framePeriod == 0 ? 0 : framePeriod + framePeriodExtra;
    // Without frames there is nothing to step through.
    if (frameStep != 0 && frameTotal > 0 && (period == 0 || frameCount % period == 0)) {
        advance = true;
        work = true;
    } else {
        // Glides and fades step on every call, whatever the frame period; only the strip frame
        // waits for it.
        work = x != targetX || y != targetY || opacity != targetOpacity || moveSteps > 0 || fadeSteps > 0;
    }
    if (work)
        invalidate();
    if (advance) {
        int next = frame + frameStep;
        // With 8 frames, frame 7 and a step of 1, next is 8: ping-pong shows 7 once more and then
        // 6, looping goes to 0, and a one-shot stays on 7 with its step cleared.
        if (next >= frameTotal) {
            if (pingPong) {
                next -= frameStep;
                frameStep = -frameStep;
            } else if (looping) {
                next %= frameTotal;
            } else {
                next -= frameStep;
                frameStep = 0;
            }
        }
        if (next < 0) {
            if (pingPong) {
                next -= frameStep;
                frameStep = -frameStep;
            } else if (looping) {
                next += frameTotal;
            } else {
                next -= frameStep;
                frameStep = 0;
            }
        }
        setFrame(next);
    }
    // Worked out after the advance, so a one-shot stopped just above no longer counts as running.
    bool running = frameStep != 0 && !pingPong && !looping;
    if (work) {
        if (moveSteps == 1) {
            x = targetX;
            y = targetY;
            moveSteps = 0;
        } else if (moveSteps > 1) {
            // Going from 0 to 10 in 4 steps gives 2, 4, 7, 10: each division truncates, and the
            // last step assigns the target itself, so no rounding error remains.
            x += (targetX - x) / moveSteps;
            y += (targetY - y) / moveSteps;
            moveSteps--;
            running = true;
        }
        if (fadeSteps == 1) {
            if (effects)
                effects->opacity = targetOpacity;
            fadeSteps = 0;
        } else if (fadeSteps > 1) {
            if (effects)
                effects->opacity = opacity + (targetOpacity - opacity) / fadeSteps;
            fadeSteps--;
            running = true;
        }
        invalidate();
    }
    bool result = Sprite::animate(frameCount, changedRect);
    if (!running && busy)
        busy = false;
    return result;
}

int AnimateSprite::frameOffsetX() const
{
    // With 4 columns and cells 32 wide, frame 6 lies in column 2, at offset 64. Columns are 0
    // until setFrames is called.
    return columns > 0 ? (frame % columns) * width : 0;
}

int AnimateSprite::frameOffsetY() const
{
    return columns > 0 ? (frame / columns) * height : 0;
}

void AnimateSprite::paint(Graphics* g)
{
    paintFrameOf(g, image.get());
}

void AnimateSprite::paintFrameOf(Graphics* g, Image* strip)
{
    if (!strip || !shownVisible)
        return;
    // Only the current cell of the strip, and only inside the clip rectangle.
    platform::SurfaceRect cell{x, y, width, height};
    if (clipRect)
        cell = cell.intersect({clipRect->x, clipRect->y, clipRect->width, clipRect->height});
    const Rectangle limit(cell.x, cell.y, cell.width, cell.height);
    // The whole strip is placed so that the current cell falls on (x, y), and the limit cuts off
    // the rest: at x 100 with a frame offset of 64, the strip starts at 36.
    drawWithEffects(g, strip, x - frameOffsetX(), y - frameOffsetY(), &limit);
}

bool AnimateSprite::isOpaqueAt(int px, int py)
{
    // The base test is given strip coordinates: canvas 105 with x 100 and offset 64 becomes 69.
    return Sprite::isOpaqueAt(px - x + frameOffsetX(), py - y + frameOffsetY());
}

void AnimateSprite::copyInto(AnimateSprite* copy)
{
    Sprite::copyInto(copy);
    copy->rows = rows;
    copy->columns = columns;
    copy->moveSteps = moveSteps;
    copy->targetX = targetX;
    copy->targetY = targetY;
    copy->frame = frame;
    copy->framePeriod = framePeriod;
    copy->frameStep = frameStep;
    copy->frameTotal = frameTotal;
    copy->framePeriodExtra = framePeriodExtra;
    copy->looping = looping;
    copy->busy = busy;
    copy->targetOpacity = targetOpacity;
}

AnimateSprite* AnimateSprite::clone()
{
    AnimateSprite* copy = new AnimateSprite();
    copyInto(copy);
    return copy;
}
