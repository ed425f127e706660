#include "engine/FancyContainer.h"

#include <algorithm>

#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsW.h"
#include "graphics/Region.h"

namespace {

// r cut down to (0, 0, width, height); a rectangle that misses it gets no width.
void clipToPanel(Rectangle& r, int width, int height)
{
    int left = std::max(r.x, 0);
    int top = std::max(r.y, 0);
    int right = std::min(r.x + r.width, width);
    int bottom = std::min(r.y + r.height, height);
    r.x = left;
    r.y = top;
    r.width = std::max(0, right - left);
    r.height = std::max(0, bottom - top);
}

} // namespace

FancyContainer::FancyContainer(int panelWidth, int panelHeight) : childChanged(0, 0, panelWidth, panelHeight)
{
    width = panelWidth;
    height = panelHeight;
}

bool FancyContainer::instanceOf(const char* className) const
{
    return isClassName(className, "FancyContainer") || Sprite::instanceOf(className);
}

void FancyContainer::setBackground(const Color& color)
{
    backgroundColor = color.value;
    hasBackground = true;
    invalidate();
}

bool FancyContainer::add(SpriteBase* child)
{
    if (!child || !child->instanceOf("Sprite"))
        return false;
    lang::Ref<Sprite> keep(static_cast<Sprite*>(child));
    auto at = std::find(children.begin(), children.end(), keep);
    if (at != children.end())
        children.erase(at);
    children.push_back(keep);
    Rectangle b = child->getBounds();
    Rectangle moved(b.x + x, b.y + y, b.width, b.height);
    addChanged(moved);
    return true;
}

void FancyContainer::removeAll()
{
    invalidate();
    children.clear();
    markAllDirty();
}

void FancyContainer::markAllDirty()
{
    childChanged.x = 0;
    childChanged.y = 0;
    childChanged.width = width;
    childChanged.height = height;
    invalidate();
}

void FancyContainer::reloadChildren()
{
    for (const lang::Ref<Sprite>& child : children)
        child->reloadImage();
}

int FancyContainer::getChildCount()
{
    return int(children.size());
}

SpriteBase* FancyContainer::getChild(int index)
{
    if (index < 0 || index >= getChildCount())
        return nullptr;
    return children[size_t(index)].get();
}

void FancyContainer::setColorFactors(int opacity, int red, int green, int blue)
{
    for (const lang::Ref<Sprite>& child : children)
        child->setColorFactors(opacity, red, green, blue);
}

// Children are stepped through animate, not update: their changes reach the canvas only
// through the panel, cut to the panel's rectangle and moved to canvas coordinates.
bool FancyContainer::update(int frameCount, Rectangle* changedRect, Region* dirty)
{
    bool result = Sprite::animate(frameCount, changedRect);
    if (result)
        dirty->add(changedRect);
    // Indexed, and the size read each time: a child's step never touches its panel's
    // list, but if it did the loop would not read past the end.
    for (size_t i = 0; i < children.size(); i++) {
        Rectangle area;
        if (!children[i]->animate(frameCount, &area))
            continue;
        clipToPanel(area, width, height);
        if (area.width <= 0)
            continue;
        accumulate(childChanged, area);
        area.x += x;
        area.y += y;
        dirty->add(&area);
        result = true;
    }
    if (result && visible) {
        Rectangle moved(childChanged.x + x, childChanged.y + y, childChanged.width, childChanged.height);
        accumulate(*changedRect, moved);
    }
    return result;
}

bool FancyContainer::animate(int frameCount, Rectangle* changedRect)
{
    Region thrownAway;
    return update(frameCount, changedRect, &thrownAway);
}

void FancyContainer::paint(Graphics* g)
{
    if (!visible)
        return;
    lang::Ref<Graphics> panel = g->create();
    panel->clipRect(x, y, width, height);
    // Added to the origin the context already has, so that a panel inside a panel draws its
    // children where it reports them.
    int originX = 0;
    int originY = 0;
    if (g->instanceOf("GraphicsW")) {
        originX = static_cast<GraphicsW*>(g)->getOriginX();
        originY = static_cast<GraphicsW*>(g)->getOriginY();
    }
    panel->setOrigin(originX + x, originY + y);
    if (hasBackground) {
        Color opaque(backgroundColor | 0xFF000000u);
        panel->setColor(&opaque);
        panel->fillRect(0, 0, width, height);
    }
    lang::Ref<Region> clip = panel->getClip();
    clip->translate(-(originX + x), -(originY + y));
    paintChildren(panel.get(), clip.get());
    panel->setOrigin(0, 0);
    panel->dispose();
    childChanged.x = 0;
    childChanged.y = 0;
    childChanged.width = 0;
    childChanged.height = 0;
}

void FancyContainer::paintChildren(Graphics* g, Region* region)
{
    // Most children of a board lie outside a frame's dirty area: the region's extents
    // turn them away before the region's own test.
    const platform::PixmanRegion* handle = region ? region->getHandle() : nullptr;
    const platform::SurfaceRect extents = handle ? handle->extents() : platform::SurfaceRect{};
    for (size_t i = 0; i < children.size(); i++) {
        Sprite* child = children[i].get();
        Rectangle area = child->getBounds();
        if (handle && (area.x >= extents.x + extents.width || area.y >= extents.y + extents.height ||
                       area.x + area.width <= extents.x || area.y + area.height <= extents.y))
            continue;
        if (region->intersects(&area))
            child->paint(g);
    }
}
