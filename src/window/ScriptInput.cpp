/*
 * Sends one script command on to SDL as mouse or keyboard events. isInput separates the commands
 * that post can deliver from those the caller must carry out itself, and ScriptRunner asks it
 * before posting. A click becomes a press and a release at one point; for a clickcell the canvas
 * first turns the cell into such a point.
 */
#include "window/ScriptInput.h"

#include "graphics/Point.h"
#include "platform/SdlInput.h"
#include "window/LoaderCanvas.h"

#include <string>

using platform::SdlInput;

bool ScriptInput::isInput(Script::Kind kind)
{
    // The other kinds are excluded by name, so a new one counts as input until it is listed here.
    return kind != Script::Kind::Dump && kind != Script::Kind::Shot && kind != Script::Kind::Minimise &&
           kind != Script::Kind::Restore && kind != Script::Kind::Hold && kind != Script::Kind::Quit;
}

bool ScriptInput::post(platform::WindowId window, LoaderCanvas& canvas, const Script::Command& c, std::string& error)
{
    bool taken = true;
    switch (c.kind) {
    case Script::Kind::Press:
    case Script::Kind::Release:
        taken = SdlInput::button(window, c.x, c.y, c.right, c.kind == Script::Kind::Press);
        break;
    case Script::Kind::Click:
        taken = SdlInput::button(window, c.x, c.y, false, true) && SdlInput::button(window, c.x, c.y, false, false);
        break;
    case Script::Kind::Move:
        taken = SdlInput::move(window, c.x, c.y);
        break;
    case Script::Kind::ClickCell: {
        Point p;
        if (!canvas.cellCenter(c.x, c.y, p)) {
            error = "there is no ball at cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
            return false;
        }
        taken = SdlInput::button(window, p.x, p.y, false, true) && SdlInput::button(window, p.x, p.y, false, false);
        break;
    }
    case Script::Kind::Key:
        taken = SdlInput::key(window, c.text);
        break;
    case Script::Kind::Type:
        // Each character is a key of its own. After the first refusal the rest are not posted, but
        // those already taken are not called back.
        for (char ch : c.text)
            taken = taken && SdlInput::key(window, std::string(1, ch));
        break;
    case Script::Kind::Dump:
    case Script::Kind::Shot:
    case Script::Kind::Minimise:
    case Script::Kind::Restore:
    case Script::Kind::Hold:
    case Script::Kind::Quit:
        break;
    }
    if (!taken)
        error = "the window system did not take the input (its window is gone or its queue is full)";
    return taken;
}
