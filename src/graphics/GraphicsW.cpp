/*
 * Carries out drawing calls on the platform context inside a CDC, adding the origin to coordinates
 * on the way. Clip and font live in that context, which several objects may share, so each object
 * saves its state on attaching and restores it on release. The colour stays in the object and is
 * handed over at each draw. After dispose() there is no context, and drawing calls do nothing.
 */
#include "graphics/GraphicsW.h"

#include <cmath>
#include <climits>
#include <mutex>
#include <vector>

#include "graphics/Image.h"
#include "graphics/Region.h"

namespace {

// Serialises saving and restoring the state of shared contexts (an image's
// context serves every GraphicsI on it, whichever thread made them).
std::mutex& gdiLock() {
    // Built on first use, so it is ready even for a context made during static initialisation.
    static std::mutex lock;
    return lock;
}

constexpr int kCurveSteps = 50;

int toCoordinate(double v) {
    // Converting an out-of-range double to int is undefined, so such values are clamped first. The
    // negated test also catches NaN, which ends up as INT_MIN.
    if (!(v > INT_MIN && v < INT_MAX)) return v > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(v);  // toward zero
}

// B(t) for t = 0, 1/50, ... (50 values), in Bernstein form, each coordinate
// truncated toward zero.
std::vector<platform::SurfacePoint> bezier(const int* points, int count) {
    std::vector<platform::SurfacePoint> out;
    int n = count - 1;
    std::vector<double> binomial(static_cast<size_t>(count), 1.0);
    // Each coefficient follows from the one before; both ends keep their initial 1. Four points
    // give n = 3 and the row 1, 3, 3, 1.
    for (int i = 1; i < n; ++i) binomial[static_cast<size_t>(i)] = binomial[static_cast<size_t>(i - 1)] * (n - i + 1) / i;
    double t = 0;
    // The last sample is at about t = 0.98, so the curve's end is not among the results and
    // callers append the last control point themselves. At t = 0, pow(0, 0) is 1, which makes the
    // first sample the first control point.
    for (int step = 0; step < kCurveSteps; ++step, t += 1.0 / kCurveSteps) {
        double x = 0, y = 0;
        for (int i = 0; i <= n; ++i) {
            double w = binomial[static_cast<size_t>(i)] * std::pow(t, i) * std::pow(1 - t, n - i);
            x += w * points[2 * i];
            y += w * points[2 * i + 1];
        }
        out.push_back({toCoordinate(x), toCoordinate(y)});
    }
    return out;
}

}  // namespace

GraphicsW::GraphicsW(CDC* dc) {
    attach(dc);
}

GraphicsW::GraphicsW(std::shared_ptr<platform::Surface> buffer, const platform::SurfaceRect& area) {
    // The temporary reference lasts until attach() returns, by which time dc holds its own.
    attach(lang::adopt(new CDC(std::move(buffer), area)).get());
}

GraphicsW::~GraphicsW() {
    releaseDC();
}

void GraphicsW::attach(CDC* d) {
    std::lock_guard<std::mutex> hold(gdiLock());
    // Has to be set before context() is called, which reads it.
    dc = d;
    if (platform::SurfaceContext* c = context()) savedState = c->save();
}

void GraphicsW::releaseDC() {
    std::lock_guard<std::mutex> hold(gdiLock());
    // The state goes back while dc is still held. A second release, as when the destructor follows
    // dispose(), finds no context and changes nothing.
    if (platform::SurfaceContext* c = context()) c->restore(savedState);
    dc = nullptr;
}

bool GraphicsW::drawImage(Image* image, int x, int y) {
    // False means only that there are no pixels to draw; a disposed context still answers true.
    if (!image || !image->isLoaded()) return false;
    if (platform::SurfaceContext* c = context()) c->copyFrom(*image->getSurface(), originX + x, originY + y);
    return true;
}

void GraphicsW::setPixel(int, int, uint32_t) {}

uint32_t GraphicsW::getPixel(int, int) {
    return 0;
}

void GraphicsW::clipRect(int x, int y, int width, int height) {
    if (platform::SurfaceContext* c = context()) c->intersectClip({originX + x, originY + y, width, height});
}

void GraphicsW::excludeClipRect(int x, int y, int width, int height) {
    // Shifted like clipRect, so that both name the same place inside a panel.
    if (platform::SurfaceContext* c = context()) c->excludeClip({originX + x, originY + y, width, height});
}

void GraphicsW::setClip(const Region* region) {
    if (platform::SurfaceContext* c = context()) c->setClip(region ? region->getHandle() : nullptr);
}

