/*
 * Turns drawing calls in area coordinates into pixel writes on a surface. Fills, glyphs and copies
 * go through paintBoxes, which cuts their bounds by the clip, shifts them by the area's origin,
 * cuts them again by the surface and hands the remaining boxes to a lambda. Lines and polygons are
 * first collected as points, which plotPixels writes together. Both paths write under a
 * SurfaceWrite, which locks a surface that tracks damage and reports the touched boxes when it
 * goes out of scope.
 */
#include "platform/SurfaceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <pixman.h>

#include "platform/FontLibrary.h"

namespace platform {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kPen = 0xFF000000;

// Lines are drawn only between points within this distance of the origin,
// so that a wild coordinate cannot make one call walk for ever.
constexpr int kCoordinateLimit = 1 << 16;

// With both ends inside the limit a delta is at most 131072, so plotLine's doubled error term
// stays well within an int.
bool inRange(SurfacePoint p) {
    return std::abs(p.x) <= kCoordinateLimit && std::abs(p.y) <= kCoordinateLimit;
}

// (a * w + b * (255 - w)) / 255 per channel, rounded.
uint32_t mixChannel(uint32_t a, uint32_t b, uint32_t w) {
    // w must be 0 to 255. Adding 128 rounds, and the shifts divide by 255: a 200, b 100, w 64 give
    // v = 32028, then (32028 + 125) >> 8 = 125.
    uint32_t v = a * w + b * (255 - w) + 128;
    return (v + (v >> 8)) >> 8;
}

uint32_t mix(uint32_t colour, uint32_t dst, uint32_t coverage) {
    // The old alpha is ignored, since the result is opaque. Each channel stays within 255, so none
    // spills into its neighbour.
    return kOpaque | mixChannel((colour >> 16) & 0xFF, (dst >> 16) & 0xFF, coverage) << 16 |
           mixChannel((colour >> 8) & 0xFF, (dst >> 8) & 0xFF, coverage) << 8 |
           mixChannel(colour & 0xFF, dst & 0xFF, coverage);
}

// Holds a shown surface's lock for one drawing call and records what it touched, all
// of it at once at the end: one union with the surface's damage, not one per box.
class SurfaceWrite {
public:
    explicit SurfaceWrite(Surface& s) : surface_(s) {
        // Owning the lock also serves as the flag that damage is to be recorded.
        if (surface_.tracksDamage()) lock_ = std::unique_lock<std::mutex>(surface_.mutex());
    }
    ~SurfaceWrite() {
        if (!lock_.owns_lock()) return;
        // Damage is added while the lock is held, but the notification goes out after the unlock,
        // so whatever it sets off does not run under this lock.
        if (!touched_.empty()) surface_.addDamage(PixmanRegion(touched_));
        lock_.unlock();
        if (!touched_.empty()) surface_.notifyDamage();
    }
    // Only shown surfaces keep damage; an image's draw records nothing.
    void touched(const SurfaceRect& r) {
        if (lock_.owns_lock()) touched_.push_back(r);
    }

private:
    Surface& surface_;
    std::unique_lock<std::mutex> lock_;
    std::vector<SurfaceRect> touched_;
};

}  // namespace

SurfaceContext::SurfaceContext() = default;

// surface_ is declared before area_, so the bounds come from the member just filled, not from the
// moved-out parameter.
SurfaceContext::SurfaceContext(std::shared_ptr<Surface> surface)
    : surface_(std::move(surface)), area_(surface_ ? surface_->bounds() : SurfaceRect{}) {}

SurfaceContext::SurfaceContext(std::shared_ptr<Surface> surface, const SurfaceRect& area)
    : surface_(std::move(surface)), area_(area) {}

std::shared_ptr<Surface> SurfaceContext::select(std::shared_ptr<Surface> surface) {
    std::shared_ptr<Surface> previous = std::move(surface_);
    surface_ = std::move(surface);
    // An offset area given at construction is not remembered: selecting the old surface back gives
    // its whole bounds.
    area_ = surface_ ? surface_->bounds() : SurfaceRect{};
    return previous;
}

int SurfaceContext::save() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool SurfaceContext::restore(int depth) {
    if (depth < 1 || depth > static_cast<int>(saved_.size())) return false;
    // The state must be moved out before the resize destroys its entry. After three saves,
    // restore(2) brings back the second state and leaves one entry.
    state_ = std::move(saved_[static_cast<size_t>(depth - 1)]);
    saved_.resize(static_cast<size_t>(depth - 1));
    return true;
}

void SurfaceContext::intersectClip(const SurfaceRect& r) {
    // No clip means the whole area, so that rectangle has to be made real before it can be cut.
    if (!state_.clip) state_.clip.emplace(SurfaceRect{0, 0, area_.width, area_.height});
    state_.clip->intersect(r);
}

