#pragma once

#include "graphics/FancyHelper.h"
#include "graphics/GraphicsW.h"
#include "graphics/Image.h"
#include "platform/SurfaceRect.h"

// A context on an image: adds direct pixel access, and draws images that
// carry alpha through the alpha blitter, clipped to this context's clip.
class GraphicsI : public GraphicsW {
public:
    // helper may be null: one is made when first asked for.
    GraphicsI(Image* image, FancyHelper* helper);
    ~GraphicsI() override;

    bool drawImage(Image* image, int x, int y) override;
    // Without a context of its own when the image is blended.
    bool drawImageIn(Image* image, int x, int y, const Rectangle& limit) override;
    void setPixel(int x, int y, uint32_t argb) override;
    uint32_t getPixel(int x, int y) override;
    lang::Ref<Graphics> create() override;
    FancyHelper* getHelper() override;


    bool instanceOf(const char* className) const override;

private:
    // Blends src placed at (x, y) into area (image coordinates) within the clip.
    void blend(Image* src, int x, int y, const platform::SurfaceRect& area);

    lang::Ref<Image> image;
    lang::Ref<FancyHelper> helper;
};
