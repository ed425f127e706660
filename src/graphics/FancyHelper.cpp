#include "graphics/FancyHelper.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "graphics/Image.h"

namespace {

// The part of the source and destination one pass walks, after trimming.
struct Span {
    const uint32_t* src;
    uint32_t* dst;
    int rows;
    int run;
    int srcStride;
    int dstStride;
};

inline uint32_t a5(uint32_t p) { return p >> 27; }
inline uint32_t r5(uint32_t p) { return p >> 19 & 31; }
inline uint32_t g5(uint32_t p) { return p >> 11 & 31; }
inline uint32_t b5(uint32_t p) { return p >> 3 & 31; }

inline uint32_t scale5(uint32_t v, int factor) { return std::min<uint32_t>(31, (v * static_cast<uint32_t>(factor)) >> 7); }
inline uint32_t scale8(uint32_t v, int factor) { return std::min<uint32_t>(255, (v * static_cast<uint32_t>(factor)) >> 7); }

// Works out where the source lands inside the clip window; false when
// nothing of it does.
bool trim(const FancyHelper& h, uint32_t* dstPixels, int dstWidth, int dstHeight, long long x, long long y,
          const Rectangle* clip, const Rectangle* srcRect, Span& span) {
    long long left = 0, top = 0, right = dstWidth, bottom = dstHeight;
    if (clip) {
        left = std::max<long long>(clip->x, 0);
        top = std::max<long long>(clip->y, 0);
        right = std::min<long long>(static_cast<long long>(clip->x) + clip->width, dstWidth);
        bottom = std::min<long long>(static_cast<long long>(clip->y) + clip->height, dstHeight);
    }
    long long start = 0, sw = h.srcWidth, sh = h.srcHeight;
    if (srcRect) {
        // A source rectangle reaching outside the source is cut to it.
        long long sx = std::max(srcRect->x, 0), sy = std::max(srcRect->y, 0);
        start = sy * h.srcStride + sx;
        sw = std::min<long long>(srcRect->width - (sx - srcRect->x), h.srcWidth - sx);
        sh = std::min<long long>(srcRect->height - (sy - srcRect->y), h.srcHeight - sy);
    }
    if (y > bottom || x > right || x + sw < left || y + sh < top) return false;
    long long endX = std::min(right, x + sw);
    long long endY = std::min(bottom, y + sh);
    if (y < top) {
        start += (top - y) * h.srcStride;
        y = top;
    }
    if (x < left) {
        start += left - x;
        x = left;
    }
    if (endX <= x || endY <= y) return false;
    span.src = h.srcPixels + start;
    span.dst = dstPixels + y * dstWidth + x;
    span.rows = static_cast<int>(endY - y);
    span.run = static_cast<int>(endX - x);
    span.srcStride = h.srcStride;
    span.dstStride = dstWidth;
    return true;
}

void shadowPass(const Span& span, int opacity, const uint8_t* table) {
    const uint32_t* srcRow = span.src;
    uint32_t* dstRow = span.dst;
    for (int row = 0; row < span.rows; ++row, srcRow += span.srcStride, dstRow += span.dstStride) {
        for (int i = 0; i < span.run; ++i) {
            int a = static_cast<int>(a5(srcRow[i]) * static_cast<uint32_t>(opacity)) >> 8;
            if (a <= 0) continue;
            const uint8_t* t = table + (std::min(a, 31) << 10);
            uint32_t d = dstRow[i];
            // Blending towards a source of 0 reads column 0 of each row.
            dstRow[i] = 0xFF000000u | static_cast<uint32_t>(t[r5(d) << 5]) << 16 |
                        static_cast<uint32_t>(t[g5(d) << 5]) << 8 | t[b5(d) << 5];
        }
    }
}

struct Factors {
    int opacity;
    int red;
    int green;
    int blue;
};

// One of the four loops; the choices are made once per call, not per pixel.
template <bool Tinted, bool Faded, bool DstAlpha>
void mainPass(const Span& span, const Factors& f, const uint8_t* table) {
    const int opacity = f.opacity;
    const int fr = f.red, fg = f.green, fb = f.blue;
    const uint32_t* srcRow = span.src;
    uint32_t* dstRow = span.dst;
    for (int row = 0; row < span.rows; ++row, srcRow += span.srcStride, dstRow += span.dstStride) {
        const uint32_t* s = srcRow;
        uint32_t* d = dstRow;
        for (int i = 0; i < span.run; ++i) {
            uint32_t sp = s[i];
            int a;
            if constexpr (Faded)
                a = static_cast<int>(a5(sp) * static_cast<uint32_t>(opacity)) >> 7;
            else
                a = static_cast<int>(a5(sp));
            if (a <= 0) continue;
            if (a >= 31) {
                if constexpr (Tinted)
                    d[i] = 0xFF000000u | scale5(r5(sp), fr) << 19 | scale5(g5(sp), fg) << 11 | scale5(b5(sp), fb) << 3;
                else
                    d[i] = sp;
                continue;
            }
            uint32_t dp = d[i];
            if constexpr (DstAlpha) {
                if ((dp >> 24) == 0) {
                    d[i] = sp;
                    continue;
                }
            }
            const uint8_t* t = table + (a << 10);
            uint32_t r8 = t[r5(dp) << 5 | r5(sp)];
            uint32_t g8 = t[g5(dp) << 5 | g5(sp)];
            uint32_t b8 = t[b5(dp) << 5 | b5(sp)];
            if constexpr (Tinted) {
                r8 = scale8(r8, fr);
                g8 = scale8(g8, fg);
                b8 = scale8(b8, fb);
            }
            d[i] = 0xFF000000u | r8 << 16 | g8 << 8 | b8;
        }
    }
}

template <bool Tinted, bool Faded>
void mainPass(const Span& span, const Factors& f, const uint8_t* table, bool dstHasAlpha) {
    if (dstHasAlpha)
        mainPass<Tinted, Faded, true>(span, f, table);
    else
        mainPass<Tinted, Faded, false>(span, f, table);
}

// Past these every factor gives the same pixels; below 0 one would carry
// bits into the neighbouring channel, and far above it a product would wrap.
constexpr int kMaxFactor = 8192;
int sane(int factor) { return std::clamp(factor, 0, kMaxFactor); }

}  // namespace

