/*
 * Draws a 32-bit source image onto a 32-bit destination with opacity, colour tint and an optional
 * shadow, mixing at five bits per channel. blit clamps the factors, lets trim cut both sides down
 * to a Span, runs shadowPass if asked, then picks a mainPass from tint, fade and destination
 * alpha. mainPass walks the rows with blend8, blend4 and blendPixel, which must agree to the bit,
 * so a change to one belongs in all three. blit draws nothing until a source is set. The blend
 * table is shared by all helpers.
 */
#include "graphics/FancyHelper.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "graphics/Image.h"

namespace {

// The part of the source and destination one pass walks, after trimming.
struct Span {
    // Both pointers already stand on the first visible pixel. rows and run are at least 1 once
    // trim has returned true, and both strides count pixels, not bytes.
    const uint32_t* src;
    uint32_t* dst;
    int rows;
    int run;
    int srcStride;
    int dstStride;
};

// These keep the top five bits of each 8-bit channel, the precision the blend table is indexed
// with: 0xFF becomes 31 and 0x80 becomes 16.
inline uint32_t a5(uint32_t p) { return p >> 27; }
inline uint32_t r5(uint32_t p) { return p >> 19 & 31; }
inline uint32_t g5(uint32_t p) { return p >> 11 & 31; }
inline uint32_t b5(uint32_t p) { return p >> 3 & 31; }

// 128 leaves v as it is. With v = 20 a factor of 192 gives 3840 >> 7 = 30, and 256 gives 40, which
// is capped at 31. The factor must not be negative, since the cast would turn it into a huge
// number.
inline uint32_t scale5(uint32_t v, int factor) { return std::min<uint32_t>(31, (v * static_cast<uint32_t>(factor)) >> 7); }
inline uint32_t scale8(uint32_t v, int factor) { return std::min<uint32_t>(255, (v * static_cast<uint32_t>(factor)) >> 7); }

// Works out where the source lands inside the clip window; false when
// nothing of it does.
bool trim(const FancyHelper& h, uint32_t* dstPixels, int dstWidth, int dstHeight, long long x, long long y,
          const Rectangle* clip, const Rectangle* srcRect, Span& span) {
    // The window is worked out in 64 bits, so that clip->x + clip->width or a position plus its
    // shadow offset cannot overflow an int.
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
        // sx and sy may have moved right or down, so the part cut off is taken from the size as
        // well: srcRect x = -3 with width 10 leaves 7 columns. A rectangle wholly outside gives a
        // size of zero or less, which the empty test further down rejects.
        sw = std::min<long long>(srcRect->width - (sx - srcRect->x), h.srcWidth - sx);
        sh = std::min<long long>(srcRect->height - (sy - srcRect->y), h.srcHeight - sy);
    }
    // Strict comparisons let a source that only touches the window through; the later endX and
    // endY test turns those away.
    if (y > bottom || x > right || x + sw < left || y + sh < top) return false;
    // The ends must be taken before x and y are moved to the window, or the run would reach past
    // the source. With left = 10, x = 4 and sw = 20, endX is 24, start grows by 6 and the run is
    // 14.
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

// Darkens the destination in the shape of the source, using its alpha but none of its colours.
// Touched pixels are written fully opaque.
void shadowPass(const Span& span, int opacity, const uint8_t* table) {
    const uint32_t* srcRow = span.src;
    uint32_t* dstRow = span.dst;
    for (int row = 0; row < span.rows; ++row, srcRow += span.srcStride, dstRow += span.dstStride) {
        for (int i = 0; i < span.run; ++i) {
            // The shift is 8 where the main pass uses 7, so a shadow has half the sprite's
            // strength: a solid pixel at opacity 128 gives 31 * 128 >> 8 = 15. A red of 31 under
            // it then becomes 8 * 31 * 16 / 31 = 128.
            int a = static_cast<int>(a5(srcRow[i]) * static_cast<uint32_t>(opacity)) >> 8;
            if (a <= 0) continue;
            // Each alpha level owns 1024 table entries. High opacities push a past 31, so it is
            // capped to stay inside the table.
            const uint8_t* t = table + (std::min(a, 31) << 10);
            uint32_t d = dstRow[i];
            // Blending towards a source of 0 reads column 0 of each row.
            dstRow[i] = 0xFF000000u | static_cast<uint32_t>(t[r5(d) << 5]) << 16 |
                        static_cast<uint32_t>(t[g5(d) << 5]) << 8 | t[b5(d) << 5];
        }
    }
}

// The clamped copies of the helper's factors, out of 128. The pixel code casts them to unsigned,
// so they must have passed through sane first.
struct Factors {
    int opacity;
    int red;
    int green;
    int blue;
};

// The reference for one pixel; the vector versions reproduce it. The tests run in a fixed order:
// clear, solid, empty destination, then the table blend. Alpha here is the five-bit value after
// fading.
template <bool Tinted, bool Faded, bool DstAlpha>
inline void blendPixel(uint32_t sp, uint32_t& d, const Factors& f, const uint8_t* table) {
    int a;
    if constexpr (Faded)
        a = static_cast<int>(a5(sp) * static_cast<uint32_t>(f.opacity)) >> 7;
    else
        a = static_cast<int>(a5(sp));
    if (a <= 0) return;
    if (a >= 31) {
        // A solid tinted pixel is rebuilt from five-bit channels, so its low three bits are zero:
        // red 255 at factor 64 gives 31 * 64 >> 7 = 15, stored as 120. Untinted, the source word
        // is copied with all its bits.
        if constexpr (Tinted)
            d = 0xFF000000u | scale5(r5(sp), f.red) << 19 | scale5(g5(sp), f.green) << 11 | scale5(b5(sp), f.blue) << 3;
        else
            d = sp;
        return;
    }
    uint32_t dp = d;
    if constexpr (DstAlpha) {
        // With nothing underneath to mix with, the source word is copied with its own alpha,
        // neither faded nor tinted.
        if ((dp >> 24) == 0) {
            d = sp;
            return;
        }
    }
    // Table values are already back in the 8-bit range, 248 at most: a = 16 over d = 0 with s = 31
    // gives 8 * 496 / 31 = 128.
    const uint8_t* t = table + (a << 10);
    uint32_t r8 = t[r5(dp) << 5 | r5(sp)];
    uint32_t g8 = t[g5(dp) << 5 | g5(sp)];
    uint32_t b8 = t[b5(dp) << 5 | b5(sp)];
    // The tint scales the mixed colour, so the background showing through a half-transparent pixel
    // is tinted along with the source.
    if constexpr (Tinted) {
        r8 = scale8(r8, f.red);
        g8 = scale8(g8, f.green);
        b8 = scale8(b8, f.blue);
    }
    d = 0xFF000000u | r8 << 16 | g8 << 8 | b8;
}

#if defined(__SSE2__)
// Four pixels at once in 16-bit lanes. Each lane computes what blendPixel
// does, and floor(x / 31) for x <= 8 * 31 * 31 is exactly (x * 8457) >> 18,
// so the results are the blend table's to the bit (a test checks them all).
// The table itself cannot be read four lanes at a time without gathers.
struct Lanes {
    // The zero upper half of each lane makes madd yield plainly a * opacity in 32 bits, without a
    // second term.
    __m128i opacity;  // 32-bit lanes (opacity, 0) for madd
    __m128i factors;  // 16-bit lanes blue, green, red, 0 for each pixel
};

// Lane order follows the bytes of a little-endian pixel: blue, green, red, alpha. The factor 0
// blanks the alpha lane, which the callers set to 255 afterwards.
Lanes lanesOf(const Factors& f) {
    return {_mm_set1_epi32(f.opacity),
            _mm_setr_epi16(static_cast<int16_t>(f.blue), static_cast<int16_t>(f.green), static_cast<int16_t>(f.red), 0,
                           static_cast<int16_t>(f.blue), static_cast<int16_t>(f.green), static_cast<int16_t>(f.red), 0)};
}

// min(limit, (v * factor) >> 7) in 16-bit lanes; the product may need 24 bits.
inline __m128i scaleLanes(__m128i v, __m128i factors, int16_t limit) {
    // For v = 248 and factor 384 the product is 95232: high is 1 and low is 232, joined 744, so
    // the limit wins. Factors up to 8192 keep high at 31 or less, so the signed compare and
    // minimum below see only positive numbers.
    __m128i low = _mm_srli_epi16(_mm_mullo_epi16(v, factors), 7);
    __m128i high = _mm_mulhi_epu16(v, factors);
    __m128i big = _mm_cmpgt_epi16(high, _mm_setzero_si128());
    __m128i lim = _mm_set1_epi16(limit);
    // low holds bits 7..15 of the product only: with high set it is too large anyway.
    return _mm_or_si128(_mm_min_epi16(_mm_or_si128(low, _mm_slli_epi16(high, 9)), lim), _mm_and_si128(big, lim));
}

// Selects bit by bit, so each mask lane must be all ones or all zeros, as the compare instructions
// leave it.
inline __m128i pick(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Sprites are mostly runs of clear surround and solid inside: four clear
// pixels are skipped and four solid ones (untinted) copied before any
// blending is done.
template <bool Tinted, bool Faded, bool DstAlpha>
inline void blend4(const uint32_t* src, uint32_t* dst, const Factors&, const Lanes& lanes, const uint8_t*) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i a = _mm_srli_epi32(s, 27);
    // Same fade as blendPixel: alpha 31 at opacity 64 gives 1984 >> 7 = 15. Opacities above 128
    // can exceed 31 here, which still counts as solid.
    if constexpr (Faded) a = _mm_srli_epi32(_mm_madd_epi16(a, lanes.opacity), 7);
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    // All 16 mask bytes set means that none of the four pixels shows, so the destination is
    // neither read nor written.
    if (_mm_movemask_epi8(clear) == 0xFFFF) return;
    const __m128i solid = _mm_cmpgt_epi32(a, _mm_set1_epi32(30));
    if constexpr (!Tinted) {
        if (_mm_movemask_epi8(solid) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
            return;
        }
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Solid lanes are replaced by the copy at the end, but capping their alpha keeps the products
    // in mix within 16 bits.
    if constexpr (Faded) a = pick(solid, _mm_set1_epi32(31), a);

    const __m128i fives = _mm_set1_epi8(0x1F);
    // The 32-bit shift drags three bits of the neighbouring byte into the top of each byte; the
    // mask removes them and leaves a clean five-bit value per channel.
    const __m128i s5 = _mm_and_si128(_mm_srli_epi32(s, 3), fives), d5 = _mm_and_si128(_mm_srli_epi32(d, 3), fives);
    // The alpha of each pixel in all four of its channel lanes.
    __m128i aLow, aHigh;
    if constexpr (Faded) {
        // Each alpha is doubled twice: a0 a1 a2 a3 becomes a0 a0 a1 a1 and so on, then aLow holds
        // four of a0 and four of a1, aHigh the same for a2 and a3.
        __m128i a16 = _mm_packs_epi32(a, a);
        a16 = _mm_unpacklo_epi16(a16, a16);
        aLow = _mm_unpacklo_epi32(a16, a16);
        aHigh = _mm_unpackhi_epi32(a16, a16);
    }
    // s - d may be negative, but wrapping 16-bit arithmetic still sums correctly, because the
    // final x lies in 0..961. For d = 31, s = 0, a = 15 it is 961 - 465 = 496, and 496 * 16914 >>
    // 16 = 128, as in the table.
    auto mix = [&](__m128i sv, __m128i dv, __m128i av) {
        // d * (31 - a) + s * a, as 31 d + a (s - d): one multiply, not two.
        __m128i x = _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(dv, 5), dv), _mm_mullo_epi16(_mm_sub_epi16(sv, dv), av));
        // floor(8x / 31) = (8x * 8457) >> 18 = (x * 16914) >> 16.
        __m128i q = _mm_mulhi_epu16(x, _mm_set1_epi16(16914));
        if constexpr (Tinted) q = scaleLanes(q, lanes.factors, 255);
        return q;
    };
    // Widening with zero gives 16-bit lanes, two pixels in each half, in the order blue, green,
    // red, alpha.
    const __m128i sLow = _mm_unpacklo_epi8(s5, zero), sHigh = _mm_unpackhi_epi8(s5, zero);
    if constexpr (!Faded) {
        // Unfaded, a is the source's own five-bit alpha, lane 3 of each pixel.
        aLow = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLow, 0xFF), 0xFF);
        aHigh = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHigh, 0xFF), 0xFF);
    }
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Packing restores the four pixels in order. The alpha lanes hold a meaningless mix, so they
    // are overwritten with 255.
    __m128i result = _mm_or_si128(_mm_packus_epi16(mix(sLow, _mm_unpacklo_epi8(d5, zero), aLow),
                                                   mix(sHigh, _mm_unpackhi_epi8(d5, zero), aHigh)),
                                  alphaByte);
    // This has to come before the final pick, so that clear and solid pixels still take precedence
    // over the empty-destination rule, as in blendPixel.
    if constexpr (DstAlpha) result = pick(_mm_cmpeq_epi32(_mm_srli_epi32(d, 24), zero), s, result);
    __m128i top = s;
    if constexpr (Tinted) {
        // Solid tinted pixels are scaled at five bits and shifted up by 3, matching scale5 in
        // blendPixel rather than the 8-bit scaling used in mix.
        __m128i low = _mm_slli_epi16(scaleLanes(sLow, lanes.factors, 31), 3);
        __m128i high = _mm_slli_epi16(scaleLanes(sHigh, lanes.factors, 31), 3);
        top = _mm_or_si128(_mm_packus_epi16(low, high), alphaByte);
    }
    // Clear wins over solid and solid over the mix. The store writes all four pixels, so clear
    // ones get their old value d back.
    result = pick(clear, d, pick(solid, top, result));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), result);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Defined only where the compiler understands per-function targets and __builtin_cpu_supports. The