lang::Ref<Region> GraphicsW::getClip() {
    auto handle = std::make_unique<platform::PixmanRegion>();
    if (platform::SurfaceContext* c = context()) {
        // Without a clip region the clip box stands in for it. The result is given a handle in
        // every case, even after dispose(), so it never stands for "everything" as a Region
        // without one does.
        if (!c->getClip(*handle)) *handle = platform::PixmanRegion(c->clipBox());
    }
    return lang::adopt(new Region(std::move(handle)));
}

Rectangle GraphicsW::getClipBounds() {
    platform::SurfaceContext* c = context();
    if (!c) return Rectangle();
    platform::SurfaceRect box = c->clipBox();
    return Rectangle(box.x, box.y, box.width, box.height);
}

lang::Ref<Graphics> GraphicsW::create() {
    // The copy works on the same CDC, so its clip and font changes also affect this object until
    // the copy is disposed. Dispose of it before drawing here again.
    auto copy = lang::adopt(new GraphicsW(dc.get()));
    copy->setOrigin(originX, originY);
    return copy;
}

void GraphicsW::dispose() {
    releaseDC();
}

void GraphicsW::fillRect(int x, int y, int width, int height) {
    platform::SurfaceContext* c = context();
    if (!c) return;
    // Set at every fill, because another object on the same context may have left its own colour
    // there.
    c->setBackgroundColor(color.value);
    c->fillRect({originX + x, originY + y, width, height});
}

void GraphicsW::setColor(const Color* c) {
    if (c) color.value = c->value;
}

void GraphicsW::drawString(const lang::String& text, int x, int y) {
    platform::SurfaceContext* c = context();
    if (!c) return;
    c->setTextColor(color.value);
    c->drawText(originX + x, originY + y, text.c_str(), text.length());
}

void GraphicsW::setFont(Font* f) {
    // The object keeps a reference to the font, while the context is given only its handle.
    font = f;
    if (platform::SurfaceContext* c = context()) c->selectFont(f ? f->getHandle() : nullptr);
}

void GraphicsW::drawCurve(const int* points, int count, int dx, int dy, int scale) {
    platform::SurfaceContext* c = context();
    if (!c || !points || count < 1) return;
    // The offset is added before scaling and the origin after it: px 3, dx 2, scale 20 and origin
    // 100 give 200.
    auto place = [&](int px, int py) {
        return platform::SurfacePoint{(px + dx) * scale + originX, (py + dy) * scale + originY};
    };
    std::vector<platform::SurfacePoint> line{place(points[0], points[1])};
    // The samples are already whole numbers when they are scaled, so at scale 20 a computed 3.9
    // becomes 3 and lands at 60, not 78.
    for (const platform::SurfacePoint& p : bezier(points, count)) line.push_back(place(p.x, p.y));
    // Closes the gap after the last sample, making 52 points in all: the first control point, 50
    // samples and the last control point.
    line.push_back(place(points[2 * (count - 1)], points[2 * (count - 1) + 1]));
    c->drawPolyline(line);
}

void GraphicsW::fillCurve(const int* points, int count, int scale) {
    platform::SurfaceContext* c = context();
    if (!c || !points || count < 1) return;
    // Same mapping as in drawCurve, but without an offset.
    auto place = [&](int px, int py) { return platform::SurfacePoint{px * scale + originX, py * scale + originY}; };
    std::vector<platform::SurfacePoint> polygon{place(points[0], points[1])};
    for (const platform::SurfacePoint& p : bezier(points, count)) polygon.push_back(place(p.x, p.y));
    polygon.push_back(place(points[2 * (count - 1)], points[2 * (count - 1) + 1]));
    c->fillPolygon(polygon);
}

void GraphicsW::setOrigin(int x, int y) {
    // Replaces the earlier origin instead of adding to it. A clip already set stays where it is,
    // since it was shifted when it was made.
    originX = x;
    originY = y;
}

CDC* GraphicsW::getMemoryDC() {
    // Made without a surface on first request and then reused; dispose() does not drop it.
    if (!memoryDC) memoryDC = lang::adopt(new CDC(std::make_unique<platform::SurfaceContext>()));
    return memoryDC.get();
}

CDC* GraphicsW::getDC() {
    return dc.get();
}

FancyHelper* GraphicsW::getHelper() {
    return nullptr;
}

bool GraphicsW::instanceOf(const char* className) const {
    return isClassName(className, "GraphicsW") || Graphics::instanceOf(className);
}
