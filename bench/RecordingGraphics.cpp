/*
 * Logs each overridden drawing call, then passes it on unchanged to GraphicsI, so the picture
 * comes out as usual. Fills and images with alpha become ops in image coordinates, cut to the clip
 * in force at the call; the other calls are only counted. The target and the log are held as plain
 * pointers and must outlive the context.
 */
#include "RecordingGraphics.h"

#include "graphics/Region.h"
#include "platform/PixmanRegion.h"

RecordingGraphics::RecordingGraphics(Image* image, FancyHelper* helper, PixelWork* log)
    : GraphicsI(image, helper), target(image), work(log)
{
}

lang::Ref<Graphics> RecordingGraphics::create()
{
    auto copy = lang::adopt(new RecordingGraphics(target, getHelper(), work));
    copy->setOrigin(originX, originY);
    return copy;
}

std::vector<platform::SurfaceRect> RecordingGraphics::clipped(const platform::SurfaceRect& area)
{
    lang::Ref<Region> clip = getClip();
    // An area from x -5, 20 wide, keeps 0 to 14. A clip region of several rectangles can split it
    // into several boxes; without a handle only the image's bounds cut it.
    platform::PixmanRegion inside(area.intersect({0, 0, target->getWidth(), target->getHeight()}));
    if (clip->getHandle())
        inside.intersect(*clip->getHandle());
    return inside.rectangles();
}

void RecordingGraphics::fillRect(int x, int y, int width, int height)
{
    PixelWork::Op op;
    op.colour = color.value;
    op.boxes = clipped({originX + x, originY + y, width, height});
    work->add(std::move(op));
    GraphicsI::fillRect(x, y, width, height);
}

void RecordingGraphics::addBlend(Image* image, int x, int y, const platform::SurfaceRect& area)
{
    PixelWork::Op op;
    op.blend = true;
    op.source = image;
    // The op gets its own copy of the factors, because the context's helper may hold others by the
    // time of the replay.
    op.helper = lang::make<FancyHelper>();
    op.helper->copyFrom(getHelper());
    op.x = originX + x;
    op.y = originY + y;
    op.targetAlpha = target->hasAlpha();
    op.boxes = clipped(area);
    work->add(std::move(op));
}

bool RecordingGraphics::drawImage(Image* image, int x, int y)
{
    if (image && image->hasAlpha())
        addBlend(image, x, y, {originX + x, originY + y, image->getWidth(), image->getHeight()});
    else
        work->countOther();
    return GraphicsI::drawImage(image, x, y);
}

bool RecordingGraphics::drawImageIn(Image* image, int x, int y, const Rectangle& limit)
{
    if (image && image->hasAlpha()) {
        platform::SurfaceRect picture{originX + x, originY + y, image->getWidth(), image->getHeight()};
        // Only the boxes shrink: a picture 44 wide at 10 with a limit from 30 leaves 30 to 53,
        // while the op keeps corner 10.
        addBlend(image, x, y, picture.intersect({originX + limit.x, originY + limit.y, limit.width, limit.height}));
    } else {
        work->countOther();
    }
    return GraphicsI::drawImageIn(image, x, y, limit);
}

void RecordingGraphics::drawString(const lang::String& text, int x, int y)
{
    work->countOther();
    GraphicsI::drawString(text, x, y);
}

void RecordingGraphics::drawCurve(const int* points, int count, int dx, int dy, int scale)
{
    work->countOther();
    GraphicsI::drawCurve(points, count, dx, dy, scale);
}

void RecordingGraphics::fillCurve(const int* points, int count, int scale)
{
    work->countOther();
    GraphicsI::fillCurve(points, count, scale);
}
