#pragma once

#include "platform/WindowMessage.h"
#include "window/AutomationHook.h"
#include "window/Script.h"

#include <atomic>
#include <cstdio>
#include <string>

// Plays a script into a running game. At each frame F, before logic step F:
//  1. the dumps and shots of frame F, in their order. They see the game as logic step
//     F - 1 and its paint left it, with everything before it handled: the input of every
//     earlier frame and every message the game posted to itself (the render thread hands
//     those over before it paints, see StepHook). The input of frame F is not in them,
//     wherever its lines stand among frame F's.
//  2. the input of frame F, in its order, fed to the window as a person's mouse and
//     keyboard would give it; the runner waits, however long it takes, until the window
//     has handed all of it to the canvas, and the render thread then until the canvas
//     has handled it, so that all of it lands before step F.
// A quit ends the script where it stands: the commands after it are not carried out.
// After the last command (or a quit) the runner closes the main window the way its
// close box does, and no logic step follows: the game is left as frame F found it. A
// hold stops the frames the same way, but leaves the window open until something else
// closes it (a signal, a session's end, a window manager), so that what ends the game
// meets it at a known frame. So a seed and a script give the same output however busy
// the machine.
class ScriptRunner : public AutomationHook {
public:
    ScriptRunner(Script script, std::string sourceName, std::FILE* out);

    void beforeLogicStep(int frame, const std::atomic<bool>& stopping) override;

private:
    // Posts one input command, a long typed text in parts; false with error when the
    // window system does not take it.
    bool feed(platform::WindowId window, const Script::Command& c, bool& fed, const std::atomic<bool>& stopping,
              std::string& error);
    void output(const Script::Command& c, int frame);
    void fail(const Script::Command& c, const std::string& what);
    void waitForCanvas(const std::atomic<bool>& stopping);
    void showWindow(const Script::Command& c, bool show);
    // Takes no more steps: returns only once the canvas is being stopped.
    static void standStill(const std::atomic<bool>& stopping);

    Script script;
    std::string sourceName;
    std::FILE* out;
    size_t next = 0;
    bool canvasShown = false;
};
