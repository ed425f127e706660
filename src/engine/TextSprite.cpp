/*
 * Measures one line of text, renders it into an image if needed and paints it together with a
 * blinking caret. setText() fixes the size of the box, and painting and bounds both place the text
 * by that size. Painting uses the rendered image when there is one and falls back to drawString
 * otherwise. Changes of text and caret go through invalidate(), so that the next animate() can
 * report the area.
 */
#include "engine/TextSprite.h"

#include <algorithm>

#include "graphics/Font.h"
#include "graphics/FontMetrics.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/SystemInfo.h"
#include "platform/FontGlyph.h"

namespace {

constexpr int kCaretBlinkFrames = 20;
constexpr unsigned char kSpace = 32;

} // namespace

TextSprite::TextSprite(Font* textFont, const Color& color) : TextSprite(textFont, color, fontSmoothingEnabled()) {}

TextSprite::TextSprite(Font* textFont, const Color& color, bool drawDirectly)
    : font(textFont), textColor(color), systemSmoothing(drawDirectly)
{
    if (font)
        metrics = font->getFontMetrics();
}

TextSprite::~TextSprite() = default;

bool TextSprite::instanceOf(const char* className) const
{
    return isClassName(className, "TextSprite") || Sprite::instanceOf(className);
}

int TextSprite::leftEdge() const
{
    // With x = 100 and width = 31, centred text starts at 85 and right-aligned text at 69.
    if (align == kAlignCenter)
        return x - width / 2;
    if (align == kAlignRight)
        return x - width;
    return x;
}

Rectangle TextSprite::getBounds()
{
    bounds.x = leftEdge();
    // height holds 2 pixels more than the font's, so the box starts one font height above y, where
    // paint() puts the image.
    bounds.y = y - height + 2;
    bounds.width = width;
    bounds.height = height;
    if (caretEnabled && caretOn)
        bounds.width += caretWidth;
    return bounds;
}

bool TextSprite::animate(int frameCount, Rectangle* changedRect)
{
    if (caretEnabled && frameCount % kCaretBlinkFrames == 0) {
        // The bounds include the caret only while it shows, so the area is reported on both sides
        // of the flip and one of the two reports covers it.
        invalidate();
        caretOn = !caretOn;
        invalidate();
    }
    return Sprite::animate(frameCount, changedRect);
}

void TextSprite::setText(const char* newText)
{
    setText(lang::String(newText ? newText : ""));
}

void TextSprite::setText(const lang::String& newText)
{
    // The old box is reported before the size changes, or a shorter text would leave the end of
    // the old one on screen.
    invalidate();
    text = newText;
    // renderImage() starts its pen at 2, so the 4 extra pixels make a margin on both sides.
    width = (metrics ? metrics->stringWidth(text) : 0) + 4;
    height = (metrics ? metrics->getHeight() : 0) + 2;
    renderImage();
    invalidate();
}

lang::String TextSprite::getText()
{
    return text;
}

void TextSprite::setCaretVisible(bool on)
{
    caretEnabled = on;
    caretWidth = metrics ? metrics->stringWidth("|") : 0;
    invalidate();
}

void TextSprite::freeImage()
{
    image = nullptr;
}

void TextSprite::reloadImage()
{
    // For a sprite that draws directly, renderImage() returns at once and paint() keeps using
    // drawString.
    if (!image)
        renderImage();
}

// The text goes into an image of the text box: the colour everywhere, and as alpha the
// glyphs' coverage, 65 levels (0..64) spread over 0..255, with the baseline on row ascent.
void TextSprite::renderImage()
{
    // An empty text leaves the old image in place, but paint() does not draw it while the text is
    // empty.
    if (systemSmoothing || text.length() == 0 || !font)
        return;
    lang::Ref<Image> target = image;
    bool made = false;
    if (!target || target->getWidth() != width || target->getHeight() != height) {
        target = lang::make<Image>(width, height, false);
        made = true;
    }
    target->setAlpha(true);
    uint32_t* pixels = target->getPixels();
    if (!pixels) {
        image = nullptr;
        return;
    }
    const int stride = target->getStride() / 4;
    // Alpha starts at 0, so pixels that no glyph touches stay transparent.
    std::fill(pixels, pixels + static_cast<size_t>(stride) * height, textColor.value & 0x00FFFFFF);
    const int ascent = metrics->getAscent();
    int pen = 2;
    platform::FontGlyph glyph;
    for (int i = 0; i < text.length(); i++) {
        unsigned char ch = static_cast<unsigned char>(text.c_str()[i]);
        if (!font->getGlyphCoverage(ch, glyph)) {
            // Without the glyph the text is drawn directly instead.
            image = nullptr;
            return;
        }
        if (ch > kSpace && !glyph.empty()) {
            int left = std::max(pen + glyph.left, 0);
            int top = ascent - glyph.top;
            for (int row = 0; row < glyph.height; row++) {
                int py = top + row;
                if (py < 0 || py >= height)
                    continue;
                const uint8_t* levels = glyph.coverage.data() + static_cast<size_t>(row) * glyph.pitch;
                for (int column = 0; column < glyph.width; column++) {
                    int px = left + column;
                    int level = levels[column];
                    // Level 1 gives alpha 3 and level 64 gives 255. Level 0 must be skipped, as 4
                    // * 0 - 1 would wrap round to full alpha.
                    if (level > 0 && px >= 0 && px < width)
                        pixels[py * stride + px] |= static_cast<uint32_t>(4 * level - 1) << 24;
                }
            }
        }
        pen += glyph.advance;
    }
    if (made)
        image = target;
}

void TextSprite::paint(Graphics* g)
{
    if (!shownVisible)
        return;
    const int left = leftEdge();
    const int descent = metrics ? metrics->getDescent() : 0;
    g->setFont(font.get());
    if (text.length() > 0) {
        if (image) {
            g->drawImage(image.get(), left, y - (metrics ? metrics->getHeight() : 0));
        } else {
            g->setColor(&textColor);
            g->drawString(text, left + 1, y - descent + 1);
        }
    }
    if (caretEnabled && caretOn) {
        g->setColor(&textColor);
        g->drawString(lang::String("|"), left + width - 3, y - descent);
    }
}