// AVX2 code further down is compiled under this same switch.
#define SPRONGLE_BLIT_AVX2 1
// blend4 on eight pixels at once, for processors that have AVX2 (checked when
// the program runs). Every step works inside each 128-bit half, where the
// unpacks and packs pair up exactly as in blend4, so each pixel gets the same
// bits as there.
struct WideLanes {
    __m256i opacity;
    __m256i factors;
};

// Repeats the 128-bit factors in both halves, so each half computes just what blend4 would.
__attribute__((target("avx2"))) inline WideLanes wideLanesOf(const Lanes& l) {
    return {_mm256_broadcastsi128_si256(l.opacity), _mm256_broadcastsi128_si256(l.factors)};
}

// scaleLanes on sixteen lanes, with the same bound on the factors. Any change there must be
// repeated here.
__attribute__((target("avx2"))) inline __m256i scaleLanes8(__m256i v, __m256i factors, int16_t limit) {
    __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(v, factors), 7);
    __m256i high = _mm256_mulhi_epu16(v, factors);
    __m256i big = _mm256_cmpgt_epi16(high, _mm256_setzero_si256());
    __m256i lim = _mm256_set1_epi16(limit);
    return _mm256_or_si256(_mm256_min_epi16(_mm256_or_si256(low, _mm256_slli_epi16(high, 9)), lim),
                           _mm256_and_si256(big, lim));
}

