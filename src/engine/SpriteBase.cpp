/*
 * Runs a sprite's frame step and adds the area it reports to the dirty region when animate()
 * answers true.
 */
#include "engine/SpriteBase.h"

#include "graphics/Rectangle.h"
#include "graphics/Region.h"

bool SpriteBase::instanceOf(const char* className) const
{
    return isClassName(className, "SpriteBase") || Object::instanceOf(className);
}

bool SpriteBase::update(int frameCount, Rectangle* changed, Region* dirty)
{
    bool result = animate(frameCount, changed);
    if (result)
        dirty->add(changed);
    return result;
}
