#include "graphics/FontMetrics.h"

#include <cstring>

#include "graphics/Font.h"

FontMetrics::FontMetrics(Font* font) : face(font ? font->getHandle() : nullptr) {
    if (face) {
        ascent = face->ascent();
        descent = face->descent();
    }
}

int FontMetrics::stringWidth(const lang::String& s) const {
    if (s.length() == 0 || !face) return 0;
    return face->textWidth(s.c_str(), s.length());
}

int FontMetrics::stringWidth(const char* s) const {
    if (!s || !*s || !face) return 0;
    return face->textWidth(s, static_cast<int>(std::strlen(s)));
}

bool FontMetrics::instanceOf(const char* className) const {
    return isClassName(className, "FontMetrics") || Object::instanceOf(className);
}
