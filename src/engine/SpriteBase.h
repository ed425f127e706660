#pragma once

#include "runtime/Object.h"

class Graphics;
class Rectangle;
class Region;

// What the canvas drives each frame. A sprite never paints on its own: every change it
// makes to how it looks is reported as an area, and once per frame update() hands that
// area over so that the canvas repaints exactly what changed.
class SpriteBase : public lang::Object {
public:
    bool instanceOf(const char* className) const override;

    virtual void paint(Graphics* g) = 0;
    // One frame step: animate(), and when that reports a change, the changed rectangle is
    // added to the dirty region as well. Answers whether anything changed.
    virtual bool update(int frameCount, Rectangle* changed, Region* dirty);
    // The sprite's own step; leaves what changed since the last step in changed.
    virtual bool animate(int frameCount, Rectangle* changed) = 0;
    virtual void setLocation(int x, int y) = 0;
    virtual void translate(int dx, int dy) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool contains(int x, int y) = 0;
    // Recomputes the sprite's rectangle (kept for contains()) and answers a copy, so that
    // the answer cannot change under a reader while another thread moves the sprite.
    virtual Rectangle getBounds() = 0;
    virtual bool isVisible() = 0;
};
