#pragma once

#include <memory>

#include "graphics/CDC.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/Surface.h"
#include "platform/SurfaceRect.h"

// A context on a drawing context: a window's part of its client buffer, or
// any CDC. Images are copied plainly (their alpha byte is copied, not used).
class GraphicsW : public Graphics {
public:
    // For paint and background-erase requests.
    explicit GraphicsW(CDC* dc);
    // On a window: area is where the window lies in its client buffer.
    GraphicsW(std::shared_ptr<platform::Surface> buffer, const platform::SurfaceRect& area);
    ~GraphicsW() override;

    bool drawImage(Image* image, int x, int y) override;
    void setPixel(int x, int y, uint32_t argb) override;
    uint32_t getPixel(int x, int y) override;
    void clipRect(int x, int y, int width, int height) override;
    void excludeClipRect(int x, int y, int width, int height) override;
    void setClip(const Region* region) override;
    lang::Ref<Region> getClip() override;
    Rectangle getClipBounds() override;
    lang::Ref<Graphics> create() override;
    void dispose() override;
    void fillRect(int x, int y, int width, int height) override;
    void setColor(const Color* c) override;
    void drawString(const lang::String& text, int x, int y) override;
    void setFont(Font* f) override;
    void drawCurve(const int* points, int count, int dx, int dy, int scale) override;
    void fillCurve(const int* points, int count, int scale) override;
    void setOrigin(int x, int y) override;
    CDC* getMemoryDC() override;
    CDC* getDC() override;
    FancyHelper* getHelper() override;

    int getOriginX() const { return originX; }
    int getOriginY() const { return originY; }

    bool instanceOf(const char* className) const override;

protected:
    // Takes dc and saves its state, so that dispose() can put it back.
    void attach(CDC* dc);
    // The context drawn on, or null once disposed.
    platform::SurfaceContext* context() const { return dc ? dc->getContext() : nullptr; }
    void releaseDC();

    GraphicsW() = default;

    lang::Ref<CDC> dc;
    int savedState = 0;
    lang::Ref<Font> font;
    lang::Ref<CDC> memoryDC;
    int originX = 0;
    int originY = 0;
};
