/*
 * Does set arithmetic on pixel areas by handing it to pixman's 32-bit regions. Rectangles come in
 * as position and size, become boxes with exclusive right and bottom corners, and are turned back
 * by subtraction on the way out. Each object owns one heap-allocated region, which the
 * constructors initialise and the deleter finishes; the changing operations write their result
 * back into it. The const_casts serve pixman signatures that take non-const pointers even for
 * reading.
 */
#include "platform/PixmanRegion.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <new>

namespace platform {

namespace {

// Gives a valid empty region, for use where pixman will look at the old contents before replacing
// them.
pixman_region32* newRegion() {
    auto* r = new pixman_region32_t;
    pixman_region32_init(r);
    return r;
}

// pixman keeps 32-bit box corners; a huge width must not wrap the right edge.
pixman_box32_t toBox(const SurfaceRect& r) {
    // The sum is made in 64 bits and then cut: x = 2147483000 with width 1000 gives 2147484000,
    // which becomes 2147483647, a box 647 wide. A negative size counts as 0, so the corners
    // coincide and callers see an empty box.
    long long x2 = static_cast<long long>(r.x) + std::max(r.width, 0);
    long long y2 = static_cast<long long>(r.y) + std::max(r.height, 0);
    return {r.x, r.y, static_cast<int32_t>(std::min<long long>(x2, INT_MAX)),
            static_cast<int32_t>(std::min<long long>(y2, INT_MAX))};
}

// Expects uninitialised memory and leaves a valid region in either case, which the caller must
// finish with pixman_region32_fini. The subtraction fits an int because it never exceeds the
// rectangle's own width or height.
void initRect(pixman_region32_t* out, const SurfaceRect& r) {
    pixman_box32_t b = toBox(r);
    if (b.x2 > b.x1 && b.y2 > b.y1)
        pixman_region32_init_rect(out, b.x1, b.y1, static_cast<unsigned>(b.x2 - b.x1),
                                  static_cast<unsigned>(b.y2 - b.y1));
    else
        pixman_region32_init(out);
}

}  // namespace

void PixmanRegion::Deleter::operator()(pixman_region32* r) const {
    // Frees the box storage pixman may have allocated; the struct itself came from new and goes
    // separately.
    pixman_region32_fini(r);
    delete r;
}

PixmanRegion::PixmanRegion() : region_(newRegion()) {}

// The new struct holds no valid region until initRect() has run on it.
PixmanRegion::PixmanRegion(const SurfaceRect& r) : region_(new pixman_region32_t) {
    initRect(region_.get(), r);
}

// Boxes without area are dropped first. (0, 0, 10, 10) and (5, 0, 10, 10) end up as the single box
// (0, 0, 15, 10). With no boxes left, or when pixman cannot build the region, the result is empty.
PixmanRegion::PixmanRegion(const std::vector<SurfaceRect>& rectangles) : region_(new pixman_region32_t) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rectangles.size());
    for (const SurfaceRect& r : rectangles) {
        pixman_box32_t b = toBox(r);
        if (b.x2 > b.x1 && b.y2 > b.y1) boxes.push_back(b);
    }
    // pixman sorts the boxes and merges any that overlap.
    if (boxes.empty() || !pixman_region32_init_rects(region_.get(), boxes.data(), static_cast<int>(boxes.size())))
        pixman_region32_init(region_.get());
}

// The target starts as a valid empty region because pixman's copy inspects the storage it is about
// to replace.
PixmanRegion::PixmanRegion(const PixmanRegion& other) : region_(newRegion()) {
    pixman_region32_copy(region_.get(), const_cast<pixman_region32*>(other.native()));
}

PixmanRegion& PixmanRegion::operator=(const PixmanRegion& other) {
    if (this != &other)
        pixman_region32_copy(region_.get(), const_cast<pixman_region32*>(other.native()));
    return *this;
}

PixmanRegion::~PixmanRegion() = default;

