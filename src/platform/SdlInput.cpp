/*
 * Builds SDL events by hand and puts them on SDL's queue. The feeding methods first have
 * WindowSystem::toSdlWindow find the SDL window and the position in it, and queue nothing when
 * that fails. resolve() turns a key's name or character into keycode, modifiers and text, for
 * checking a key as well as for sending it. A caller that needs the input handled before going on
 * calls waitDelivered() after feeding, which posts a callback and sleeps until it has run.
 */
#include "platform/SdlInput.h"

#include "platform/SdlKeys.h"
#include "platform/WindowSystem.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {

namespace {

struct KeyName {
    const char* name;
    SDL_Keycode sym;
};

constexpr KeyName kKeyNames[] = {
    {"Escape", SDLK_ESCAPE}, {"Enter", SDLK_RETURN}, {"Backspace", SDLK_BACKSPACE}, {"Space", SDLK_SPACE},
    {"Tab", SDLK_TAB},       {"Left", SDLK_LEFT},    {"Right", SDLK_RIGHT},         {"Up", SDLK_UP},
    {"Down", SDLK_DOWN},     {"F1", SDLK_F1},        {"F2", SDLK_F2},               {"F3", SDLK_F3},
    {"F4", SDLK_F4},         {"F5", SDLK_F5},        {"F6", SDLK_F6},               {"F7", SDLK_F7},
    {"F8", SDLK_F8},         {"F9", SDLK_F9},        {"F10", SDLK_F10},             {"F11", SDLK_F11},
    {"F12", SDLK_F12},
};

// The key, its modifiers and the text it types (empty for none).
bool resolve(const std::string& key, SDL_Keycode& sym, Uint16& mod, std::string& text)
{
    text.clear();
    mod = KMOD_NONE;
    // Handled apart from the table, whose entries carry no modifiers.
    if (SDL_strcasecmp(key.c_str(), "Shift+Tab") == 0) {
        sym = SDLK_TAB;
        mod = KMOD_LSHIFT;
        return true;
    }
    if (key.size() > 1) {
        for (const KeyName& k : kKeyNames) {
            if (SDL_strcasecmp(key.c_str(), k.name) == 0) {
                sym = k.sym;
                // Of the named keys this one types a character, so key() adds a text event for it
                // just as it does for a key given as " ".
                if (sym == SDLK_SPACE)
                    text.assign(1, ' ');
                return true;
            }
        }
        return false;
    }
    // One byte is left here. The cast keeps bytes above 127 from turning negative, and keyForChar
    // refuses them. "!" gives the 1 key with left Shift.
    if (key.empty() || !SdlKeys::keyForChar(static_cast<unsigned char>(key[0]), sym, mod))
        return false;
    text = key;
    return true;
}

// Shared by all waits, while each wait has a done flag of its own; hence notify_all, as a single
// wake-up could reach the wrong waiter.
std::mutex gDeliveredLock;
std::condition_variable gDelivered;
// How often a wait for delivery looks whether it is to give up.
constexpr auto kGiveUpLook = std::chrono::milliseconds(20);

} // namespace

bool SdlInput::isKey(const std::string& key)
{
    SDL_Keycode sym;
    Uint16 mod;
    std::string text;
    return resolve(key, sym, mod, text);
}

bool SdlInput::button(WindowId window, int x, int y, bool right, bool down)
{
    Uint32 sdlId = 0;
    int wx = 0, wy = 0;
    if (!WindowSystem::toSdlWindow(window, x, y, sdlId, wx, wy))
        return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.timestamp = SDL_GetTicks();
    e.button.windowID = sdlId;
    e.button.button = Uint8(right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
    // SDL answers 0 when an event filter drops the event and a negative number on failure, so 1
    // alone counts as fed.
    return SDL_PushEvent(&e) == 1;
}

bool SdlInput::move(WindowId window, int x, int y)
{
    Uint32 sdlId = 0;
    int wx = 0, wy = 0;
    if (!WindowSystem::toSdlWindow(window, x, y, sdlId, wx, wy))
        return false;
    SDL_Event e{};
    // The held-button state is not filled in, because SdlEventTranslator keeps its own from the
    // button events.
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = sdlId;
    e.motion.x = wx;
    e.motion.y = wy;
    return SDL_PushEvent(&e) == 1;
}

bool SdlInput::key(WindowId window, const std::string& key)
{
    SDL_Keycode sym;
    Uint16 mod;
    std::string text;
    Uint32 sdlId = 0;
    int wx, wy;
    // A key has no position: the point 0, 0 is passed just to learn the window's SDL id.
    if (!resolve(key, sym, mod, text) || !WindowSystem::toSdlWindow(window, 0, 0, sdlId, wx, wy))
        return false;
    // Room for press, text and release: "a" uses all three, F5 two.
    SDL_Event events[3]{};
    int n = 0;
    SDL_Event& down = events[n++];
    down.type = SDL_KEYDOWN;
    down.key.timestamp = SDL_GetTicks();
    down.key.windowID = sdlId;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = sym;
    down.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    down.key.keysym.mod = mod;
    if (!text.empty()) {
        // The character as UTF-8, as a layout's text event gives it.
        SDL_Event& t = events[n++];
        t.type = SDL_TEXTINPUT;
        t.text.timestamp = down.key.timestamp;
        t.text.windowID = sdlId;
        unsigned char c = static_cast<unsigned char>(text[0]);
        if (c < 0x80) {
            t.text.text[0] = char(c);
        } else {
            t.text.text[0] = char(0xC0 | (c >> 6));
            t.text.text[1] = char(0x80 | (c & 0x3F));
        }
    }
    SDL_Event& up = events[n++];
    // The copy keeps the key, modifiers and window the same as in the press.
    up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    // All at once, so that nothing another thread posts comes between a press and its text.
    return SDL_PeepEvents(events, n, SDL_ADDEVENT, 0, 0) == n;
}

bool SdlInput::waitDelivered(const std::atomic<bool>& giveUp)
{
    // Held jointly with the callback, which may still run after this function has given up and
    // returned; a plain local would be gone by then.
    auto done = std::make_shared<bool>(false);
    if (!WindowSystem::call([done] {
            std::lock_guard<std::mutex> hold(gDeliveredLock);
            *done = true;
            gDelivered.notify_all();
        }))
        return false;
    // Nobody signals giveUp here: it is looked at between short waits.
    std::unique_lock<std::mutex> hold(gDeliveredLock);
    // done is tested before giveUp, so input already delivered counts even if the program is
    // ending. It also covers a callback that ran before the wait began.
    while (!*done) {
        if (giveUp)
            return false;
        // Waiting lets go of the lock, without which the callback could not set done.
        gDelivered.wait_for(hold, kGiveUpLook);
    }
    return true;
}

} // namespace platform
