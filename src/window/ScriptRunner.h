#pragma once

#include "window/Script.h"
#include "window/AutomationHook.h"

#include <cstdio>
#include <string>

// Plays a script into a running game: before each logic step it feeds that
// frame's input to the window as a person's mouse and keyboard would, waits
// until the window has handed it to the canvas, and carries out dumps and
// shots. After the last command (or a quit) it closes the main window the
// way its close box does.
class ScriptRunner : public AutomationHook {
public:
    ScriptRunner(Script script, std::string sourceName, std::FILE* out);

    void beforeLogicStep(int frame) override;

private:
    void execute(const Script::Command& c, int frame);
    void fail(const Script::Command& c, const std::string& what);
    void waitForCanvas();

    Script script;
    std::string sourceName;
    std::FILE* out;
    size_t next = 0;
    bool canvasShown = false;
};
