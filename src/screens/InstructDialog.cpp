/*
 * Stacks all the page pictures in one container and shows one of them at a time. The constructor
 * takes pictures and numbers from shared lists and moves the caller's indexes on. After that,
 * clicks go through mouseClicked() to turnTo(), which swaps the visible page and sets which of the
 * two turning buttons is enabled. Those button states are what keeps the page number in range, so
 * they have to change together with currentPage.
 */
#include "screens/InstructDialog.h"

#include "engine/ButtonSprite.h"
#include "screens/PanelLayout.h"
#include "runtime/Synchronized.h"
#include "window/Event.h"

#include <algorithm>

namespace {

// A page button from its picture and its seven entries.
lang::Ref<ButtonSprite> makeButton(const PanelLayout& layout, int imageSlot, int button) {
    // The numbers are grouped by button, seven to each, so the button with index 2 starts at entry
    // 14.
    const int first = button * PlayLayout::kPageButtonEntries;
    lang::Ref<ButtonSprite> strip =
        lang::make<ButtonSprite>(layout.image(imageSlot), layout.number(first + PlayLayout::kButtonColumns),
                                 layout.number(first + PlayLayout::kButtonRows));
    // The numbers choose which frame of the strip stands for each state, so the order of frames
    // may differ from one button's picture to another's.
    strip->stateFrames[ButtonSprite::kHighlighted] = layout.number(first + PlayLayout::kButtonHighlightedFrame);
    strip->stateFrames[ButtonSprite::kNormal] = layout.number(first + PlayLayout::kButtonNormalFrame);
    strip->stateFrames[ButtonSprite::kDisabled] = layout.number(first + PlayLayout::kButtonDisabledFrame);
    const PlayLayout::Place at = layout.place(first + PlayLayout::kButtonPlace);
    strip->setLocation(at.x, at.y);
    return strip;
}

}  // namespace

// The base class gets its size from the picture at *imageIndex, so this must be read while the
// index still points at the first page, before take() moves it.
InstructDialog::InstructDialog(ImageArray* images, int* imageIndex, int pageCount, lang::IntArray* params,
                               int* paramIndex)
    : FancyContainer(PanelLayout::widthAt(images, *imageIndex), PanelLayout::heightAt(images, *imageIndex)) {
    PanelLayout layout(images, imageIndex, params, paramIndex);
    // Every page becomes a child at once and stays one; turning only changes which is visible.
    for (int i = 0; i < pageCount; i++) {
        lang::Ref<Sprite> page = lang::make<Sprite>();
        page->setImage(layout.image(i));
        page->setVisible(false);
        pages.push_back(page);
        add(page.get());
    }
    if (!pages.empty()) pages[0]->setVisible(true);
    const bool hasButtons = pageCount >= 2;
    if (hasButtons) {
        // The buttons' pictures follow the pages'.
        closeButton = makeButton(layout, pageCount + PlayLayout::kPageClose, PlayLayout::kPageClose);
        nextButton = makeButton(layout, pageCount + PlayLayout::kPageNext, PlayLayout::kPageNext);
        previousButton = makeButton(layout, pageCount + PlayLayout::kPagePrevious, PlayLayout::kPagePrevious);
        add(closeButton.get());
        add(nextButton.get());
        add(previousButton.get());
        closeButton->setState(ButtonSprite::kNormal);
        nextButton->setState(ButtonSprite::kNormal);
        previousButton->setState(ButtonSprite::kDisabled);
    }
    // Three pages take 6 pictures and 21 numbers, a single page 1 picture and no numbers. The
    // max() keeps a negative count from moving the picture index backwards.
    layout.take(std::max(pageCount, 0) + (hasButtons ? PlayLayout::kPageButtons : 0),
                hasButtons ? PlayLayout::kPageButtons * PlayLayout::kPageButtonEntries : 0);
}

InstructDialog::~InstructDialog() = default;

bool InstructDialog::instanceOf(const char* className) const {
    return isClassName(className, "InstructDialog") || FancyContainer::instanceOf(className);
}

// Accepts a null button, so a panel of one page, which has none, can be asked in the same way.
bool InstructDialog::enabledAt(ButtonSprite* button, int x, int y) {
    return button != nullptr && button->hit(x, y);
}

// Uses the previous and next buttons without a null check: it is called only after one of them was
// hit, and the three buttons are made together or not at all.
void InstructDialog::turnTo(int page) {
    if (page < 0 || page >= getPageCount()) return;
    pages[currentPage]->setVisible(false);
    currentPage = page;
    pages[currentPage]->setVisible(true);
    // With three pages, page 0 leaves only next enabled, page 1 both, page 2 only previous. A
    // highlighted button drops back to normal here until the pointer moves again.
    previousButton->setState(currentPage > 0 ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
    nextButton->setState(currentPage + 1 < getPageCount() ? ButtonSprite::kNormal : ButtonSprite::kDisabled);
}

void InstructDialog::mouseClicked(Event* e) {
    lang::Synchronized guard(this, true);
    const int px = e->x - getX();
    const int py = e->y - getY();
    if (enabledAt(previousButton.get(), px, py)) turnTo(currentPage - 1);
    // The buttons' states are those of the page now shown, so one click never turns twice.
    if (enabledAt(nextButton.get(), px, py)) turnTo(currentPage + 1);
    // A panel without buttons has no other way to be closed, so there any click handed to it hides
    // it.
    if (!closeButton || closeButton->isUnder(px, py)) setVisible(false);
}

bool InstructDialog::mouseMoved(Event* e) {
    lang::Synchronized guard(this, true);
    const int px = e->x - getX();
    const int py = e->y - getY();
    bool highlighted = false;
    for (ButtonSprite* button : {closeButton.get(), nextButton.get(), previousButton.get()}) {
        // Without this test a disabled button would be set to normal below and could then turn
        // past the first or last page.
        if (button == nullptr || button->getState() == ButtonSprite::kDisabled) continue;
        const bool over = enabledAt(button, px, py);
        button->setState(over ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
        highlighted = highlighted || over;
    }
    return highlighted;
}

void InstructDialog::setVisible(bool visible) {
    if (visible) {
        markAllDirty();
        reloadChildren();
    }
    Sprite::setVisible(visible);
}

int InstructDialog::getCurrentPage() {
    lang::Synchronized guard(this, true);
    return currentPage;
}

int InstructDialog::getPageCount() {
    // Needs no lock, as the list is filled in the constructor and not changed afterwards.
    return static_cast<int>(pages.size());
}
