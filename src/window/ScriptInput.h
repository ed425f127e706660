#pragma once

#include "platform/WindowMessage.h"
#include "window/Script.h"

#include <string>

class LoaderCanvas;

// A script's input commands given to the game as a person's mouse and keyboard
// would give them: fed to SDL's event queue for the canvas's window, from which
// they take the same way to the canvas as real input. Any thread.
class ScriptInput {
public:
    // Whether the command is one of the input commands (press, release, click,
    // move, clickcell, key, type).
    static bool isInput(Script::Kind kind);
    // Posts an input command to the window (client coordinates of the canvas);
    // returns at once, without waiting for it to arrive. False, with what went
    // wrong in error, for a clickcell whose cell has no ball now (nothing is
    // posted then) and for input the window system would not take (its window
    // is gone, or its queue is full).
    static bool post(platform::WindowId window, LoaderCanvas& canvas, const Script::Command& c, std::string& error);
};
