#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// Modal message boxes, for what goes wrong while the game starts (a missing archive, a
// data file that cannot be read); once the game runs it asks its questions on its own
// screen. A box belongs to the game's window when there is one, so that it stays in
// front of it. Without a display (the headless runs and every test) the text goes to
// standard error and the box answers No (or OK), so that a run without a person never
// stops to wait for one.
class MessageBox {
public:
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    static Answer show(const std::string& title, const std::string& text, Buttons buttons = Buttons::Ok);

    // Set once at start-up: true when no box may be put on the screen.
    static void setHeadless(bool headless);
    // The window boxes belong to, set when it is made and cleared before it goes.
    static void setOwner(SDL_Window* window);
    static void clearOwner(SDL_Window* window);
};

} // namespace platform
