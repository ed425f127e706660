#include "resources/PlayLayout.h"

#include "runtime/IntArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list long enough for every entry, with the page count set.
std::vector<int> numbersWithPages(int pages)
{
    std::vector<int> numbers(120, 0);
    numbers[PlayLayout::kPages] = pages;
    return numbers;
}

// Everything after the page count moves with it: two pages or more bring three page
// buttons with a picture and seven entries each. The numbers are those of data files
// the game plays: its own has three pages.
TEST(PlayLayout, EntriesAndPicturesAfterThePagesMoveWithTheirCount)
{
    const struct {
        int pages;
        int instructionsPanel, highScoresSize, optionsPanel, entriesNeeded;
        int menuPicture, optionsPicture, imagesNeeded;
    } cases[] = {
        {0, 62, 74, 78, 76, 19, 26, 31},
        {1, 62, 74, 78, 76, 20, 27, 32},
        {2, 83, 95, 99, 97, 24, 31, 36},
        {3, 83, 95, 99, 97, 25, 32, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        const PlayLayout layout(numbersWithPages(c.pages));
        EXPECT_EQ(layout.hasPageButtons(), c.pages >= 2);
        EXPECT_EQ(layout.instructionsPanel(), c.instructionsPanel);
        EXPECT_EQ(layout.menuPicture(), c.instructionsPanel + 2);
        EXPECT_EQ(layout.webLinkButton(), c.instructionsPanel + 8);
        EXPECT_EQ(layout.highScoresSize(), c.highScoresSize);
        EXPECT_EQ(layout.optionsPanel(), c.optionsPanel);
        EXPECT_EQ(layout.entriesNeeded(), c.entriesNeeded);
        EXPECT_EQ(layout.pageButtonImage(PlayLayout::kPageClose), PlayLayout::kFirstPageImage + c.pages);
        EXPECT_EQ(layout.menuImage(PlayLayout::kMenuPictureImage), c.menuPicture);
        EXPECT_EQ(layout.menuImage(PlayLayout::kClearScoresImage), c.menuPicture + 6);
        EXPECT_EQ(layout.optionsImage(PlayLayout::kOptionsPictureImage), c.optionsPicture);
        EXPECT_EQ(layout.optionsImage(PlayLayout::kOptionsEasyImage), c.optionsPicture + 6);
        EXPECT_EQ(layout.imagesNeeded(), c.imagesNeeded);
    }
    EXPECT_EQ(PlayLayout(numbersWithPages(3)).pageButton(PlayLayout::kPagePrevious), 76);
}

// A list that stops short reads as 0 from there on, before its start too, and a
// missing page count means no pages: the panels are built from what there is.
TEST(PlayLayout, EntriesTheListDoesNotReachReadAsZero)
{
    lang::IntArray list;
    list.setLength(3);
    for (int i = 0; i < 3; ++i)
        list.set(i, 10 + i);
    const PlayLayout layout(list);
    EXPECT_EQ(layout.count(), 3);
    EXPECT_EQ(layout.value(PlayLayout::kCellHeight), 12);
    EXPECT_FALSE(layout.holds(3));
    EXPECT_FALSE(layout.holds(-1));
    EXPECT_EQ(layout.value(-1), 0);
    EXPECT_EQ(layout.place(PlayLayout::kBallOrigin).y, 11);
    EXPECT_EQ(layout.place(PlayLayout::kCellHeight).x, 12);
    EXPECT_EQ(layout.place(PlayLayout::kCellHeight).y, 0);
    EXPECT_EQ(layout.pages(), 0);
    EXPECT_EQ(layout.optionsPanel(), 78);
}

}  // namespace
