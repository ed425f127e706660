#pragma once

#include "engine/AnimateSprite.h"

// A button with three states, each shown as one frame of its strip: 0 disabled (hidden by
// default), 1 normal, 2 highlighted. It makes no events; its owner tests clicks with hit()
// and moves it between states. A new button is hidden, in state 0.
class ButtonSprite : public AnimateSprite {
public:
    static constexpr int kDisabled = 0;
    static constexpr int kNormal = 1;
    static constexpr int kHighlighted = 2;

    ButtonSprite(Image* strip, int columns, int rows);

    bool instanceOf(const char* className) const override;

    // The point lies on the button where it stands now, whatever its state. contains()
    // answers for the bounds of the last paint; a press must be tested against where the
    // button is now, also when nothing has been painted yet.
    bool isUnder(int x, int y);
    // On the button and not disabled.
    virtual bool hit(int x, int y);
    void setState(int state);
    int getState();
    // State 0, keeping the button's place: drawn as its normal frame greyed out, so that a
    // button that does nothing now reads as such at a glance. The grey is made from the
    // strip itself, so any strip has it. setState() ends it.
    void setGreyed();
    bool isGreyed();

    void paint(Graphics* g) override;

    // The frame of each state; -1 hides the button in that state. Owners may change them
    // before use.
    int stateFrames[3] = {-1, 0, 1};

private:
    int state = kDisabled;
    bool greyed = false;
    // The strip in grey, made when first needed.
    lang::Ref<Image> greyStrip;
};
