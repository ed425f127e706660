/*
 * Allocates blocks of pixels within fixed size limits and gathers which parts of them were drawn
 * on. With tracking on, addDamage() unites what a writer touched into one region, notifyDamage()
 * calls the listener, and takeDamage() hands the region over and starts an empty one. The region
 * is guarded by the surface's mutex.
 */
#include "platform/Surface.h"

#include <cstdlib>

namespace platform {

bool Surface::sizeAllowed(int width, int height) {
    // Both limits count: 16384 x 1024 is exactly kMaxPixels and passes, 16384 x 1025 does not.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<long long>(width) * height <= kMaxPixels;
}

std::string Surface::sizeRefusal(long long width, long long height) {
    // The sides are bounded before they are multiplied, so huge declared sizes cannot overflow the
    // product.
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels)
        return std::string();
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) return "it declares a size of " + size;
    return "it is " + size + "; a picture may be at most " + std::to_string(kMaxSide) + " on a side and hold at most " +
           std::to_string(kMaxPixels) + " pixels";
}

std::shared_ptr<Surface> Surface::create(int width, int height) {
    if (!sizeAllowed(width, height)) return nullptr;
    // calloc gives the zeroed pixels and pairs with the free() in the destructor.
    void* memory = std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4);
    if (!memory) return nullptr;
    return std::shared_ptr<Surface>(new Surface(width, height, static_cast<uint32_t*>(memory)));
}

Surface::Surface(int width, int height, uint32_t* pixels) : width_(width), height_(height), pixels_(pixels) {}

Surface::~Surface() {
    std::free(pixels_);
}

void Surface::setTrackDamage(bool on) {
    std::lock_guard<std::mutex> hold(mutex_);
    trackDamage_ = on;
    damage_.clear();
}

void Surface::addDamage(const SurfaceRect& r) {
    if (trackDamage_) damage_.unite(r);
}

void Surface::addDamage(const PixmanRegion& region) {
    if (trackDamage_) damage_.unite(region);
}

void Surface::notifyDamage() const {
    if (trackDamage_ && damageListener_) damageListener_();
}

bool Surface::takeDamage(PixmanRegion& out) {
    // Copy and clear share one lock, so damage added by another thread is kept for the next call.
    // The caller must not hold mutex() already: it is not recursive.
    std::lock_guard<std::mutex> hold(mutex_);
    out = damage_;
    damage_.clear();
    return !out.isEmpty();
}

}  // namespace platform