const uint8_t* FancyHelper::blendTable() {
    static uint8_t table[32 * 32 * 32];
    static std::once_flag built;
    std::call_once(built, [] {
        for (int a = 0; a < 32; ++a)
            for (int d = 0; d < 32; ++d)
                for (int s = 0; s < 32; ++s) table[a << 10 | d << 5 | s] = static_cast<uint8_t>(8 * (d * (31 - a) + s * a) / 31);
    });
    return table;
}

FancyHelper::FancyHelper() {
    blendTable();
}

void FancyHelper::reset() {
    red = green = blue = opacity = 128;
    shadow = false;
    shadowDx = shadowDy = 0;
}

void FancyHelper::copyFrom(const FancyHelper* other) {
    if (!other) return;
    red = other->red;
    green = other->green;
    blue = other->blue;
    opacity = other->opacity;
    shadow = other->shadow;
    shadowDx = other->shadowDx;
    shadowDy = other->shadowDy;
}

void FancyHelper::setFactors(int o, int r, int g, int b) {
    opacity = o;
    red = r;
    green = g;
    blue = b;
}

bool FancyHelper::setSource(const Image* image) {
    if (!image || !image->getPixels()) return false;
    srcWidth = image->getWidth();
    srcHeight = image->getHeight();
    srcStride = image->getStride() / 4;
    srcPixels = image->getPixels();
    return true;
}

void FancyHelper::blit(uint32_t* dstPixels, int dstWidth, int dstHeight, int x, int y, const Rectangle* clip,
                       const Rectangle* srcRect, bool dstHasAlpha) const {
    if (opacity <= 0 || !dstPixels || !srcPixels) return;
    const uint8_t* table = blendTable();
    const Factors clamped{sane(opacity), sane(red), sane(green), sane(blue)};
    Span span;
    if (shadow && trim(*this, dstPixels, dstWidth, dstHeight, static_cast<long long>(x) + shadowDx,
                       static_cast<long long>(y) + shadowDy, clip, srcRect, span))
        shadowPass(span, clamped.opacity, table);
    if (!trim(*this, dstPixels, dstWidth, dstHeight, x, y, clip, srcRect, span)) return;

    bool tinted = red != 128 || green != 128 || blue != 128;
    bool faded = opacity != 128;
    if (tinted) {
        if (faded)
            mainPass<true, true>(span, clamped, table, dstHasAlpha);
        else
            mainPass<true, false>(span, clamped, table, dstHasAlpha);
    } else if (faded) {
        mainPass<false, true>(span, clamped, table, dstHasAlpha);
    } else {
        mainPass<false, false>(span, clamped, table, dstHasAlpha);
    }
}

bool FancyHelper::instanceOf(const char* className) const {
    return isClassName(className, "FancyHelper") || Object::instanceOf(className);
}