__attribute__((target("avx2"))) inline __m256i pick8(__m256i mask, __m256i yes, __m256i no) {
    return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
}

// The blend of mix in blend4, sixteen channels at once.
template <bool Tinted>
__attribute__((target("avx2"))) inline __m256i mix8(__m256i sv, __m256i dv, __m256i av, __m256i factors) {
    __m256i x = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(dv, 5), dv),
                                 _mm256_mullo_epi16(_mm256_sub_epi16(sv, dv), av));
    __m256i q = _mm256_mulhi_epu16(x, _mm256_set1_epi16(16914));
    if constexpr (Tinted) q = scaleLanes8(q, factors, 255);
    return q;
}

// Takes neither the table nor Factors, since all the arithmetic is done in lanes. The source and
// destination need eight readable pixels but no alignment.
template <bool Tinted, bool Faded, bool DstAlpha>
__attribute__((target("avx2"))) inline void blend8(const uint32_t* src, uint32_t* dst, const WideLanes& lanes) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i a = _mm256_srli_epi32(s, 27);
    if constexpr (Faded) a = _mm256_srli_epi32(_mm256_madd_epi16(a, lanes.opacity), 7);
    const __m256i clear = _mm256_cmpeq_epi32(a, zero);
    // The mask has 32 bits here and comes back as a signed int, so it is compared as unsigned.
    if (static_cast<uint32_t>(_mm256_movemask_epi8(clear)) == 0xFFFFFFFFu) return;
    const __m256i solid = _mm256_cmpgt_epi32(a, _mm256_set1_epi32(30));
    if constexpr (!Tinted) {
        if (static_cast<uint32_t>(_mm256_movemask_epi8(solid)) == 0xFFFFFFFFu) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), s);
            return;
        }
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    if constexpr (Faded) a = pick8(solid, _mm256_set1_epi32(31), a);

    const __m256i fives = _mm256_set1_epi8(0x1F);
    const __m256i s5 = _mm256_and_si256(_mm256_srli_epi32(s, 3), fives);
    const __m256i d5 = _mm256_and_si256(_mm256_srli_epi32(d, 3), fives);
    __m256i aLow, aHigh;
    if constexpr (Faded) {
        // Packing and unpacking stay within each half, so aLow covers pixels 0, 1, 4 and 5 and
        // aHigh covers 2, 3, 6 and 7. sLow and sHigh split the same way, and the packus below puts
        // the pixels back in order.
        __m256i a16 = _mm256_packs_epi32(a, a);
        a16 = _mm256_unpacklo_epi16(a16, a16);
        aLow = _mm256_unpacklo_epi32(a16, a16);
        aHigh = _mm256_unpackhi_epi32(a16, a16);
    }
    const __m256i sLow = _mm256_unpacklo_epi8(s5, zero), sHigh = _mm256_unpackhi_epi8(s5, zero);
    if constexpr (!Faded) {
        aLow = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLow, 0xFF), 0xFF);
        aHigh = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHigh, 0xFF), 0xFF);
    }
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i result =
        _mm256_or_si256(_mm256_packus_epi16(mix8<Tinted>(sLow, _mm256_unpacklo_epi8(d5, zero), aLow, lanes.factors),
                                            mix8<Tinted>(sHigh, _mm256_unpackhi_epi8(d5, zero), aHigh, lanes.factors)),
                        alphaByte);
    if constexpr (DstAlpha) result = pick8(_mm256_cmpeq_epi32(_mm256_srli_epi32(d, 24), zero), s, result);
    __m256i top = s;
    if constexpr (Tinted) {
        __m256i low = _mm256_slli_epi16(scaleLanes8(sLow, lanes.factors, 31), 3);
        __m256i high = _mm256_slli_epi16(scaleLanes8(sHigh, lanes.factors, 31), 3);
        top = _mm256_or_si256(_mm256_packus_epi16(low, high), alphaByte);
    }
    result = pick8(clear, d, pick8(solid, top, result));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), result);
}
#endif
#else
// Without SSE2 there is nothing to prepare; the empty type keeps blend4's signature the same, so
// mainPass needs no second version.
struct Lanes {};

