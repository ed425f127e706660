#include "engine/ButtonSprite.h"

#include "runtime/Synchronized.h"

ButtonSprite::ButtonSprite(Image* strip, int columnCount, int rowCount) : AnimateSprite(strip, columnCount, rowCount)
{
    visible = false;
    shownVisible = false;
}

bool ButtonSprite::instanceOf(const char* className) const
{
    return isClassName(className, "ButtonSprite") || AnimateSprite::instanceOf(className);
}

bool ButtonSprite::isUnder(int px, int py)
{
    lang::Synchronized guard(spriteLock(), true);
    getBounds();
    return contains(px, py);
}

bool ButtonSprite::hit(int px, int py)
{
    lang::Synchronized guard(spriteLock(), true);
    return isUnder(px, py) && state != kDisabled;
}

void ButtonSprite::setState(int newState)
{
    int shown = stateFrames[newState];
    if (shown == -1) {
        setVisible(false);
    } else {
        setFrame(shown);
        if (!visible)
            setVisible(true);
    }
    state = newState;
}

int ButtonSprite::getState()
{
    return state;
}
