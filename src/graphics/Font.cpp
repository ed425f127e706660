/*
 * Opens a platform face from a name, size and style bits, and hands out glyph coverage and lazily
 * made metrics.
 */
#include "graphics/Font.h"

#include "graphics/FontMetrics.h"
#include "runtime/Synchronized.h"

Font::Font(const char* face, int style, int size, int, int, int)
    : handle(platform::FontFace::open(face ? face : defaultFace(), size, (style & BOLD) != 0, (style & ITALIC) != 0,
                                      (style & UNDERLINE) != 0)),
      style(style),
      size(size) {}

Font::~Font() = default;

// The lock covers both the test and the creation, so callers on two threads share one FontMetrics
// object.
lang::Ref<FontMetrics> Font::getFontMetrics() {
    lang::Synchronized guard(this, true);
    if (!metrics) metrics = lang::adopt(new FontMetrics(this));
    return metrics;
}

bool Font::getGlyphCoverage(unsigned char ch, platform::FontGlyph& out) const {
    return handle && handle->glyphLevels(ch, out);
}

bool Font::instanceOf(const char* className) const {
    return isClassName(className, "Font") || Object::instanceOf(className);
}
