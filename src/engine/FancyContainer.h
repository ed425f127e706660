#pragma once

#include <vector>

#include "engine/Sprite.h"
#include "runtime/Ref.h"

class Color;

// A rectangular panel holding child sprites placed in the panel's own coordinates, with an
// optional opaque background. It steps its children, keeps their changes inside its own
// rectangle, reports them in canvas coordinates and paints only the children that meet
// the area being repainted.
//
// Like every sprite, a panel and its child list are used under the canvas monitor only.
class FancyContainer : public Sprite {
public:
    FancyContainer(int width, int height);

    bool instanceOf(const char* className) const override;

    bool update(int frameCount, Rectangle* changed, Region* dirty) override;
    // The panel's step as a child of another panel: update() with a region thrown away.
    bool animate(int frameCount, Rectangle* changed) override;
    void paint(Graphics* g) override;
    // Passed on to every child; the panel keeps no factors of its own.
    void setColorFactors(int opacity, int red, int green, int blue) override;

    // Drawn fully opaque whatever its alpha byte says.
    void setBackground(const Color& color);
    // False, changing nothing, when the object is not a sprite. A child already in the
    // panel moves to the end of the list.
    bool add(SpriteBase* child);
    void removeAll();
    // The whole panel is painted again.
    void markAllDirty();
    void reloadChildren();
    int getChildCount();
    // Borrowed; null past the end.
    SpriteBase* getChild(int index);

    // Paints each child whose bounds meet region (panel coordinates), in list order.
    virtual void paintChildren(Graphics* g, Region* region);

protected:
    uint32_t backgroundColor = 0;
    bool hasBackground = false;
    std::vector<lang::Ref<Sprite>> children;
    // Union of the children's changes since the last paint, in panel coordinates.
    Rectangle childChanged;
};
