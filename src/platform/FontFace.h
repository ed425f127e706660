#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/FontGlyph.h"

struct FT_FaceRec_;

namespace platform {

// A scalable face at one character height, with the style the program asked
// for. Characters are the program's 8-bit texts, read in the game's code page (CodePage).
// Rendered glyphs are kept, so a text drawn again costs no rasterising.
// Safe to use from several threads: each call takes the face's own lock.
class FontFace {
public:
    static constexpr int kMinHeight = 1;
    static constexpr int kMaxHeight = 512;

    // characterHeight is the em height in pixels (clamped to 1..512). Null
    // when no face can be found; FontLibrary says why.
    static std::shared_ptr<FontFace> open(const std::string& family, int characterHeight, bool bold,
                                          bool italic, bool underline);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int height() const { return ascent_ + descent_; }
    bool underline() const { return underline_; }
    int underlinePosition() const { return underlinePosition_; }  // rows below the baseline
    int underlineThickness() const { return underlineThickness_; }

    // The glyph with 8-bit coverage (0..255) and pitch = width, or null when
    // FreeType cannot render the character. The pointer stays valid as long
    // as the face.
    const FontGlyph* glyph(unsigned char ch);

    // The glyph with coverage in 65 levels (0..64) and rows padded to a
    // multiple of 4 bytes, as the text sprite's own renderer reads it.
    bool glyphLevels(unsigned char ch, FontGlyph& out);

    // Sum of the advances of the characters (no kerning).
    int textWidth(const char* bytes, int length);

    static char32_t toUnicode(unsigned char ch);

private:
    FontFace(FT_FaceRec_* face, bool syntheticBold, bool syntheticItalic, bool underline);
    const FontGlyph* glyphLocked(unsigned char ch);

    std::mutex mutex_;
    FT_FaceRec_* face_;
    bool syntheticBold_;
    bool syntheticItalic_;
    bool underline_;
    int ascent_ = 0;
    int descent_ = 0;
    int underlinePosition_ = 1;
    int underlineThickness_ = 1;
    std::array<std::unique_ptr<FontGlyph>, 256> glyphs_;
    std::array<bool, 256> failed_{};
};

}  // namespace platform
