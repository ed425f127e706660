#include "window/ClickCounter.h"

int ClickCounter::press(std::uint32_t now, std::uint32_t doubleClickTime)
{
    // Unsigned difference: correct across the tick count's wrap.
    clickCount = now - lastDownTime < doubleClickTime ? clickCount + 1 : 1;
    lastDownTime = now;
    return clickCount;
}
