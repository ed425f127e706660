/*
 * Draws an integer by cutting cells out of one strip image. setValue works out the text's width in
 * half cells, textWidth turns that into pixels, and getBounds and paint place that width by the
 * same anchor, so the area marked as changed matches what is drawn. The spacing is worked out in
 * setValue and textWidth and again in paint's steps, so a change to it has to be made in both
 * places.
 */
#include "engine/NumberSprite.h"

#include "graphics/FancyHelper.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/SystemInfo.h"

namespace {

constexpr int kStripCells = 15;
constexpr int kMinusCell = 1;
constexpr int kBlankCell = 2;
constexpr int kCommaCell = 3;
constexpr int kFullStopCell = 4;
constexpr int kFirstDigitCell = 5;

// The count starts at 1, so zero has one digit. The sign is left out: -1234 gives 4.
int digitCount(int value)
{
    // Unsigned, so that the lowest int has a magnitude too.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        digits++;
    }
    return digits;
}

} // namespace

NumberSprite::NumberSprite()
{
    // Settles the separator when the first sprite is made, so that no paint has to ask for it.
    separatorCell();
}

bool NumberSprite::instanceOf(const char* className) const
{
    return isClassName(className, "NumberSprite") || AnimateSprite::instanceOf(className);
}

// The separator is asked once, by the first number sprite, and kept for the whole run.
// Languages that group digits with a space (a no-break one in 8-bit text) get the
// strip's empty cell.
int NumberSprite::separatorCell()
{
    static const int cell = [] {
        char separator[8] = {0};
        thousandsSeparator(separator, sizeof separator);
        if (separator[0] == ' ' || separator[0] == '\xA0')
            return kBlankCell;
        return separator[0] == '.' ? kFullStopCell : kCommaCell;
    }();
    return cell;
}

void NumberSprite::setImage(Image* strip)
{
    Sprite::setImage(strip);
    // Sprite::setImage has just set width to the whole strip, so this must come after it: a strip
    // of 150 pixels gives cells of 10.
    width = (strip ? strip->getWidth() : 0) / kStripCells;
}

void NumberSprite::setValue(int newValue)
{
    invalidate();
    value = newValue;
    layoutUnits = 2 * digitCount(value);
    if (layoutUnits < 2 * minDigits)
        layoutUnits = 2 * minDigits;
    // One unit for each separator: 4 digits are 8 units and get 1, 7 digits are 14 and get 2. The
    // sign is added afterwards, or -123 would get room for a separator.
    layoutUnits += (layoutUnits - 2) / 6;
    if (value < 0)
        layoutUnits += 2;
    invalidate();
}

int NumberSprite::getValue()
{
    return value;
}

int NumberSprite::getLayoutUnits()
{
    return layoutUnits;
}

int NumberSprite::textWidth()
{
    int text = (width * layoutUnits + 1) / 2;
    // With cells of 10, an overlap of 2 and the value 1234 (9 units), 45 pixels lose 7 and leave
    // 38.
    int overlapped = ((layoutUnits - 2) * overlap) / 2;
    if (overlapped > 0)
        text -= overlapped;
    return text;
}

Rectangle NumberSprite::getBounds()
{
    int text = textWidth();
    int half = text / 2;
    switch (align) {
    case kAlignCenter:
        // An odd width rounds as in paint: 45 pixels run from x - 23 to x + 22.
        bounds.x = x + half - text;
        break;
    case kAlignRight:
        bounds.x = x - text;
        break;
    case kAlignLeft:
        bounds.x = x;
        break;
    default:
        return bounds;
    }
    bounds.y = y;
    bounds.width = text;
    bounds.height = height;
    return bounds;
}

void NumberSprite::drawCell(Graphics* g, int cell, int left, int cellWidth)
{
    // The whole strip is shifted so that the cell lands on left, and the rectangle hides the rest:
    // cell 6 of width 10, wanted at 100, puts the strip at 40.
    g->drawImageIn(image.get(), left - cell * width, y, Rectangle(left, y, cellWidth, height));
}

// Digits are laid right to left from the right edge of the text, a separator (half a
// cell) after every third digit while more digits follow; the added leading zeros get none.
void NumberSprite::paint(Graphics* g)
{
    if (!image || !shownVisible)
        return;
    int text = textWidth();
    int edge;
    switch (align) {
    case kAlignLeft:
        edge = x + text;
        break;
    case kAlignCenter:
        edge = x + text / 2;
        break;
    case kAlignRight:
        edge = x;
        break;
    default:
        return;
    }
    FancyHelper* helper = effects ? g->getHelper() : nullptr;
    if (helper) {
        image->setAlpha(true);
        helper->copyFrom(effects.get());
    }
    unsigned rest = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int drawn = 0;
    // The body runs before the test, so that 0 still draws one digit.
    do {
        int digit = static_cast<int>(rest % 10);
        rest /= 10;
        edge -= width;
        drawCell(g, digit + kFirstDigitCell, edge, width);
        edge += overlap;
        drawn++;
        if (drawn % 3 == 0 && rest > 0) {
            edge -= width / 2;
            drawCell(g, separatorCell(), edge, width / 2);
            edge += overlap / 2;
        }
    } while (rest > 0 || drawn < minDigits);
    if (value < 0) {
        edge -= width;
        drawCell(g, kMinusCell, edge, width);
    }
    if (helper)
        helper->reset();
}

NumberSprite* NumberSprite::clone()
{
    NumberSprite* copy = new NumberSprite();
    copyInto(copy);
    copy->align = align;
    copy->minDigits = minDigits;
    copy->overlap = overlap;
    // Copied along with the value, so the copy needs no setValue call to have its width.
    copy->layoutUnits = layoutUnits;
    copy->value = value;
    return copy;
}
