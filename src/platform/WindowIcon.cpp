/*
 * Paints a lit green ball into a new square surface, pixel by pixel, from each centre's distance
 * to the middle.
 */
#include "platform/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::shared_ptr<Surface> WindowIcon::make(int size)
{
    auto icon = Surface::create(size, size);
    if (!icon)
        return nullptr;
    // Half a pixel short, to leave room for the rim's fade: at size 32, alpha is full up to
    // distance 15 and zero at 16.
    double r = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d > r + 0.5)
                continue;
            // Lit from the upper left; the rim fades out for a smooth edge.
            double lx = dx + r * 0.35, ly = dy + r * 0.35;
            double light = std::max(0.0, 1.0 - std::sqrt(lx * lx + ly * ly) / (1.6 * r));
            // Squaring narrows the highlight: light 0.5 lifts a base of 40 to 93.
            auto channel = [light](double base) { return int(std::min(255.0, base + (255.0 - base) * light * light)); };
            int alpha = int(255 * std::clamp(r + 0.5 - d, 0.0, 1.0));
            icon->row(y)[x] = std::uint32_t(alpha) << 24 | std::uint32_t(channel(40)) << 16 |
                              std::uint32_t(channel(150)) << 8 | std::uint32_t(channel(60));
        }
    }
    return icon;
}

} // namespace platform