void SurfaceContext::excludeClip(const SurfaceRect& r) {
    if (!state_.clip) state_.clip.emplace(SurfaceRect{0, 0, area_.width, area_.height});
    state_.clip->subtract(r);
}

void SurfaceContext::setClip(const PixmanRegion* region) {
    if (region)
        state_.clip.emplace(*region);
    else
        state_.clip.reset();
}

bool SurfaceContext::getClip(PixmanRegion& out) const {
    // out keeps its old value here, so the caller must look at the answer.
    if (!state_.clip) return false;
    out = *state_.clip;
    return true;
}

PixmanRegion SurfaceContext::drawable() const {
    // Starting from the area keeps a clip that reaches beyond it from widening what can be drawn.
    PixmanRegion visible(SurfaceRect{0, 0, area_.width, area_.height});
    if (state_.clip) visible.intersect(*state_.clip);
    return visible;
}

SurfaceRect SurfaceContext::clipBox() const {
    PixmanRegion visible = drawable();
    return visible.extents();
}

std::shared_ptr<FontFace> SurfaceContext::selectFont(std::shared_ptr<FontFace> font) {
    std::shared_ptr<FontFace> previous = std::move(state_.font);
    state_.font = std::move(font);
    return previous;
}

std::vector<SurfaceRect> SurfaceContext::visibleBoxes(const SurfaceRect& bounds) const {
    PixmanRegion visible = drawable();
    visible.intersect(bounds);
    // The area may hang over the surface's edges; never address past them.
    visible.translate(area_.x, area_.y);
    if (surface_) visible.intersect(surface_->bounds());
    return visible.rectangles();
}

// Box by box of the clip, without building a region: most draws of a frame are small
// and meet one or two boxes.
template <class Paint>
void SurfaceContext::paintBoxes(const SurfaceRect& bounds, Paint&& paint) {
    // Turned away before the SurfaceWrite exists, so an empty draw takes no lock.
    if (!surface_ || bounds.empty()) return;
    const SurfaceRect whole = surface_->bounds();
    // One lock spans all boxes of the call. paint must not draw through this context again, as
    // that would lock a shown surface's mutex twice.
    SurfaceWrite write(*surface_);
    forEachClipBox(bounds, [&](const SurfaceRect& inArea) {
        // The area may hang over the surface's edges; never address past them.
        SurfaceRect box = SurfaceRect{inArea.x + area_.x, inArea.y + area_.y, inArea.width, inArea.height}.intersect(whole);
        if (box.empty()) return;
        paint(box);
        write.touched(box);
    });
}

void SurfaceContext::fillRect(const SurfaceRect& r) {
    uint32_t colour = kOpaque | state_.backgroundColor;
    paintBoxes(r, [&](const SurfaceRect& box) {
        // pixman's fill writes several pixels a store; the loop is for what it refuses.
        if (pixman_fill(surface_->pixels(), surface_->width(), 32, box.x, box.y, box.width, box.height, colour)) return;
        for (int y = box.y; y < box.bottom(); ++y) std::fill_n(surface_->row(y) + box.x, box.width, colour);
    });
}

void SurfaceContext::drawText(int x, int y, const char* bytes, int length) {
    FontFace* face = state_.font.get();
    if (!surface_ || !face || length <= 0) return;
    // Read once, so that one string is not drawn half smooth and half hard.
    bool smooth = FontLibrary::instance().smoothingEnabled();
    uint32_t colour = state_.textColor;
    int pen = x;
    for (int i = 0; i < length; ++i) {
        // Where char is signed, a byte above 127 would otherwise become a negative index.
        const FontGlyph* g = face->glyph(static_cast<unsigned char>(bytes[i]));
        if (!g) continue;
        if (!g->empty()) {
            int left = pen + g->left;
            // y is the baseline and g->top counts upwards from it: y 20 and top 12 put the
            // bitmap's first row at 8.
            int top = y - g->top;
            // Each glyph is a paintBoxes call of its own, so the lock is released between glyphs.
            paintBoxes({left, top, g->width, g->height}, [&](const SurfaceRect& box) {
                for (int row = box.y; row < box.bottom(); ++row) {
                    // Undoes both offsets to find the glyph's row even when the clip cut its top:
                    // with area_.y 10 and top 8, surface row 20 reads glyph row 2.
                    const uint8_t* cover = &g->coverage[static_cast<size_t>(row - area_.y - top) * static_cast<size_t>(g->pitch)];
                    uint32_t* dst = surface_->row(row);
                    for (int col = box.x; col < box.right(); ++col) {
                        uint32_t c = cover[col - area_.x - left];
                        if (!smooth) c = c >= 128 ? 255 : 0;
                        if (c == 255)
                            dst[col] = kOpaque | colour;
                        else if (c != 0)
                            dst[col] = mix(colour, dst[col], c);
                    }
                }
            });
        }
        // Outside the test for an empty bitmap, so that a blank glyph still moves the pen.
        pen += g->advance;
    }
    // Drawn once over the summed advances, so the line has no gaps between glyphs.
    if (face->underline() && pen > x) {
        uint32_t line = kOpaque | colour;
        paintBoxes({x, y + face->underlinePosition(), pen - x, face->underlineThickness()}, [&](const SurfaceRect& box) {
            for (int row = box.y; row < box.bottom(); ++row) std::fill_n(surface_->row(row) + box.x, box.width, line);
        });
    }
}

