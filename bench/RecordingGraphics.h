#pragma once

#include <vector>

#include "PixelWork.h"
#include "graphics/GraphicsI.h"
#include "platform/SurfaceRect.h"

// A context on the back buffer that does what GraphicsI does and tells a PixelWork of
// every fill and blend; contexts made from it do the same.
class RecordingGraphics : public GraphicsI {
public:
    RecordingGraphics(Image* target, FancyHelper* helper, PixelWork* work);

    lang::Ref<Graphics> create() override;
    void fillRect(int x, int y, int width, int height) override;
    bool drawImage(Image* image, int x, int y) override;
    bool drawImageIn(Image* image, int x, int y, const Rectangle& limit) override;
    void drawString(const lang::String& text, int x, int y) override;
    void drawCurve(const int* points, int count, int dx, int dy, int scale) override;
    void fillCurve(const int* points, int count, int scale) override;

private:
    // The boxes of area (image coordinates) within the clip and the image.
    std::vector<platform::SurfaceRect> clipped(const platform::SurfaceRect& area);
    void addBlend(Image* image, int x, int y, const platform::SurfaceRect& area);

    Image* target;
    PixelWork* work;
};
