/*
 * Runs a recorded list of fills and blends against a target image and times it: fills go to the
 * target's surface context, blends through one local helper reloaded from each op.
 */
#include "PixelWork.h"

#include <chrono>

#include "graphics/CDC.h"
#include "platform/SurfaceContext.h"

void PixelWork::clear()
{
    ops.clear();
    others = 0;
}

double PixelWork::replay(Image& target) const
{
    platform::SurfaceContext* context = target.getDC() ? target.getDC()->getContext() : nullptr;
    if (!context)
        return 0;
    context->setClip(nullptr);
    FancyHelper helper;
    const auto begin = std::chrono::steady_clock::now();
    for (const Op& op : ops) {
        if (!op.blend) {
            // The same fill the paint's context runs, box by box, without its clip region.
            context->setBackgroundColor(op.colour);
            for (const platform::SurfaceRect& box : op.boxes)
                context->fillRect(box);
            continue;
        }
        helper.copyFrom(op.helper.get());
        helper.setSource(op.source.get());
        for (const platform::SurfaceRect& box : op.boxes) {
            // The box is the clip while op.x and op.y stay the source's corner: a source at 100
            // with a box from 110, 20 wide, draws source columns 10 to 29.
            Rectangle clip(box.x, box.y, box.width, box.height);
            helper.blit(target.getPixels(), target.getWidth(), target.getHeight(), op.x, op.y, &clip, nullptr,
                        op.targetAlpha);
        }
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
}
