#pragma once

#include "window/Script.h"
#include "window/StepHook.h"

#include <atomic>
#include <cstdio>
#include <string>

class LoaderCanvas;

// Plays a script into a running game: before each logic step it feeds that
// frame's input to the window as a person's mouse and keyboard would, waits
// until the window has handed it to the canvas, and carries out dumps and
// shots. After the last command (or a quit) it closes the main window the
// way its close box does.
class ScriptRunner : public StepHook {
public:
    ScriptRunner(Script script, std::string sourceName, std::FILE* out);

    // The canvas is borrowed; the runner must be set as its step hook.
    void attach(LoaderCanvas* canvas);
    void beforeLogicStep(int frame) override;

    // A command could not be carried out (each is named on standard error).
    bool failed() const { return failed_; }

private:
    void execute(const Script::Command& c, int frame);
    void fail(const Script::Command& c, const std::string& what);
    void requestClose();
    void waitForCanvas();

    Script script;
    std::string sourceName;
    std::FILE* out;
    LoaderCanvas* canvas = nullptr;
    size_t next = 0;
    bool canvasShown = false;
    bool closing = false;
    std::atomic<bool> failed_{false};
};
