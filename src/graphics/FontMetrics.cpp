/*
 * Measures text through the platform face shared with a Font and breaks text into lines; without a
 * face, heights and widths are 0.
 */
#include "graphics/FontMetrics.h"

#include <cstring>
#include <string>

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

// Adds words while the joined line still fits. If "aa bb" fits but "aa bb cc" does not, "aa bb" is
// stored and "cc" starts the next line. Empty text gives no lines.
std::vector<lang::String> FontMetrics::wrap(const lang::String& text, int width) const {
    std::vector<lang::String> result;
    std::string rest = text.c_str(), line;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t space = rest.find(' ', start);
        std::string word = rest.substr(start, space == std::string::npos ? std::string::npos : space - start);
        std::string longer = line.empty() ? word : line + " " + word;
        // An empty line accepts any word, so an overlong one is kept whole and the loop always
        // moves on.
        if (!line.empty() && stringWidth(longer.c_str()) > width) {
            result.emplace_back(line.c_str());
            line = word;
        } else {
            line = longer;
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    if (!line.empty()) result.emplace_back(line.c_str());
    return result;
}

bool FontMetrics::instanceOf(const char* className) const {
    return isClassName(className, "FontMetrics") || Object::instanceOf(className);
}
