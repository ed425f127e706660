#pragma once

#include <memory>
#include <vector>

#include "platform/FontFace.h"
#include "runtime/Object.h"
#include "runtime/String.h"

class Font;

// Measurements of one font: line height (ascent plus descent) and widths.
class FontMetrics : public lang::Object {
public:
    explicit FontMetrics(Font* font);

    int getHeight() const { return ascent + descent; }
    int getAscent() const { return ascent; }
    int getDescent() const { return descent; }
    int stringWidth(const lang::String& s) const;
    int stringWidth(const char* s) const;
    // The text broken at spaces into lines no wider than `width`; a word wider than
    // that stands on a line of its own.
    std::vector<lang::String> wrap(const lang::String& text, int width) const;

    bool instanceOf(const char* className) const override;

private:
    // Kept so that measuring still works if the metrics outlive the font.
    std::shared_ptr<platform::FontFace> face;
    int ascent = 0;
    int descent = 0;
};