bool PixmanRegion::isEmpty() const {
    return !pixman_region32_not_empty(const_cast<pixman_region32*>(native()));
}

SurfaceRect PixmanRegion::extents() const {
    // An emptied region may keep an old corner in pixman's extents, so the empty case is answered
    // separately.
    if (isEmpty()) return {};
    const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32*>(native()));
    return {b->x1, b->y1, b->x2 - b->x1, b->y2 - b->y1};
}

int PixmanRegion::rectangleCount() const {
    return pixman_region32_n_rects(const_cast<pixman_region32*>(native()));
}

// Relies on pixman's order: boxes are sorted by top edge, and those in one band share top and
// bottom. For r covering rows 20 to 29 and bands 0-10, 15-25 and 30-40 (ends exclusive), the first
// is skipped, the second yields rows 20 to 24, and the third ends the walk.
void PixmanRegion::walkPartsOf(const SurfaceRect& r, void (*call)(void*, const SurfaceRect&), void* f) const {
    if (r.empty()) return;
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32*>(native()), &n);
    for (int i = 0; i < n; ++i) {
        const pixman_box32_t& b = boxes[i];
        if (b.y2 <= r.y) continue;
        if (b.y1 >= r.bottom()) return;
        SurfaceRect part = SurfaceRect{b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1}.intersect(r);
        // The boxes point into the region's own storage, so the callback must not change this
        // region.
        if (!part.empty()) call(f, part);
    }
}

std::vector<SurfaceRect> PixmanRegion::rectangles() const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32*>(native()), &n);
    std::vector<SurfaceRect> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
    return out;
}

void PixmanRegion::clear() {
    pixman_region32_clear(region_.get());
}

void PixmanRegion::unite(const PixmanRegion& other) {
    pixman_region32_union(region_.get(), region_.get(), const_cast<pixman_region32*>(other.native()));
}

void PixmanRegion::unite(const SurfaceRect& r) {
    pixman_box32_t b = toBox(r);
    if (b.x2 <= b.x1 || b.y2 <= b.y1) return;
    pixman_region32_union_rect(region_.get(), region_.get(), b.x1, b.y1,
                               static_cast<unsigned>(b.x2 - b.x1), static_cast<unsigned>(b.y2 - b.y1));
}

void PixmanRegion::intersect(const PixmanRegion& other) {
    pixman_region32_intersect(region_.get(), region_.get(), const_cast<pixman_region32*>(other.native()));
}

// A rectangle without area becomes an empty region here, so intersecting with it empties this one,
// whereas subtract() with it removes nothing.
void PixmanRegion::intersect(const SurfaceRect& r) {
    pixman_region32_t rect;
    initRect(&rect, r);
    pixman_region32_intersect(region_.get(), region_.get(), &rect);
    pixman_region32_fini(&rect);
}

void PixmanRegion::subtract(const SurfaceRect& r) {
    pixman_region32_t rect;
    initRect(&rect, r);
    pixman_region32_subtract(region_.get(), region_.get(), &rect);
    pixman_region32_fini(&rect);
}

void PixmanRegion::translate(int dx, int dy) {
    pixman_region32_translate(region_.get(), dx, dy);
}

bool PixmanRegion::intersects(const SurfaceRect& r) const {
    pixman_box32_t b = toBox(r);
    if (b.x2 <= b.x1 || b.y2 <= b.y1) return false;
    // pixman answers out, in or part; both of the last two mean that some pixel is shared.
    return pixman_region32_contains_rectangle(const_cast<pixman_region32*>(native()), &b) != PIXMAN_REGION_OUT;
}

bool PixmanRegion::contains(int x, int y) const {
    return pixman_region32_contains_point(const_cast<pixman_region32*>(native()), x, y, nullptr);
}

bool PixmanRegion::equals(const PixmanRegion& other) const {
    return pixman_region32_equal(const_cast<pixman_region32*>(native()),
                                 const_cast<pixman_region32*>(other.native()));
}

}  // namespace platform
