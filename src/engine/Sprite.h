#pragma once

#include "engine/SpriteBase.h"
#include "graphics/Rectangle.h"
#include "runtime/Ref.h"

class FancyHelper;
class Image;

// One image at a position: the base of every concrete sprite.
//
// Threads: a sprite has no lock of its own. Every call into a sprite runs under the
// canvas monitor: the frame step and the paint on the render thread, the game's event
// handling on the input thread, its key handling on the window thread, the hand-over of
// what was loaded on the loader thread. Sprite code never calls into the canvas.
class Sprite : public SpriteBase {
public:
    Sprite();
    ~Sprite() override;
    // A new sprite showing image with its top left corner at x, y.
    static lang::Ref<Sprite> placed(Image* image, int x, int y);

    bool instanceOf(const char* className) const override;

    void paint(Graphics* g) override;
    // Hands the changed area over into changed and clears it; answers whether there was one.
    bool animate(int frameCount, Rectangle* changed) override;
    void setLocation(int x, int y) override;
    void translate(int dx, int dy) override;
    void setVisible(bool visible) override;
    // Tests the bounds as the last getBounds() left them, without recomputing.
    bool contains(int x, int y) override;
    Rectangle getBounds() override;
    bool isVisible() override;

    virtual int getX();
    virtual int getY();
    virtual int getWidth();
    virtual int getHeight();
    // A new plain sprite (count 1, owned by the caller) with the same picture, size,
    // visibility and rectangles, at (0, 0), without effects and with nothing changed.
    virtual Sprite* clone();
    // Limits drawing and bounds to r (canvas coordinates); null removes the limit.
    virtual void setClipRect(const Rectangle* r);
    virtual lang::Ref<Rectangle> getClipRect();
    // Leaves r out of the drawing; bounds ignore it and nothing is reported.
    virtual void setExcludeRect(const Rectangle* r);
    virtual void setImage(Image* image);
    // Whether the image pixel at (x, y), counted from the image's corner, is not fully
    // transparent. Callers test contains() first.
    virtual bool isOpaqueAt(int x, int y);
    // Factors of 128 leave the picture as it is.
    virtual void setColorFactors(int opacity, int red, int green, int blue);
    virtual bool setShadow(int dx, int dy, bool on);
    virtual int getOpacity();
    // Drops the image's pixels but keeps the image, so reloadImage() can load it again.
    virtual void freeImage();
    virtual void reloadImage();
    virtual void addChanged(const Rectangle& r);
    // Reports the area the sprite covers now.
    virtual void invalidate();

    // The rule by which changed areas accumulate: an empty (zero-width or zero-height)
    // accumulator takes r as it is; otherwise a non-empty r widens it to the union.
    static void accumulate(Rectangle& into, const Rectangle& r);

protected:
    // The monitor of the changed area. Nothing in the sprites takes it any more, as
    // everything runs under the canvas monitor; the button's hit test still does.
    lang::ObjectI* spriteLock() { return &changedArea; }
    // Made on first use, in its neutral state.
    FancyHelper* getEffects();
    // Copies what every clone shares into a fresh sprite of a subclass.
    void copyInto(Sprite* copy);
    // Draws img at (drawX, drawY) into g, through the effects when both the sprite and the
    // context have them.
    // A limit (canvas coordinates) keeps the draw inside it as well as inside g's clip.
    void drawWithEffects(Graphics* g, Image* img, int drawX, int drawY, const Rectangle* limit = nullptr);

    lang::Ref<Image> image;
    lang::Ref<Rectangle> clipRect;
    lang::Ref<Rectangle> excludeRect;
    bool shownVisible = true;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Rectangle bounds;
    lang::Ref<FancyHelper> effects;
    bool visible = true;
    bool changed = false;

private:
    Rectangle changedArea;
};
