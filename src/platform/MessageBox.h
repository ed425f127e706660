#pragma once

#include <string>

namespace platform {

// Modal message boxes. Without a display (the headless runs and every test)
// the text goes to standard error and the box answers No (or OK), so that a
// run without a person never stops to wait for one.
class MessageBox {
public:
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    static Answer show(const std::string& title, const std::string& text, Buttons buttons = Buttons::Ok);

    // Set once at start-up: true when no box may be put on the screen.
    static void setHeadless(bool headless);
};

} // namespace platform
