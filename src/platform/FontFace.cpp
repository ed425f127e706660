/*
 * Turns 8-bit characters into coverage bitmaps with FreeType and keeps each result for the life of
 * the face. open() gets a face from FontLibrary, sets its size and notes which styles must be
 * imitated; glyphLocked() then loads, styles and renders a character on first use. The public
 * calls that need glyphs take the lock and go through it.
 */
#include "platform/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/FontLibrary.h"

namespace platform {

namespace {

int roundPixels(FT_Pos v) {
    // FreeType measures in 1/64 pixel. Adding 32 rounds to the nearest pixel: 100, about 1.56
    // pixels, gives 132 >> 6 = 2.
    return static_cast<int>((v + 32) >> 6);
}

}  // namespace

char32_t FontFace::toUnicode(unsigned char ch) {
    return CodePage::toUnicode(ch);
}

std::shared_ptr<FontFace> FontFace::open(const std::string& family, int characterHeight, bool bold,
                                         bool italic, bool underline) {
    FT_Face face = FontLibrary::instance().openFace(family, bold, italic);
    if (!face) return nullptr;
    int size = std::clamp(characterHeight, kMinHeight, kMaxHeight);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        // No FontFace owns the face yet, so it has to be closed here.
        FontLibrary::instance().closeFace(face);
        return nullptr;
    }
    // The match may lack the requested style; only then is it imitated, so a truly bold face is
    // not thickened twice.
    bool syntheticBold = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    bool syntheticItalic = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    return std::shared_ptr<FontFace>(new FontFace(face, syntheticBold, syntheticItalic, underline));
}

FontFace::FontFace(FT_FaceRec_* face, bool syntheticBold, bool syntheticItalic, bool underline)
    : face_(face), syntheticBold_(syntheticBold), syntheticItalic_(syntheticItalic), underline_(underline) {
    const FT_Size_Metrics& m = face_->size->metrics;
    // FreeType has already rounded these outwards to whole pixels.
    ascent_ = static_cast<int>(m.ascender >> 6);
    // The descender is negative below the baseline, so it is negated to a count of rows: -192
    // gives 3.
    descent_ = static_cast<int>(-m.descender >> 6);
    if (FT_IS_SCALABLE(face_)) {
        // FreeType's position is negative below the baseline too. Faces that are not scalable keep
        // the defaults of 1.
        underlinePosition_ = std::max(1, roundPixels(-FT_MulFix(face_->underline_position, m.y_scale)));
        underlineThickness_ = std::max(1, roundPixels(FT_MulFix(face_->underline_thickness, m.y_scale)));
    }
}

FontFace::~FontFace() {
    FontLibrary::instance().closeFace(face_);
}

const FontGlyph* FontFace::glyph(unsigned char ch) {
    std::lock_guard<std::mutex> hold(mutex_);
    return glyphLocked(ch);
}

// The caller must hold mutex_: a face has one glyph slot, which the next load overwrites. Failures
// are remembered as well, so they are not tried again.
const FontGlyph* FontFace::glyphLocked(unsigned char ch) {
    if (glyphs_[ch]) return glyphs_[ch].get();
    if (failed_[ch]) return nullptr;
    // A character the font lacks gives index 0, the font's missing-glyph shape, and is not a
    // failure.
    FT_UInt index = FT_Get_Char_Index(face_, toUnicode(ch));
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) {
        failed_[ch] = true;
        return nullptr;
    }
    FT_GlyphSlot slot = face_->glyph;
    // Both styles change the outline, so they must come before rendering.
    if (syntheticBold_) FT_GlyphSlot_Embolden(slot);
    if (syntheticItalic_) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        failed_[ch] = true;
        return nullptr;
    }
    auto g = std::make_unique<FontGlyph>();
    g->advance = roundPixels(slot->advance.x);
    const FT_Bitmap& bm = slot->bitmap;
    // A space has no bitmap but still keeps its advance.
    if (bm.width > 0 && bm.rows > 0) {
        g->width = static_cast<int>(bm.width);
        g->height = static_cast<int>(bm.rows);
        g->pitch = g->width;
        g->left = slot->bitmap_left;
        g->top = slot->bitmap_top;
        g->coverage.resize(static_cast<size_t>(g->width) * static_cast<size_t>(g->height));
        for (int y = 0; y < g->height; ++y) {
            // FreeType's rows may be padded, so they are copied one at a time into rows without
            // gaps.
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            std::memcpy(&g->coverage[static_cast<size_t>(y) * static_cast<size_t>(g->width)], src,
                        static_cast<size_t>(g->width));
        }
    }
    glyphs_[ch] = std::move(g);
    return glyphs_[ch].get();
}

bool FontFace::glyphLevels(unsigned char ch, FontGlyph& out) {
    std::lock_guard<std::mutex> hold(mutex_);
    const FontGlyph* g = glyphLocked(ch);
    if (!g) return false;
    out = FontGlyph{};
    out.width = g->width;
    out.height = g->height;
    out.left = g->left;
    out.top = g->top;
    out.advance = g->advance;
    // Rounds up to a multiple of 4: a width of 5 gives 8.
    out.pitch = (g->width + 3) & ~3;
    out.coverage.assign(static_cast<size_t>(out.pitch) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x) {
            // Scales 0..255 to 0..64 with rounding: 255 gives 16447 / 255 = 64, and 128 gives 32.
            unsigned v = g->coverage[static_cast<size_t>(y) * static_cast<size_t>(g->pitch) + static_cast<size_t>(x)];
            out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.pitch) + static_cast<size_t>(x)] =
                static_cast<uint8_t>((v * 64 + 127) / 255);
        }
    return true;
}

// Characters that cannot be rendered add nothing. The lock is taken once for the whole text, and
// glyph() must not be called under it, as the mutex is not recursive.
int FontFace::textWidth(const char* bytes, int length) {
    std::lock_guard<std::mutex> hold(mutex_);
    int width = 0;
    for (int i = 0; i < length; ++i)
        if (const FontGlyph* g = glyphLocked(static_cast<unsigned char>(bytes[i]))) width += g->advance;
    return width;
}

}  // namespace platform
