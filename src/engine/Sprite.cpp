/*
 * Keeps a picture's position, visibility, clipping and effects, and gathers the screen area that
 * its changes touch. Setters that move or reshape the sprite call invalidate before and after the
 * change, so both the old and the new place are added to changedArea. animate then hands that area
 * to the caller, empties it and fixes the visibility that paint goes by. Subclasses that draw
 * another shape override getBounds, which invalidate relies on.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/FancyHelper.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

// Gives the sprite a rectangle of its own, so later changes to the caller's do not reach it; null
// stays null.
lang::Ref<Rectangle> copyOf(const Rectangle* r)
{
    if (!r)
        return nullptr;
    return lang::make<Rectangle>(r->x, r->y, r->width, r->height);
}

} // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

lang::Ref<Sprite> Sprite::placed(Image* image, int x, int y)
{
    auto sprite = lang::make<Sprite>();
    sprite->setImage(image);
    sprite->setLocation(x, y);
    return sprite;
}

bool Sprite::instanceOf(const char* className) const
{
    return isClassName(className, "Sprite") || SpriteBase::instanceOf(className);
}

// Grows into to the smallest rectangle holding both, gap included: (0, 0, 10, 10) with (20, 5, 10,
// 10) gives (0, 0, 30, 15). An empty into is replaced, so its position does not stretch the result
// towards the origin.
void Sprite::accumulate(Rectangle& into, const Rectangle& r)
{
    if (into.width == 0 || into.height == 0) {
        into = r;
    } else if (r.width > 0 || r.height > 0) {
        // In 64 bits and held to the int range: a sprite placed far off by its data
        // must not wrap its area round to the other side of the screen.
        const std::int64_t left = std::min(into.x, r.x);
        const std::int64_t top = std::min(into.y, r.y);
        const std::int64_t right = std::max(std::int64_t(into.x) + into.width, std::int64_t(r.x) + r.width);
        const std::int64_t bottom = std::max(std::int64_t(into.y) + into.height, std::int64_t(r.y) + r.height);
        constexpr std::int64_t most = std::numeric_limits<int>::max();
        into = Rectangle(int(left), int(top), int(std::min(right - left, most)), int(std::min(bottom - top, most)));
    }
}

void Sprite::addChanged(const Rectangle& r)
{
    if (changedArea.width == 0)
        changedArea = r;
    else
        accumulate(changedArea, r);
    changed = true;
}

// A hidden sprite adds nothing, so a change made while it is hidden costs no repaint; setVisible
// marks the area when it appears.
void Sprite::invalidate()
{
    if (visible) {
        Rectangle b = getBounds();
        if (b.width > 0)
            addChanged(b);
    }
}

bool Sprite::animate(int, Rectangle* changedRect)
{
    // paint reads this copy, so a setVisible call between animate and paint shows only after the
    // next animate.
    shownVisible = visible;
    if (!changed)
        return false;
    changed = false;
    accumulate(*changedRect, changedArea);
    changedArea = Rectangle();
    return true;
}

void Sprite::setLocation(int newX, int newY)
{
    invalidate();
    x = newX;
    y = newY;
    invalidate();
}

void Sprite::translate(int dx, int dy)
{
    invalidate();
    x += dx;
    y += dy;
    invalidate();
}

void Sprite::setVisible(bool on)
{
    if (on == visible)
        return;
    // Just one of the two calls has an effect: this one when hiding, the later one when showing,
    // since invalidate looks at visible.
    invalidate();
    visible = on;
    invalidate();
}

// Tests the rectangle that getBounds last left in bounds and does not work it out again. The right
// and bottom edges are outside: x 10 with width 5 covers 10 to 14.
bool Sprite::contains(int px, int py)
{
    return bounds.x <= px && px < bounds.x + bounds.width && bounds.y <= py && py < bounds.y + bounds.height;
}

// Worked out in the member itself: the paint asks every sprite of a panel for its
// bounds each frame, and temporaries of an object type cost more than the sums.
Rectangle Sprite::getBounds()
{
    bounds.x = x;
    bounds.y = y;
    // A -1 in either size makes both 0, so that invalidate skips the sprite.
    bounds.width = width == -1 || height == -1 ? 0 : width;
    bounds.height = width == -1 || height == -1 ? 0 : height;
    if (clipRect) {
        const int left = std::max(bounds.x, clipRect->x);
        const int top = std::max(bounds.y, clipRect->y);
        const int right = std::min(bounds.x + bounds.width, clipRect->x + clipRect->width);
        const int bottom = std::min(bounds.y + bounds.height, clipRect->y + clipRect->height);
        bounds.x = left;
        bounds.y = top;
        // Without an overlap the difference is negative and is held at 0. A sprite from 0 to 50
        // under a clip from 40 to 70 keeps 10 pixels.
        bounds.width = std::max(0, right - left);
        bounds.height = std::max(0, bottom - top);
    }
    return bounds;
}

bool Sprite::isVisible()
{
    return visible;
}

int Sprite::getX()
{
    return x;
}

int Sprite::getY()
{
    return y;
}

int Sprite::getWidth()
{
    return width;
}

int Sprite::getHeight()
{
    return height;
}

// The image is shared with the copy, while the rectangles are duplicated so that each sprite can
// be clipped separately. Position, effects and any pending changed area are not carried over here.
void Sprite::copyInto(Sprite* copy)
{
    copy->shownVisible = shownVisible;
    copy->visible = visible;
    copy->width = width;
    copy->height = height;
    copy->image = image;
    copy->clipRect = copyOf(clipRect.get());
    copy->excludeRect = copyOf(excludeRect.get());
}

Sprite* Sprite::clone()
{
    Sprite* copy = new Sprite();
    copyInto(copy);
    return copy;
}

// Null removes the clip. getBounds depends on the clip, so the area is marked under the old one
// and again under the new.
void Sprite::setClipRect(const Rectangle* r)
{
    invalidate();
    clipRect = copyOf(r);
    invalidate();
}

// Hands out the sprite's own rectangle, not a copy: a change made through it alters the clipping
// without marking any area.
lang::Ref<Rectangle> Sprite::getClipRect()
{
    return clipRect;
}

// Marks no area as changed; getBounds ignores this rectangle, and paint applies it the next time
// it runs.
void Sprite::setExcludeRect(const Rectangle* r)
{
    excludeRect = copyOf(r);
}

void Sprite::setImage(Image* newImage)
{
    invalidate();
    image = newImage;
    width = newImage ? newImage->getWidth() : 0;
    height = newImage ? newImage->getHeight() : 0;
    invalidate();
}

// The point is relative to the picture's top left corner, not to the screen.
bool Sprite::isOpaqueAt(int px, int py)
{
    // A point outside the picture would read past its pixels; it is simply not opaque.
    if (!image || !image->getPixels() || px < 0 || py < 0 || px >= image->getWidth() || py >= image->getHeight())
        return false;
    const uint32_t* pixels = image->getPixels();
    // The stride is in bytes and a pixel takes 4, hence the division. The top byte is the alpha,
    // and a value above 0 is enough to count as opaque.
    return (pixels[py * (image->getStride() / 4) + px] >> 24) != 0;
}

// Created on first use, so that a sprite without effects is drawn without the helper.
FancyHelper* Sprite::getEffects()
{
    if (!effects)
        effects = lang::make<FancyHelper>();
    return effects.get();
}

void Sprite::setColorFactors(int opacity, int red, int green, int blue)
{
    getEffects()->setFactors(opacity, red, green, blue);
    invalidate();
}

bool Sprite::setShadow(int dx, int dy, bool on)
{
    FancyHelper* helper = getEffects();
    helper->shadowDx = dx;
    helper->shadowDy = dy;
    helper->shadow = on;
    return true;
}

int Sprite::getOpacity()
{
    // Asking creates the effects if there were none, and later paints then go through the helper.
    return getEffects()->opacity;
}

// Acts on the image object itself, so clones that share it are affected too.
void Sprite::freeImage()
{
    if (image)
        image->unload();
}

void Sprite::reloadImage()
{
    if (image)
        image->reload();
}

void Sprite::drawWithEffects(Graphics* g, Image* img, int drawX, int drawY, const Rectangle* limit)
{
    FancyHelper* helper = effects ? g->getHelper() : nullptr;
    if (helper) {
        img->setAlpha(true);
        helper->copyFrom(effects.get());
    }
    if (limit)
        g->drawImageIn(img, drawX, drawY, *limit);
    else
        g->drawImage(img, drawX, drawY);
    // The helper comes from the Graphics, so these effects must not stay set for whatever is drawn
    // with it next.
    if (helper)
        helper->reset();
}

void Sprite::paint(Graphics* g)
{
    if (!image || !shownVisible)
        return;
    if (!excludeRect) {
        drawWithEffects(g, image.get(), x, y, clipRect.get());
        return;
    }
    // The clip and the excluded area are set on a separate Graphics, so that g keeps its own clip
    // for the sprites painted after this one.
    lang::Ref<Graphics> limited = g->create();
    if (clipRect)
        limited->clipRect(clipRect->x, clipRect->y, clipRect->width, clipRect->height);
    if (excludeRect)
        limited->excludeClipRect(excludeRect->x, excludeRect->y, excludeRect->width, excludeRect->height);
    drawWithEffects(limited.get(), image.get(), x, y);
    limited->dispose();
}
