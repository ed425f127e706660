#pragma once

#include "engine/FancyContainer.h"
#include "runtime/Ref.h"

#include <vector>

class ButtonSprite;
class Event;
class ImageArray;

namespace lang {
class IntArray;
}

// The instructions: full-panel pictures shown one page at a time, with close,
// next and previous buttons when there is more than one page. The page shown
// survives hiding, so the panel reopens where the player left it.
class InstructDialog : public FancyContainer {
public:
    // Takes pageCount images, then with two pages or more one image and seven
    // numbers (strip columns and rows, the frames of states 2, 1 and 0, x and y)
    // for each of the close, next and previous buttons. Both indexes move past
    // what was taken. The panel is as large as the first page.
    InstructDialog(ImageArray* images, int* imageIndex, int pageCount, lang::IntArray* params, int* paramIndex);
    ~InstructDialog() override;

    bool instanceOf(const char* className) const override;

    // Event positions are canvas coordinates.
    void mouseClicked(Event* e);
    // Highlights the enabled button under the pointer; true when one is.
    bool mouseMoved(Event* e);
    void setVisible(bool visible) override;

    int getCurrentPage();
    int getPageCount();
    ButtonSprite* getCloseButton() { return closeButton.get(); }
    ButtonSprite* getNextButton() { return nextButton.get(); }
    ButtonSprite* getPreviousButton() { return previousButton.get(); }

private:
    void turnTo(int page);
    // A button that exists, is enabled and lies under the point.
    static bool enabledAt(ButtonSprite* button, int x, int y);

    std::vector<lang::Ref<Sprite>> pages;
    lang::Ref<ButtonSprite> closeButton;
    lang::Ref<ButtonSprite> nextButton;
    lang::Ref<ButtonSprite> previousButton;
    int currentPage = 0;
};