void SurfaceContext::copyFrom(const Surface& src, int x, int y) {
    if (&src == surface_.get()) return;  // a surface never copies onto itself here
    paintBoxes({x, y, src.width(), src.height()}, [&](const SurfaceRect& box) {
        // The first source column still visible: copying to x = -5 in an area at 0 leaves a box at
        // 0 and sx = 5.
        int sx = box.x - area_.x - x;
        int sy = box.y - area_.y - y;
        for (int row = 0; row < box.height; ++row)
            std::memcpy(surface_->row(box.y + row) + box.x, src.row(sy + row) + sx,
                        static_cast<size_t>(box.width) * 4);
    });
}

void SurfaceContext::plotLine(SurfacePoint from, SurfacePoint to, std::vector<SurfacePoint>& out) const {
    // A line with a far end is dropped whole, not shortened.
    if (!inRange(from) || !inRange(to)) return;
    int dx = std::abs(to.x - from.x);
    // Kept negative so that one error term serves every slope. From (0,0) to (3,1), err starts at
    // 2 and the points are (0,0), (1,0) and (2,1).
    int dy = -std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1;
    int sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    SurfacePoint p = from;
    while (p.x != to.x || p.y != to.y) {
        out.push_back(p);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

void SurfaceContext::plotPixels(const std::vector<SurfacePoint>& pixels, uint32_t argb) {
    if (!surface_ || pixels.empty()) return;
    int minX = pixels[0].x, maxX = pixels[0].x, minY = pixels[0].y, maxY = pixels[0].y;
    for (const SurfacePoint& p : pixels) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<SurfaceRect> boxes = visibleBoxes({minX, minY, maxX - minX + 1, maxY - minY + 1});
    if (boxes.empty()) return;
    PixmanRegion visible;
    // Joined back into a region, now in surface coordinates, so each point needs just one contains
    // test.
    for (const SurfaceRect& b : boxes) visible.unite(b);
    SurfaceWrite write(*surface_);
    for (const SurfacePoint& p : pixels) {
        int dx = p.x + area_.x;
        int dy = p.y + area_.y;
        if (visible.contains(dx, dy)) surface_->row(dy)[dx] = argb;
    }
    // Damage is one box around the visible part of the points' bounds, which may be larger than
    // the pixels written.
    write.touched(visible.extents());
}

void SurfaceContext::drawPolyline(const std::vector<SurfacePoint>& points) {
    std::vector<SurfacePoint> pixels;
    // Each line leaves out its end, where the next begins, so a joint is not plotted twice in a
    // row.
    for (size_t i = 1; i < points.size(); ++i) plotLine(points[i - 1], points[i], pixels);
    plotPixels(pixels, kPen);
}

void SurfaceContext::fillPolygon(const std::vector<SurfacePoint>& points) {
    if (points.size() < 2) return;
    int minY = points[0].y, maxY = points[0].y;
    for (const SurfacePoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Only rows that can be seen are scanned.
    SurfaceRect box = clipBox();
    minY = std::max(minY, box.y);
    maxY = std::min(maxY, box.bottom() - 1);
    std::vector<SurfacePoint> pixels;
    std::vector<double> crossings;
    size_t n = points.size();
    for (int y = minY; y <= maxY; ++y) {
        // Vertices lie on whole numbers, so a row's centre never passes through one.
        double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            SurfacePoint a = points[i];
            SurfacePoint b = points[(i + 1) % n];
            // Skips edges that do not cross this row, horizontal ones among them, so the division
            // below never meets zero.
            if ((a.y <= cy) == (b.y <= cy)) continue;
            crossings.push_back(a.x + (cy - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Takes pixels whose centres lie from one crossing up to the next: 2.3 and 5.6 give
            // from 2 and to 6, so columns 2 to 5.
            int from = std::max(static_cast<int>(std::ceil(crossings[i] - 0.5)), box.x);
            int to = std::min(static_cast<int>(std::ceil(crossings[i + 1] - 0.5)), box.right());
            for (int x = from; x < to; ++x) pixels.push_back({x, y});
        }
    }
    plotPixels(pixels, kPen);
    std::vector<SurfacePoint> outline(points);
    // Repeating the first point closes the outline, including the pixel drawPolyline would leave
    // out at the end.
    outline.push_back(points[0]);
    drawPolyline(outline);
}

}  // namespace platform