Lanes lanesOf(const Factors&) {
    return {};
}

// Plain fallback: four calls of blendPixel, which read the blend table.
template <bool Tinted, bool Faded, bool DstAlpha>
inline void blend4(const uint32_t* src, uint32_t* dst, const Factors& f, const Lanes&, const uint8_t* table) {
    for (int k = 0; k < 4; ++k) blendPixel<Tinted, Faded, DstAlpha>(src[k], dst[k], f, table);
}
#endif

#if defined(SPRONGLE_BLIT_AVX2)
// Must be called only after hasAvx2 has said yes, since the processor would otherwise fault on the
// instructions. A run of 15 pixels is done as one group of eight, one of four and three singles,
// so nothing beyond the run is read or written.
template <bool Tinted, bool Faded, bool DstAlpha>
__attribute__((target("avx2"))) void widePass(const Span& span, const Factors& f, const uint8_t* table) {
    const Lanes lanes = lanesOf(f);
    const WideLanes wide = wideLanesOf(lanes);
    const uint32_t* srcRow = span.src;
    uint32_t* dstRow = span.dst;
    for (int row = 0; row < span.rows; ++row, srcRow += span.srcStride, dstRow += span.dstStride) {
        const uint32_t* s = srcRow;
        uint32_t* d = dstRow;
        int i = 0;
        for (; i + 8 <= span.run; i += 8) blend8<Tinted, Faded, DstAlpha>(s + i, d + i, wide);
        for (; i + 4 <= span.run; i += 4) blend4<Tinted, Faded, DstAlpha>(s + i, d + i, f, lanes, table);
        for (; i < span.run; ++i) blendPixel<Tinted, Faded, DstAlpha>(s[i], d[i], f, table);
    }
}

