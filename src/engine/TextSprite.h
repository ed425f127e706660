#pragma once

#include "engine/Sprite.h"
#include "graphics/Color.h"
#include "runtime/String.h"

class Font;
class FontMetrics;

// One line of text in one font and colour, anchored at its left edge, centre or right
// edge, with an optional blinking caret after it. y is the bottom of the text line.
//
// When the desktop does not smooth fonts, the text is rendered once per setText into an
// image with an alpha channel made from 65-level glyph coverage, and that image is drawn;
// otherwise the text is drawn directly with drawString.
class TextSprite : public Sprite {
public:
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCenter = 1;
    static constexpr int kAlignRight = 2;

    // Draws the way the desktop's font-smoothing setting asks for.
    TextSprite(Font* font, const Color& color);
    // Draws directly (true) or through the rendered image (false), whatever the desktop says.
    TextSprite(Font* font, const Color& color, bool drawDirectly);
    ~TextSprite() override;

    bool instanceOf(const char* className) const override;

    // The text box placed by align, widened by the caret while it shows; the clip
    // rectangle does not apply.
    Rectangle getBounds() override;
    // Blinks the caret every 20 frames.
    bool animate(int frameCount, Rectangle* changed) override;
    void paint(Graphics* g) override;
    void freeImage() override;
    void reloadImage() override;

    void setText(const lang::String& text);
    // Null counts as empty.
    void setText(const char* text);
    lang::String getText();
    void setCaretVisible(bool on);

    // Set by the owner before setText or setLocation.
    int align = kAlignLeft;

private:
    int leftEdge() const;
    void renderImage();

    lang::String text;
    lang::Ref<Font> font;
    lang::Ref<FontMetrics> metrics;
    Color textColor;
    bool systemSmoothing;
    bool caretEnabled = false;
    bool caretOn = false;
    int caretWidth = 0;
};
