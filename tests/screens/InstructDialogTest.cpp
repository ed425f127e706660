/*
 * Drives an InstructDialog with one, two or three pages through mouse events and checks its
 * buttons, visible page and visibility. The fixture builds the image and number lists, and the
 * dialog reads its share of them through two indices that it moves forward. Clicks are sent as
 * MOUSE_UP events at the panel's location plus a position inside it.
 */
#include "screens/InstructDialog.h"

#include "engine/ButtonSprite.h"
#include "runtime/IntArray.h"
#include "screens/ScreenFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Away from the origin, so a mix-up of panel and event coordinates makes the hits miss.
constexpr int kPanelX = 100;
constexpr int kPanelY = 50;

// Where the close, next and previous buttons (40 x 20 each) sit in the panel.
constexpr int kButtonX[3] = {260, 200, 10};
constexpr int kButtonY = 170;

class InstructDialogTest : public ::testing::Test {
protected:
    // The lists as the data file gives them, with something before and after
    // that the panel must leave alone.
    lang::Ref<InstructDialog> build(int pages) {
        // For three pages the list is: index 0 the earlier control, 1 to 3 the pages, 4 to 6 the
        // buttons, 7 the next control. Call build once per test, as the images are added to the
        // fixture's list while imageIndex goes back to 1.
        pictures.add(1, 1);  // an earlier control's image
        pictures.add(300, 200);
        for (int i = 1; i < pages; i++) pictures.add(320, 240);  // larger pages are clipped
        if (pages >= 2)
            for (int i = 0; i < 3; i++) pictures.add(40, 40);
        pictures.add(1, 1);  // the next control's image
        std::vector<int> numbers = {99};
        // Seven numbers per button, the last two being its position. A single page gets neither
        // button images nor numbers.
        if (pages >= 2)
            for (int b = 0; b < 3; b++) numbers.insert(numbers.end(), {1, 2, 1, 0, -1, kButtonX[b], kButtonY});
        numbers.push_back(99);
        params = lang::make<lang::IntArray>();
        params->setLength(static_cast<int>(numbers.size()));
        for (int i = 0; i < params->length(); i++) params->set(i, numbers[i]);
        // Both indices start just past the leading filler entry. The dialog gets their addresses,
        // and the tests read from them how much it consumed.
        imageIndex = 1;
        paramIndex = 1;
        lang::Ref<InstructDialog> dialog =
            lang::make<InstructDialog>(pictures.array(), &imageIndex, pages, params.get(), &paramIndex);
        dialog->setLocation(kPanelX, kPanelY);
        dialog->setVisible(true);
        return dialog;
    }

    // Hits the button 5 pixels in from its top left corner, for example next at (100 + 200 + 5, 50
    // + 170 + 5) = (305, 225).
    static void click(InstructDialog* dialog, int button) {
        dialog->mouseClicked(mouseAt(Event::MOUSE_UP, kPanelX + kButtonX[button] + 5, kPanelY + kButtonY + 5).get());
    }

    PictureList pictures;
    lang::Ref<lang::IntArray> params;
    int imageIndex = 0;
    int paramIndex = 0;
};

// Indexes kButtonX, so the order here and there must stay the same.
enum { kClose, kNext, kPrevious };