// The processor is asked once, and the static keeps the answer for later calls.
bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

// One of the four loops; the choices are made once per call, not per pixel.
template <bool Tinted, bool Faded, bool DstAlpha>
void mainPass(const Span& span, const Factors& f, const uint8_t* table) {
#if defined(SPRONGLE_BLIT_AVX2)
    // A run shorter than eight would never reach blend8, so narrow spans stay with the loop below.
    if (span.run >= 8 && hasAvx2()) {
        widePass<Tinted, Faded, DstAlpha>(span, f, table);
        return;
    }
#endif
    const Lanes lanes = lanesOf(f);
    const uint32_t* srcRow = span.src;
    uint32_t* dstRow = span.dst;
    for (int row = 0; row < span.rows; ++row, srcRow += span.srcStride, dstRow += span.dstStride) {
        const uint32_t* s = srcRow;
        uint32_t* d = dstRow;
        int i = 0;
        for (; i + 4 <= span.run; i += 4) blend4<Tinted, Faded, DstAlpha>(s + i, d + i, f, lanes, table);
        for (; i < span.run; ++i) blendPixel<Tinted, Faded, DstAlpha>(s[i], d[i], f, table);
    }
}

// Turns the run-time flag into a template argument, so the destination-alpha test costs nothing in
// loops that do not need it.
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
// At the upper limit 248 * 8192 = 2031616 still fits 32 bits, and 8192 fits the signed 16-bit
// lanes that lanesOf fills.
int sane(int factor) { return std::clamp(factor, 0, kMaxFactor); }

}  // namespace

