#pragma once

#include <cstdint>

// Counts the presses of a multi-click run: a press that follows the last one
// within the double-click time continues the run, any other starts a new one.
// Both mouse buttons share one counter.
class ClickCounter {
public:
    // The press's place in its run (1 for a single click, 2 for a double...).
    int press(std::uint32_t now, std::uint32_t doubleClickTime);

    std::uint32_t lastDownTime = 0;
    int clickCount = 0;
};