TEST_F(InstructDialogTest, OnePageHasNoButtonsAndAnyClickCloses) {
    lang::Ref<InstructDialog> dialog = build(1);
    // One image was read and no numbers, so only the image index moved on.
    EXPECT_EQ(imageIndex, 2);
    EXPECT_EQ(paramIndex, 1);
    EXPECT_EQ(dialog->getCloseButton(), nullptr);
    EXPECT_EQ(dialog->getChildCount(), 1);
    EXPECT_EQ(dialog->getWidth(), 300);
    EXPECT_FALSE(dialog->mouseMoved(mouseAt(Event::MOUSE_MOVE, kPanelX + 10, kPanelY + 10).get()));
    // The point (0, 0) lies outside the panel, yet it closes the dialog.
    dialog->mouseClicked(mouseAt(Event::MOUSE_UP, 0, 0).get());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(InstructDialogTest, ButtonsTurnThePagesWithinTheirRange) {
    lang::Ref<InstructDialog> dialog = build(3);
    // Started at 1, then three pages and three buttons: 1 + 6 = 7 images, and 1 + 3 * 7 = 22
    // numbers.
    EXPECT_EQ(imageIndex, 7);
    EXPECT_EQ(paramIndex, 22);
    // The size comes from the first page, although the others are 320 x 240.
    EXPECT_EQ(dialog->getWidth(), 300);
    EXPECT_EQ(dialog->getHeight(), 200);
    EXPECT_EQ(dialog->getPreviousButton()->getState(), ButtonSprite::kDisabled);

    click(dialog.get(), kPrevious);  // disabled on the first page
    EXPECT_EQ(dialog->getCurrentPage(), 0);
    click(dialog.get(), kNext);
    click(dialog.get(), kNext);
    EXPECT_EQ(dialog->getCurrentPage(), 2);
    EXPECT_EQ(dialog->getNextButton()->getState(), ButtonSprite::kDisabled);
    // Already on the last page, so a further click must neither pass the end nor wrap to the
    // first.
    click(dialog.get(), kNext);
    EXPECT_EQ(dialog->getCurrentPage(), 2);
    click(dialog.get(), kPrevious);
    EXPECT_EQ(dialog->getCurrentPage(), 1);
    EXPECT_EQ(dialog->getNextButton()->getState(), ButtonSprite::kNormal);
    EXPECT_EQ(dialog->getPreviousButton()->getState(), ButtonSprite::kNormal);
    EXPECT_TRUE(dialog->isVisible()) << "page turning never closes";

    // Only the page shown is visible.
    for (int i = 0; i < 3; i++) EXPECT_EQ(dialog->getChild(i)->isVisible(), i == 1) << i;
}

TEST_F(InstructDialogTest, ReopensOnThePageLastShown) {
    lang::Ref<InstructDialog> dialog = build(3);
    click(dialog.get(), kNext);
    click(dialog.get(), kNext);
    click(dialog.get(), kClose);
    EXPECT_FALSE(dialog->isVisible());
    // Hiding and showing must not reset the page; child i is the picture of page i.
    dialog->setVisible(true);
    EXPECT_EQ(dialog->getCurrentPage(), 2);
    EXPECT_TRUE(dialog->getChild(2)->isVisible());
    // A click on nothing in particular leaves it open.
    dialog->mouseClicked(mouseAt(Event::MOUSE_UP, kPanelX + 150, kPanelY + 20).get());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(InstructDialogTest, HoverHighlightsOnlyEnabledButtons) {
    // With two pages the dialog opens on the first, which leaves next enabled and previous
    // disabled.
    lang::Ref<InstructDialog> dialog = build(2);
    const int overNext[2] = {kPanelX + kButtonX[kNext] + 5, kPanelY + kButtonY + 5};
    EXPECT_TRUE(dialog->mouseMoved(mouseAt(Event::MOUSE_MOVE, overNext[0], overNext[1]).get()));
    EXPECT_EQ(dialog->getNextButton()->getState(), ButtonSprite::kHighlighted);
    // The answer tells whether the pointer is over an enabled button. Moving onto the disabled one
    // gives false and still takes the highlight off next.
    EXPECT_FALSE(dialog->mouseMoved(
        mouseAt(Event::MOUSE_MOVE, kPanelX + kButtonX[kPrevious] + 5, kPanelY + kButtonY + 5).get()));
    EXPECT_EQ(dialog->getNextButton()->getState(), ButtonSprite::kNormal);
    EXPECT_EQ(dialog->getPreviousButton()->getState(), ButtonSprite::kDisabled);
}

}  // namespace
