// The real program, headless, played with a game controller: SDL's virtual joystick
// stands in for the pad, and every press goes the way a real one would (SDL's event
// pump, the controller layer, the window system's keys, the game).

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ButtonSprite.h"
#include "platform/GameController.h"
#include "game/Board.h"
#include "game/KeyCursor.h"
#include "game/SprongyCanvas.h"
#include "runtime/Synchronized.h"
#include "window/Program.h"

#include "support/BuiltGame.h"
#include "support/FreshFolder.h"
#include "support/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;


// The game, with a look at the state a player would see.
class PadCanvas : public SprongyCanvas {
public:
    PadCanvas() : SprongyCanvas(42) {}

    struct View {
        bool ready = false;
        int state = 0, score = 0, ballsToClear = 0;
        bool cursorShown = false;
        int cursorC = -1, cursorH = -1;
        bool selected = false;
        std::vector<int> hint;
        ButtonSprite* focus = nullptr;
        ButtonSprite* newGame = nullptr;
        ButtonSprite* menu = nullptr;
    };

    View view() {
        lang::Synchronized guard(this, true);
        View v;
        v.ready = playReady && started;
        v.state = play().state();
        v.score = play().score();
        v.ballsToClear = play().ballsToClear();
        v.cursorShown = screen.cursorSprite && screen.cursorSprite->isVisible();
        if (input.cursor()) {
            v.cursorC = input.cursor()->column();
            v.cursorH = input.cursor()->halfRow();
        }
        v.selected = play().selected();
        if (Board* board = getBoard()) v.hint = {board->hintC1(), board->hintH1(), board->hintC2(), board->hintH2()};
        v.focus = input.focusedButton();
        v.newGame = screen.newGameButton.get();
        v.menu = screen.menuButton.get();
        return v;
    }
};

class Pad {
public:
    Pad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~Pad() {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    bool ok() const { return joystick != nullptr; }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, int value) { SDL_JoystickSetVirtualAxis(joystick, a, Sint16(value)); }

private:
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    return support::waitFor(done, limit);
}

// A press held until the game shows its effect, then let go, and time for SDL to see
// the release before the next press (a press and release between two pumps is lost).
bool tap(Pad& pad, SDL_GameControllerButton b, const std::function<bool()>& effect,
         std::chrono::milliseconds limit = 10s) {
    pad.button(b, true);
    bool seen = waitFor(effect, limit);
    pad.button(b, false);
    std::this_thread::sleep_for(150ms);
    return seen;
}

// The d-pad direction towards (c, h): columns first, then up or down the column.
SDL_GameControllerButton dpadTowards(int fromC, int fromH, int c, int h) {
    if (fromC < c) return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    if (fromC > c) return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    return fromH < h ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
}

// What the player did and saw, checked once the program has ended.
struct Record {
    std::vector<std::string> failures;
    int scoreBefore = -1, scoreAfter = -1, clearBefore = -1, clearAfter = -1;
    void fail(const std::string& what) { failures.push_back(what); }
};

