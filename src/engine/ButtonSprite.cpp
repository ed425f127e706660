/*
 * Shows a button as one frame of its strip for each state, or hides it when the state has no
 * frame. setState picks the frame through stateFrames, while setGreyed shows the normal frame out
 * of a dimmed copy of the strip, made on first need and kept. Both paths set the state that hit
 * checks, so a disabled or greyed button takes no clicks.
 */
#include "engine/ButtonSprite.h"

#include "graphics/Image.h"
#include "runtime/Synchronized.h"

namespace {

// The strip with its colours drained and its contrast lowered toward a cool slate, as the
// content draws its own disabled buttons: the label stays legible, but dim.
lang::Ref<Image> greyCopy(Image* strip)
{
    if (!strip || !strip->getPixels())
        return {};
    auto grey = lang::make<Image>(strip->getWidth(), strip->getHeight(), true);
    if (!grey->getPixels())
        return {};
    grey->setAlpha(strip->hasAlpha());
    constexpr uint32_t slate[3] = {0x3A, 0x40, 0x4C};
    const uint32_t* from = strip->getPixels();
    uint32_t* to = grey->getPixels();
    const int count = strip->getWidth() * strip->getHeight();
    for (int i = 0; i < count; ++i) {
        const uint32_t p = from[i];
        // The weights add up to 256, so the shift brings the brightness back to 0..255.
        const uint32_t luma = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
        uint32_t rgb = 0;
        for (uint32_t s : slate)
            rgb = (rgb << 8) | ((s + luma) / 2);
        to[i] = (p & 0xFF000000u) | rgb;
    }
    return grey;
}

}  // namespace

ButtonSprite::ButtonSprite(Image* strip, int columnCount, int rowCount) : AnimateSprite(strip, columnCount, rowCount)
{
    visible = false;
    shownVisible = false;
}

bool ButtonSprite::instanceOf(const char* className) const
{
    return isClassName(className, "ButtonSprite") || AnimateSprite::instanceOf(className);
}

bool ButtonSprite::isUnder(int px, int py)
{
    lang::Synchronized guard(spriteLock(), true);
    getBounds();
    return contains(px, py);
}

bool ButtonSprite::hit(int px, int py)
{
    // isUnder takes the same lock again, so it must be one that a thread can enter twice.
    lang::Synchronized guard(spriteLock(), true);
    return isUnder(px, py) && state != kDisabled;
}

void ButtonSprite::setState(int newState)
{
    // Leaving the grey look needs its own redraw, because setFrame asks for one only when the
    // frame number changes.
    if (greyed) {
        greyed = false;
        invalidate();
    }
    // newState indexes stateFrames unchecked, so it must be one of the button's states.
    int shown = stateFrames[newState];
    if (shown == -1) {
        setVisible(false);
    } else {
        setFrame(shown);
        if (!visible)
            setVisible(true);
    }
    state = newState;
}

int ButtonSprite::getState()
{
    return state;
}

void ButtonSprite::setGreyed()
{
    if (greyed && state == kDisabled)
        return;
    if (!greyStrip)
        greyStrip = greyCopy(image.get());
    greyed = true;
    state = kDisabled;
    // A button without a normal frame (-1) is greyed on frame 0.
    setFrame(stateFrames[kNormal] >= 0 ? stateFrames[kNormal] : 0);
    if (!visible)
        setVisible(true);
    invalidate();
}

bool ButtonSprite::isGreyed()
{
    return greyed;
}

void ButtonSprite::paint(Graphics* g)
{
    if (greyed)
        paintFrameOf(g, greyStrip.get());
    else
        AnimateSprite::paint(g);
}
