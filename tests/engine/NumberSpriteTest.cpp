/*
 * Checks how number sprites lay out and paint digits, separators and the minus sign. Sprites built
 * by numberSprite() draw from a strip whose cells differ in colour, paint() renders them on a
 * white 40 by 3 target, and row() builds the expected pixels by hand. Digit d comes from cell 5 +
 * d, the minus from cell 1. Widths are counted in half-digit units, 2 pixels each with cells of 4.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Picture.h"
#include "engine/NumberSprite.h"
#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "graphics/SystemInfo.h"

namespace {

constexpr int kCell = 4;
constexpr int kHeight = 3;
constexpr uint32_t kPaper = 0xFFFFFFFF;

// Cell n of the strip is coloured 0xFF0000nn, so a painted row says which cells landed where.
uint32_t cellColor(int cell)
{
    return 0xFF000000u | static_cast<uint32_t>(cell);
}

lang::Ref<NumberSprite> numberSprite(int value, int align, int minDigits, int x)
{
    // The strip is opaque, so solidImage() leaves alpha off and the painted colours can be
    // compared exactly.
    auto strip = solidImage(15 * kCell, kHeight, 0xFF000000);
    for (int cell = 0; cell < 15; cell++)
        fillImage(*strip, cell * kCell, 0, kCell, kHeight, cellColor(cell));
    auto sprite = lang::make<NumberSprite>();
    sprite->setImage(strip.get());
    sprite->align = align;
    sprite->minDigits = minDigits;
    sprite->setLocation(x, 0);
    sprite->setValue(value);
    // The sprite goes through one animate() before a test sees it; the area reported for this
    // first value is dropped.
    Rectangle changed;
    sprite->animate(0, &changed);
    return sprite;
}

// The separator is asked for at run time, so the expected cell follows the answer: 4 for a full
// stop, 3 for anything else. The zeroed buffer keeps the first character defined.
int separatorCell()
{
    char separator[8] = {0};
    thousandsSeparator(separator, sizeof separator);
    return separator[0] == '.' ? 4 : 3;
}

// Cells laid from the left: a cell is given by its strip index and its width.
Picture row(int left, std::initializer_list<std::pair<int, int>> cells)
{
    Picture p(40, kHeight, kPaper);
    for (auto [cell, width] : cells) {
        p.fill(left, 0, width, kHeight, cellColor(cell));
        left += width;
    }
    return p;
}

Picture paint(NumberSprite& sprite)
{
    auto target = solidImage(40, kHeight, kPaper);
    sprite.paint(target->getGraphics().get());
    return Picture::of(*target);
}

struct LayoutCase {
    int value;
    int minDigits;
    int units;
};

// Readable, so that the test list (and CTest, which puts the parameter into the
// test's name) shows the number, not a dump of the object's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.value << " min " << c.minDigits << " digits";
}

class NumberLayout : public ::testing::TestWithParam<LayoutCase> {};

// The width rounds half pixels up; here 11 units give (4 * 11 + 1) / 2 = 22.
TEST_P(NumberLayout, CountsHalfDigitUnits)
{
    auto sprite = numberSprite(GetParam().value, 0, GetParam().minDigits, 0);
    EXPECT_EQ(sprite->getLayoutUnits(), GetParam().units);
    EXPECT_EQ(sprite->textWidth(), (kCell * GetParam().units + 1) / 2);
}

// A digit or minus takes 2 units, a separator 1: 1234567 needs 7 * 2 + 2 = 16. Padding counts
// towards separators too, so 42 with five digits needs 5 * 2 + 1 = 11, and -42 two more.
INSTANTIATE_TEST_SUITE_P(NumberSprite, NumberLayout,
                         ::testing::Values(LayoutCase{0, 0, 2}, LayoutCase{999, 0, 6}, LayoutCase{1000, 0, 9},
                                           LayoutCase{1234567, 0, 16}, LayoutCase{42, 5, 11},
                                           LayoutCase{-42, 5, 13}, LayoutCase{-7, 0, 4}));

TEST(NumberSprite, GroupsDigitsWithSeparatorsFromTheRightEdge)
{
    auto sprite = numberSprite(1234567, NumberSprite::kAlignRight, 0, 36);
    int sep = separatorCell();
    // 36 - 32 = 4: seven digits of 4 and two separators of 2 end at x = 36.
    Picture expected = row(4, {{6, 4}, {sep, 2}, {7, 4}, {8, 4}, {9, 4}, {sep, 2}, {10, 4}, {11, 4}, {12, 4}});
    EXPECT_EQ(expected.differences(paint(*sprite).pixels.data(), 40), 0);
    EXPECT_EQ(sprite->getBounds().x, 4);
    EXPECT_EQ(sprite->getBounds().width, 32);
}

TEST(NumberSprite, LeadingZerosGetNoSeparatorsAndMinusGoesInFront)
{
    // Width 22 (11 units); the unit a separator would take stays empty at the left.
    auto zeros = numberSprite(42, NumberSprite::kAlignLeft, 5, 0);
    Picture expected = row(2, {{5, 4}, {5, 4}, {5, 4}, {9, 4}, {7, 4}});
    EXPECT_EQ(expected.differences(paint(*zeros).pixels.data(), 40), 0);

    // The minus makes it 13 units, 26 pixels; six cells fill 24, so the empty separator unit again
    // leaves 2 pixels at the left.
    auto negative = numberSprite(-42, NumberSprite::kAlignLeft, 5, 0);
    expected = row(2, {{1, 4}, {5, 4}, {5, 4}, {5, 4}, {9, 4}, {7, 4}});
    EXPECT_EQ(expected.differences(paint(*negative).pixels.data(), 40), 0);
}

// Two digits are 8 pixels wide, so half of them puts the left edge at 20 - 4 = 16.
TEST(NumberSprite, CentredTextStraddlesTheAnchor)
{
    auto sprite = numberSprite(12, NumberSprite::kAlignCenter, 0, 20);
    EXPECT_EQ(sprite->getBounds().x, 16);
    Picture expected = row(16, {{6, 4}, {7, 4}});
    EXPECT_EQ(expected.differences(paint(*sprite).pixels.data(), 40), 0);
}

// Alignment 3 must leave the target as blank paper.
TEST(NumberSprite, UnknownAlignmentDrawsNothing)
{
    auto sprite = numberSprite(12, 3, 0, 20);
    EXPECT_EQ(Picture(40, kHeight, kPaper).differences(paint(*sprite).pixels.data(), 40), 0);
}

// The old 5 covers x 36 to 40 and lies inside the new text, 11 units or 22 pixels ending at 40, so
// the union is the new text's area.
TEST(NumberSprite, NewValueReportsOldAndNewText)
{
    auto sprite = numberSprite(5, NumberSprite::kAlignRight, 0, 40);
    sprite->setValue(12345);
    Rectangle changed;
    EXPECT_TRUE(sprite->animate(1, &changed));
    EXPECT_EQ(changed.x, 40 - 22);
    EXPECT_EQ(changed.width, 22);
}

// A negative value with padding makes the unit count depend on both value and minDigits, so a copy
// lacking either would show.
TEST(NumberSprite, CloneCopiesTheNumber)
{
    auto sprite = numberSprite(-1234, NumberSprite::kAlignCenter, 6, 20);
    lang::Ref<NumberSprite> copy = lang::adopt(sprite->clone());
    EXPECT_EQ(copy->getValue(), -1234);
    EXPECT_EQ(copy->getLayoutUnits(), sprite->getLayoutUnits());
    EXPECT_EQ(copy->align, NumberSprite::kAlignCenter);
    EXPECT_EQ(copy->minDigits, 6);
    EXPECT_TRUE(copy->instanceOf("NumberSprite"));
}

} // namespace
