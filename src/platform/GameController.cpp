#include "platform/GameController.h"

#include <SDL.h>

#include <cstdlib>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Stick {
    GameController::StickAxis x{SDL_CONTROLLER_AXIS_LEFTX};
    GameController::StickAxis y{SDL_CONTROLLER_AXIS_LEFTY};
};

// The lock guards the two maps only and is never held while SDL is called: SDL calls the
// watch with its own locks held, so holding this one into SDL could deadlock.
struct State {
    std::mutex mutex;
    std::atomic<bool> started{false};
    std::map<SDL_JoystickID, SDL_GameController*> open;
    std::map<SDL_JoystickID, Stick> sticks;
};

State& state()
{
    static State s;
    return s;
}

// The window the keys are for: the one with the keyboard focus, else the first there is
// (headless, nothing has the focus; the window system hands keys to its focus component).
Uint32 keyWindow()
{
    if (SDL_Window* w = SDL_GetKeyboardFocus())
        return SDL_GetWindowID(w);
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_GetWindowFromID(id))
            return id;
    return 0;
}

void pushKey(SDL_Keycode sym, bool down)
{
    if (sym == SDLK_UNKNOWN)
        return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = keyWindow();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&e);
}

void openController(State& s, int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0)
        return;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        if (s.open.count(id))
            return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c)
        return;
    bool kept = false;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        kept = s.open.emplace(id, c).second;
    }
    // Opened twice at once (the start and an arrival): the second handle goes.
    if (!kept)
        SDL_GameControllerClose(c);
}

void closeController(State& s, SDL_JoystickID id)
{
    SDL_GameController* c = nullptr;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        auto it = s.open.find(id);
        if (it != s.open.end()) {
            c = it->second;
            s.open.erase(it);
        }
        s.sticks.erase(id);
    }
    if (c)
        SDL_GameControllerClose(c);
}

void stickMoved(State& s, const SDL_ControllerAxisEvent& e)
{
    if (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return;
    int release = 0, press = 0;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        Stick& stick = s.sticks[e.which];
        (e.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.x : stick.y).moveTo(e.value, release, press);
    }
    pushKey(release, false);
    pushKey(press, true);
}

// Runs for every event SDL queues, on the thread that queues it; controller events come
// from the event pump on the window system's thread.
int watch(void*, SDL_Event* e)
{
    switch (e->type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        break;
    default:
        return 0;
    }
    State& s = state();
    if (!s.started)
        return 0;
    switch (e->type) {
    case SDL_CONTROLLERDEVICEADDED:
        openController(s, e->cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(s, e->cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        pushKey(GameController::keyForButton(e->cbutton.button), e->type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        stickMoved(s, e->caxis);
        break;
    }
    return 0;
}

} // namespace

int GameController::keyForButton(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDLK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDLK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDLK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDLK_DOWN;
    case SDL_CONTROLLER_BUTTON_A: return SDLK_RETURN;
    case SDL_CONTROLLER_BUTTON_B: return SDLK_BACKSPACE;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_BACK: return SDLK_TAB;
    case SDL_CONTROLLER_BUTTON_START: return SDLK_p;
    default: return SDLK_UNKNOWN;
    }
}

int GameController::keyForAxis(int axis, int value)
{
    if (std::abs(value) < kPressAt)
        return SDLK_UNKNOWN;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        return value < 0 ? SDLK_LEFT : SDLK_RIGHT;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        return value < 0 ? SDLK_UP : SDLK_DOWN;
    return SDLK_UNKNOWN;
}

void GameController::StickAxis::moveTo(int value, int& release, int& press)
{
    release = press = SDLK_UNKNOWN;
    // Held until the stick comes back inside the release mark on the same side.
    if (held_ != SDLK_UNKNOWN && std::abs(value) >= kReleaseAt &&
        keyForAxis(axis_, value < 0 ? -32767 : 32767) == held_)
        return;
    release = held_;
    held_ = keyForAxis(axis_, value);
    press = held_;
}

void GameController::start()
{
    State& s = state();
    if (s.started || !SDL_WasInit(SDL_INIT_VIDEO))
        return;
    // SDL drops controller presses while none of the program's windows has the keyboard
    // focus, which a window nobody sees never gets.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    s.started = true;
    SDL_AddEventWatch(&watch, nullptr);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        openController(s, i);
}

void GameController::stop()
{
    State& s = state();
    if (!s.started.exchange(false))
        return;
    // No watch runs once this returns, so nothing opens a controller behind the closing.
    SDL_DelEventWatch(&watch, nullptr);
    std::map<SDL_JoystickID, SDL_GameController*> open;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        open.swap(s.open);
        s.sticks.clear();
    }
    for (auto& [id, c] : open)
        SDL_GameControllerClose(c);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameController::isStarted()
{
    return state().started;
}

} // namespace platform