void play(lang::Ref<PadCanvas> canvas, Pad& pad, Record& r) {
    if (!waitFor([&] { return canvas->view().ready; }, 30s)) return r.fail("the game did not start");
    // X is Tab: the new-game button takes the focus; A presses it. The first press may
    // come before the canvas has the keyboard (on a busy machine the frame hands it over a
    // little after the game is ready): it is pressed again until something has the focus,
    // then on round the buttons to new game.
    bool focused = false;
    for (int tries = 0; tries < 10 && !focused; ++tries)
        focused = tap(pad, SDL_CONTROLLER_BUTTON_X, [&] { return canvas->view().focus != nullptr; }, 1s);
    for (int i = 0; i < 8 && focused && canvas->view().focus != canvas->view().newGame; ++i) {
        auto before = canvas->view().focus;
        focused = tap(pad, SDL_CONTROLLER_BUTTON_X, [&] { return canvas->view().focus != before; });
    }
    if (!focused || canvas->view().focus != canvas->view().newGame)
        return r.fail("X did not focus the new-game button");
    if (!tap(pad, SDL_CONTROLLER_BUTTON_A, [&] { return canvas->view().state == SprongyCanvas::kWaiting; }))
        return r.fail("A did not start a game");
    PadCanvas::View start = canvas->view();
    r.scoreBefore = start.score;
    r.clearBefore = start.ballsToClear;
    std::vector<int> hint = start.hint;

    // The left stick pushed up shows the cursor (the first move only shows it).
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);
    bool shown = waitFor([&] { return canvas->view().cursorShown; });
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    std::this_thread::sleep_for(150ms);
    if (!shown) return r.fail("the stick did not show the cursor");

    // The d-pad walks it to each cell of the hint; A takes the ball there.
    for (int cell = 0; cell < 2; ++cell) {
        int c = hint[2 * cell], h = hint[2 * cell + 1];
        for (int steps = 0; steps < 40; ++steps) {
            PadCanvas::View v = canvas->view();
            if (v.cursorC == c && v.cursorH == h) break;
            int fromC = v.cursorC, fromH = v.cursorH;
            if (!tap(pad, dpadTowards(fromC, fromH, c, h), [&] {
                    auto now = canvas->view();
                    return now.cursorC != fromC || now.cursorH != fromH;
                }))
                return r.fail("the d-pad did not move the cursor");
        }
        if (cell == 0 && !tap(pad, SDL_CONTROLLER_BUTTON_A, [&] { return canvas->view().selected; }))
            return r.fail("A did not select the ball under the cursor");
    }
    if (!tap(pad, SDL_CONTROLLER_BUTTON_A, [&] { return canvas->view().score > r.scoreBefore; }))
        return r.fail("the second A did not make the move");
    waitFor([&] { return canvas->view().state == SprongyCanvas::kWaiting; });
    r.scoreAfter = canvas->view().score;
    r.clearAfter = canvas->view().ballsToClear;

    // Start pauses; on the paused screen any key resumes, B among them.
    if (!tap(pad, SDL_CONTROLLER_BUTTON_START, [&] { return canvas->view().state == SprongyCanvas::kPaused; }))
        return r.fail("Start did not pause");
    if (!tap(pad, SDL_CONTROLLER_BUTTON_B, [&] { return canvas->view().state == SprongyCanvas::kWaiting; }))
        return r.fail("B did not resume the paused game");
    // B backs out of the menu: X to the menu button, A to open it.
    for (int i = 0; i < 8 && canvas->view().focus != canvas->view().menu; ++i) {
        auto before = canvas->view().focus;
        if (!tap(pad, SDL_CONTROLLER_BUTTON_X, [&] { return canvas->view().focus != before; }))
            return r.fail("X did not move the focus");
    }
    if (!tap(pad, SDL_CONTROLLER_BUTTON_A, [&] { return canvas->view().state == SprongyCanvas::kMenu; }))
        return r.fail("A did not open the menu");
    if (!tap(pad, SDL_CONTROLLER_BUTTON_B, [&] { return canvas->view().state == SprongyCanvas::kWaiting; }))
        return r.fail("B did not leave the menu");
}

// The left stick, reading after reading: each step's position and the keys let go and
// pressed then.
TEST(ControllerStick, EveryPressOfTheStickGetsItsReleaseAndNoChatter) {
    struct Step {
        int value;
        int release, press;
    } steps[] = {
        {0, 0, 0},
        {12000, 0, 0},                 // inside the press mark: nothing yet
        {20000, 0, SDLK_RIGHT},
        {12000, 0, 0},                 // between the marks: still held, no chatter
        {20000, 0, 0},
        {5000, SDLK_RIGHT, 0},         // back inside the release mark
        {-32768, 0, SDLK_LEFT},
        {32767, SDLK_LEFT, SDLK_RIGHT},  // flung across between two readings
        {-12000, SDLK_RIGHT, 0},       // past the middle: let go, not yet pressed the other way
        {0, 0, 0},
    };
    platform::GameController::StickAxis stick(SDL_CONTROLLER_AXIS_LEFTX);
    for (const Step& step : steps) {
        int release = -1, press = -1;
        stick.moveTo(step.value, release, press);
        EXPECT_EQ(release, step.release) << "at " << step.value;
        EXPECT_EQ(press, step.press) << "at " << step.value;
    }
    EXPECT_EQ(stick.held(), 0);

    platform::GameController::StickAxis vertical(SDL_CONTROLLER_AXIS_LEFTY);
    int release = 0, press = 0;
    vertical.moveTo(-30000, release, press);
    EXPECT_EQ(press, SDLK_UP) << "SDL's y axis grows downwards";
}

TEST(ControllerPlay, AFullGameMoveWithAPadScoresAndItsButtonsPauseAndBackOut) {
    if (!fs::exists(support::BuiltGame::archive())) GTEST_SKIP() << "the game's content is not built";
    const support::FreshFolder folder("home");
    const fs::path home = folder.path();
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    Record record;
    {
        Pad pad;
        ASSERT_TRUE(pad.ok()) << SDL_GetError();
        lang::Ref<PadCanvas> canvas;
        std::atomic<bool> made{false};
        std::thread player([&] {
            if (!waitFor([&] { return made.load(); }, 30s)) {
                record.fail("the program made no canvas");
                return;
            }
            play(canvas, pad, record);
            canvas->quit();
        });
        std::string data = support::BuiltGame::buildDir().string();
        const char* argv[] = {"sprongle", "--headless", "--data", data.c_str()};
        int status = Program::main(4, argv, [&](const std::optional<int>&) {
            canvas = lang::make<PadCanvas>();
            made = true;
            return lang::Ref<LoaderCanvas>(canvas);
        });
        player.join();
        EXPECT_EQ(status, 0);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    for (const std::string& f : record.failures) ADD_FAILURE() << f;
    EXPECT_EQ(record.scoreBefore, 0);
    EXPECT_GT(record.scoreAfter, 0);
    EXPECT_LT(record.clearAfter, record.clearBefore);
}

}  // namespace
