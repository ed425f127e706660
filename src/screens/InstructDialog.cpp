#include "screens/InstructDialog.h"

#include "engine/ButtonSprite.h"
#include "screens/PanelLayout.h"
#include "runtime/Synchronized.h"
#include "window/Event.h"

namespace {

lang::Ref<ButtonSprite> makeButton(PanelLayout& layout) {
    Image* strip = layout.nextImage();
    const int columns = layout.nextNumber();
    const int rows = layout.nextNumber();
    lang::Ref<ButtonSprite> button = lang::make<ButtonSprite>(strip, columns, rows);
    button->stateFrames[2] = layout.nextNumber();
    button->stateFrames[1] = layout.nextNumber();
    button->stateFrames[0] = layout.nextNumber();
    const int x = layout.nextNumber();
    button->setLocation(x, layout.nextNumber());
    return button;
}

}  // namespace

InstructDialog::InstructDialog(ImageArray* images, int* imageIndex, int pageCount, lang::IntArray* params,
                               int* paramIndex)
    : FancyContainer(PanelLayout::widthAt(images, *imageIndex), PanelLayout::heightAt(images, *imageIndex)) {
    PanelLayout layout(images, imageIndex, params, paramIndex);
    for (int i = 0; i < pageCount; i++) {
        lang::Ref<Sprite> page = lang::make<Sprite>();
        page->setImage(layout.nextImage());
        page->setVisible(false);
        pages.push_back(page);
        add(page.get());
    }
    if (!pages.empty()) pages[0]->setVisible(true);
    if (pageCount >= 2) {
        closeButton = makeButton(layout);
        nextButton = makeButton(layout);
        previousButton = makeButton(layout);
        add(closeButton.get());
        add(nextButton.get());
        add(previousButton.get());
        closeButton->setState(ButtonSprite::kNormal);
        nextButton->setState(ButtonSprite::kNormal);
        previousButton->setState(ButtonSprite::kDisabled);
    }
}

InstructDialog::~InstructDialog() = default;

bool InstructDialog::instanceOf(const char* className) const {
    return isClassName(className, "InstructDialog") || FancyContainer::instanceOf(className);
}

bool InstructDialog::enabledAt(ButtonSprite* button, int x, int y) {
    if (button == nullptr || button->getState() == ButtonSprite::kDisabled) return false;
    button->getBounds();
    return button->contains(x, y);
}

void InstructDialog::turnTo(int page) {
    if (page < 0 || page >= getPageCount()) return;
    pages[currentPage]->setVisible(false);
    currentPage = page;
    pages[currentPage]->setVisible(true);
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
    bool close = !closeButton;
    if (closeButton) {
        closeButton->getBounds();
        close = closeButton->contains(px, py);
    }
    if (close) setVisible(false);
}

bool InstructDialog::mouseMoved(Event* e) {
    lang::Synchronized guard(this, true);
    const int px = e->x - getX();
    const int py = e->y - getY();
    bool highlighted = false;
    for (ButtonSprite* button : {closeButton.get(), nextButton.get(), previousButton.get()}) {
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
    return static_cast<int>(pages.size());
}
