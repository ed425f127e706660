/*
 * Finds font files through fontconfig and opens them with the process's single FreeType library.
 * openFace() describes the wanted font as a pattern, lets fontconfig choose the nearest installed
 * one and opens that file; the caller must hand the face back through closeFace(). The same
 * matching, with an empty pattern, tells whether text should be smoothed. One mutex covers
 * opening, closing and the remembered answers.
 */
#include "platform/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace platform {

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        std::fprintf(stderr, "sprongle: FreeType could not be started; text will not be drawn\n");
    }
    fontconfigReady_ = FcInit() == FcTrue;
    if (!fontconfigReady_) std::fprintf(stderr, "sprongle: fontconfig could not be started\n");
}

FontLibrary::~FontLibrary() {
    // This also discards faces still open, so none may be closed afterwards.
    if (library_) FT_Done_FreeType(library_);
    // fontconfig is left as it is: others in the process (libdecor's frame on
    // Wayland draws its title with it) may still hold its caches at exit, and
    // tearing it down under them fails an assertion of fontconfig's own, which
    // aborts the program. The leak checker is told the configuration is kept.
}

FT_FaceRec_* FontLibrary::openFace(const std::string& family, bool bold, bool italic) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The constructor has already reported either failure, so nothing is printed here.
    if (!library_ || !fontconfigReady_) return nullptr;

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: they add the user's configured rules and
    // aliases, then fill in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);

    FT_Face face = nullptr;
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The path belongs to match, so it is copied before match is destroyed; the message
            // below may still need it.
            file = reinterpret_cast<const char*>(path);
            if (FT_New_Face(library_, file.c_str(), index, &face) != 0) face = nullptr;
        }
        FcPatternDestroy(match);
    }
    if (!face) {
        // The style is part of the key, so a missing bold face is reported apart from the regular
        // one.
        std::string key = family + (bold ? " bold" : "") + (italic ? " italic" : "") + "\n";
        if (reported_.find(key) == std::string::npos) {
            reported_ += key;
            std::fprintf(stderr, "sprongle: no usable font for face \"%s\"%s\n", family.c_str(),
                         file.empty() ? "" : (" (could not open " + file + ")").c_str());
        }
    }
    return face;
}

void FontLibrary::closeFace(FT_FaceRec_* face) {
    if (!face) return;
    std::lock_guard<std::mutex> hold(mutex_);
    FT_Done_Face(face);
}

bool FontLibrary::smoothingEnabled() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (smoothing_ < 0) {
        // Smoothing counts as on when fontconfig did not start.
        smoothing_ = 1;
        if (fontconfigReady_) {
            FcPattern* pattern = FcPatternCreate();
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcBool antialias = FcTrue;
            if (match) {
                // A match without this property leaves smoothing on too.
                if (FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias) != FcResultMatch) antialias = FcTrue;
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
            smoothing_ = antialias ? 1 : 0;
        }
    }
    return smoothing_ == 1;
}

}  // namespace platform
