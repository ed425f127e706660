#pragma once

#include "engine/AnimateSprite.h"

// An integer drawn with digit images, right to left from an anchor, with the user's
// thousands separator between groups of three digits.
//
// The digit strip is one row of 15 equal cells: 1 the minus sign, 3 a comma, 4 a full
// stop, 5 to 14 the digits 0 to 9 (cells 0 and 2 are not used). width is one cell.
class NumberSprite : public AnimateSprite {
public:
    // Anchors: x is the left edge, the centre or the right edge of the text.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCenter = 1;
    static constexpr int kAlignRight = 2;

    NumberSprite();

    bool instanceOf(const char* className) const override;

    void setImage(Image* strip) override;
    void paint(Graphics* g) override;
    // The text's rectangle by the anchor; the clip rectangle does not apply.
    Rectangle getBounds() override;
    NumberSprite* clone() override;

    void setValue(int value);
    int getValue();
    // Width in pixels of the drawn text.
    int textWidth();
    int getLayoutUnits();

    // Set by the owner before setValue.
    int minDigits = 0;
    int align = kAlignLeft;
    // Pixels by which neighbouring digits overlap; negative values space them out.
    int overlap = 0;

private:
    static int separatorCell();
    void drawCell(Graphics* g, int cell, int left, int cellWidth);

    int value = 0;
    // Width of the text in half-digit units.
    int layoutUnits = 0;
};
