#pragma once

#include "platform/KeyCode.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <cstdint>

// One input event, or a notification that sprites and game code send each
// other. It carries everything its handler needs, because the canvas queues
// mouse events for its input thread and handles them later.
class Event : public lang::Object {
public:
    // Kinds of event (id).
    static constexpr int MOUSE_DOWN = 1;
    static constexpr int MOUSE_MOVE = 2;
    static constexpr int MOUSE_UP = 3;
    static constexpr int MOUSE_DRAG = 4;
    static constexpr int KEY_PRESS = 5;
    static constexpr int KEY_RELEASE = 6;
    static constexpr int ACTION_EVENT = 7;

    // Bit of modifiers: the event comes from the right mouse button.
    static constexpr int RIGHT_BUTTON_MASK = 1;

    // Keys the game knows by name (key). Presses and releases carry the same
    // code, but for the function keys: their releases carry 112 to 114.
    static constexpr int KEY_BACKSPACE = platform::KeyCode::kBackspace;
    static constexpr int KEY_TAB = platform::KeyCode::kTab;
    static constexpr int KEY_BACK_TAB = platform::KeyCode::kBackTab;
    static constexpr int KEY_ENTER = platform::KeyCode::kEnter;
    static constexpr int KEY_ESCAPE = platform::KeyCode::kEscape;
    static constexpr int KEY_SPACE = platform::KeyCode::kSpace;
    static constexpr int KEY_LEFT = platform::KeyCode::kLeft;
    static constexpr int KEY_UP = platform::KeyCode::kUp;
    static constexpr int KEY_RIGHT = platform::KeyCode::kRight;
    static constexpr int KEY_DOWN = platform::KeyCode::kDown;
    static constexpr int KEY_F1 = platform::KeyCode::kF1;
    static constexpr int KEY_F2 = platform::KeyCode::kF2;
    static constexpr int KEY_F3 = platform::KeyCode::kF3;

    Event() = default;
    // target and arg are counted; when is the current tick.
    Event(lang::Object* target, int id, lang::Object* arg);

    bool instanceOf(const char* className) const override;

    int id = 0;
    int x = 0;
    int y = 0;
    int modifiers = 0;
    int key = 0;
    int clickCount = 0;
    std::uint32_t when = 0;
    lang::Ref<lang::Object> arg;
    lang::Ref<lang::Object> target;
};
