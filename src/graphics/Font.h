#pragma once

#include <memory>

#include "platform/FontFace.h"
#include "platform/FontGlyph.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

class FontMetrics;

// A face at a character height (the em, not the line), with style bits
// 1 bold, 2 italic, 4 underline.
class Font : public lang::Object {
public:
    static constexpr int BOLD = 1;
    static constexpr int ITALIC = 2;
    static constexpr int UNDERLINE = 4;

    // charset, outPrecision and pitchAndFamily choose among a face's
    // variants on other systems; fontconfig's match makes them moot here.
    Font(const char* face, int style, int size, int charset, int outPrecision, int pitchAndFamily);
    ~Font() override;

    static const char* defaultFace() { return "Arial"; }

    // Made once per font, even when two threads ask at once.
    lang::Ref<FontMetrics> getFontMetrics();

    // One character's coverage in 65 levels (0..64), rows padded to 4 bytes,
    // with its box and advance; false when the platform cannot give it.
    bool getGlyphCoverage(unsigned char ch, platform::FontGlyph& out) const;

    int getSize() const { return size; }
    // Null when no face could be found (text is then neither drawn nor measured).
    const std::shared_ptr<platform::FontFace>& getHandle() const { return handle; }

    bool instanceOf(const char* className) const override;

private:
    std::shared_ptr<platform::FontFace> handle;
    lang::Ref<FontMetrics> metrics;
    int style;
    int size;
};
