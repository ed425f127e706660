#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/PixmanRegion.h"
#include "platform/SurfaceRect.h"

namespace platform {

// A block of 32-bit pixels 0xAARRGGBB (bytes B, G, R, A in memory), rows top
// to bottom, stride width * 4. It stands in for a device-independent bitmap:
// an image's pixels, or a window's client buffer that the window presents.
//
// A surface that is shown by another thread (a window's client buffer) turns
// on damage tracking: every write through a SurfaceContext then holds mutex()
// and adds the rectangle it touched, and the presenter takes the damage and
// copies those pixels while holding mutex() itself.
class Surface {
public:
    // Largest picture any decoder or caller may ask for; a header claiming
    // more is refused before anything is allocated.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 1LL << 24;

    static bool sizeAllowed(int width, int height);
    // Why a picture of that size is refused ("it is 6000 x 6000 pixels; ..."), or
    // empty when it is allowed.
    static std::string sizeRefusal(long long width, long long height);

    // A new surface with every byte 0 (transparent black), or null when the
    // size is not allowed or memory is short.
    static std::shared_ptr<Surface> create(int width, int height);

    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int strideBytes() const { return width_ * 4; }
    uint32_t* pixels() { return pixels_; }
    const uint32_t* pixels() const { return pixels_; }
    uint32_t* row(int y) { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint32_t* row(int y) const { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    SurfaceRect bounds() const { return {0, 0, width_, height_}; }

    std::mutex& mutex() { return mutex_; }

    void setTrackDamage(bool on);
    bool tracksDamage() const { return trackDamage_; }
    // Called with mutex() held.
    void addDamage(const SurfaceRect& r);
    void addDamage(const PixmanRegion& region);
    // Called, without mutex() held, after a drawing call has added damage;
    // the window system uses it to wake the thread that presents.
    void setDamageListener(void (*listener)()) { damageListener_ = listener; }
    void notifyDamage() const;
    // Moves the damage gathered so far into out (replacing its contents) and
    // answers whether there was any. Takes mutex() itself.
    bool takeDamage(PixmanRegion& out);

private:
    Surface(int width, int height, uint32_t* pixels);

    int width_;
    int height_;
    uint32_t* pixels_;
    std::mutex mutex_;
    std::atomic<bool> trackDamage_{false};
    void (*damageListener_)() = nullptr;
    PixmanRegion damage_;
};

}  // namespace platform
