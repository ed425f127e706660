#pragma once

#include "window/StepHook.h"

#include <atomic>

class LoaderCanvas;

// A step hook that drives a game without a person: a script, or a timing run.
// It ends the run the way the window's close box does.
class AutomationHook : public StepHook {
public:
    // The canvas is borrowed; the hook must be set as its step hook.
    void attach(LoaderCanvas* c) { canvas = c; }

    // Something could not be done (each failure is named on standard error).
    bool failed() const { return failed_; }

protected:
    // Asks the main window to close; once it has been taken.
    void requestClose();

    LoaderCanvas* canvas = nullptr;
    bool closing = false;
    std::atomic<bool> failed_{false};
};