// Builds 32 KB on first use; call_once makes other threads wait until it is complete. At a = 0 an
// entry is 8 * d and at a = 31 it is 8 * s, so the largest is 248 and fits a byte.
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

// Returns the draw parameters to neutral, 128 being a factor of one. The source image stays set.
void FancyHelper::reset() {
    red = green = blue = opacity = 128;
    shadow = false;
    shadowDx = shadowDy = 0;
}

// Copies the draw parameters but not the source, which each helper gets through setSource. A null
// argument changes nothing.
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

// Opacity comes first, unlike the field order. Values are stored as given; blit clamps its own
// copy.
void FancyHelper::setFactors(int o, int r, int g, int b) {
    opacity = o;
    red = r;
    green = g;
    blue = b;
}

// Keeps a bare pointer and no reference, so the image's pixels must stay alive until the last blit
// that uses them. On false the earlier source remains set. The image's stride is in bytes, hence
// the division by 4 per pixel.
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
    // An opacity of zero or less also suppresses the shadow.
    if (opacity <= 0 || !dstPixels || !srcPixels) return;
    const uint8_t* table = blendTable();
    const Factors clamped{sane(opacity), sane(red), sane(green), sane(blue)};
    Span span;
    // The shadow goes first so that the sprite covers it. It is trimmed separately, because its
    // offset can leave it visible when the sprite itself is outside the clip, or the other way
    // round.
    if (shadow && trim(*this, dstPixels, dstWidth, dstHeight, static_cast<long long>(x) + shadowDx,
                       static_cast<long long>(y) + shadowDy, clip, srcRect, span))
        shadowPass(span, clamped.opacity, table);
    if (!trim(*this, dstPixels, dstWidth, dstHeight, x, y, clip, srcRect, span)) return;

    // Neutral factors must take the untinted loop, and not only for speed: it copies solid pixels
    // whole, while the tinted one drops the low three bits and would turn 0xFF into 0xF8.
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
