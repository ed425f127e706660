#include "window/ScriptRunner.h"

#include "graphics/Image.h"
#include "platform/ActivityCounts.h"
#include "platform/SdlInput.h"
#include "platform/WindowSystem.h"
#include "window/Component.h"
#include "window/ImageFile.h"
#include "window/ScriptInput.h"
#include "window/LoaderCanvas.h"

#include <chrono>
#include <thread>

using platform::SdlInput;
using platform::WindowSystem;

namespace {

// A window that is neither shown nor painted by then never will be: the start went
// wrong. The limit only ends such a run; it decides nothing about the game.
constexpr int kShowTimeoutMs = 60000;
// The window system's queue holds 65535 events and a typed character takes up to
// three: a longer text goes in parts, each handed to the game before the next.
constexpr std::size_t kTypePart = 1000;

} // namespace

ScriptRunner::ScriptRunner(Script script, std::string sourceName, std::FILE* out)
    : script(std::move(script)), sourceName(std::move(sourceName)), out(out)
{
}

void ScriptRunner::beforeLogicStep(int frame, const std::atomic<bool>& stopping)
{
    if (!canvas)
        return;
    // The close asked for is on its way: a step now would change the game it finds.
    if (closing) {
        standStill(stopping);
        return;
    }
    // A command that could not be carried out has ended the script; the close it
    // asked for may not have been taken yet.
    if (failed_) {
        requestClose();
        return;
    }
    waitForCanvas(stopping);
    if (closing || stopping)
        return;
    const auto& commands = script.commands();
    // This frame's commands, up to and with a quit or a hold.
    size_t end = next;
    bool quit = false, hold = false;
    while (end < commands.size() && commands[end].frame <= frame && !quit && !hold) {
        quit = commands[end].kind == Script::Kind::Quit;
        hold = commands[end++].kind == Script::Kind::Hold;
    }
    for (size_t i = next; i < end; ++i)
        if (!ScriptInput::isInput(commands[i].kind))
            output(commands[i], frame);
    bool fed = false;
    platform::WindowId window = canvas->canvasComponent()->getWindow();
    for (size_t i = next; i < end; ++i) {
        const Script::Command& c = commands[i];
        if (!ScriptInput::isInput(c.kind))
            continue;
        std::string error;
        if (!feed(window, c, fed, stopping, error)) {
            if (stopping)
                return;
            // What comes after it was written for a game that had this input.
            fail(c, error);
            next = commands.size();
            requestClose();
            return;
        }
    }
    next = end;
    if (fed && !SdlInput::waitDelivered(stopping))
        return;
    if (hold)
        standStill(stopping);
    else if (quit || next == commands.size())
        requestClose();
    if (closing)
        standStill(stopping);
}

void ScriptRunner::standStill(const std::atomic<bool>& stopping)
{
    while (!stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool ScriptRunner::feed(platform::WindowId window, const Script::Command& c, bool& fed,
                        const std::atomic<bool>& stopping, std::string& error)
{
    Script::Command part = c;
    for (std::size_t from = 0;; from += kTypePart) {
        if (c.kind == Script::Kind::Type)
            part.text = c.text.substr(from, kTypePart);
        if (!ScriptInput::post(window, *canvas, part, error))
            return false;
        fed = true;
        if (c.kind != Script::Kind::Type || from + kTypePart >= c.text.size())
            return true;
        if (!SdlInput::waitDelivered(stopping)) {
            error = "the window system did not hand the typed text on to the game";
            return false;
        }
    }
}

// The window manager minimises and shows a window in its own time: the frames after
// the command are those of a window that is hidden, or shown again.
void ScriptRunner::showWindow(const Script::Command& c, bool show)
{
    platform::WindowId top = canvas->canvasComponent()->getWindowHandle();
    WindowSystem::call([top, show] {
        if (show)
            WindowSystem::restore(top);
        else
            WindowSystem::minimise(top);
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kShowTimeoutMs);
    while (canvas->isShown() != show && !closing) {
        if (std::chrono::steady_clock::now() >= until) {
            fail(c, show ? "the window was not shown again" : "the window was not minimised (a window in view and a window manager are needed)");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ScriptRunner::waitForCanvas(const std::atomic<bool>& stopping)
{
    // The canvas is shown by a posted request just after it starts; input that
    // came sooner would land on the frame behind it. Its first window paint
    // comes later still, when the window has nothing else to do: that paint
    // gives the canvas its way onto the window and asks for the whole picture
    // to be drawn. Until it has happened a logic step draws nothing, so a shot
    // taken after it would show an empty picture, or none, depending on how the
    // threads ran.
    if (canvasShown)
        return;
    canvasShown = true;
    Component* component = canvas->canvasComponent();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kShowTimeoutMs);
    while (!(WindowSystem::visible(component->getWindow()) && component->getPaintCount() > 0)) {
        if (stopping)
            return;
        if (std::chrono::steady_clock::now() >= until) {
            // The script was written for the game in view; without it, it means nothing.
            std::fprintf(stderr, "%s: the game's window was not shown and painted within %d ms\n",
                         sourceName.c_str(), kShowTimeoutMs);
            failed_ = true;
            requestClose();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ScriptRunner::output(const Script::Command& c, int frame)
{
    switch (c.kind) {
    case Script::Kind::Dump: {
        std::string json = "{\"frame\":" + std::to_string(frame);
        canvas->appendDumpFields(json);
        json += "}\n";
        std::fputs(json.c_str(), out);
        std::fflush(out);
        // Beside the dump, not in it: how often the sound device called depends on the
        // wall time the run took, and a dump is the same on every run.
        platform::ActivityCounts::report();
        break;
    }
    case Script::Kind::Minimise:
    case Script::Kind::Restore:
        showWindow(c, c.kind == Script::Kind::Restore);
        break;
    case Script::Kind::Shot: {
        lang::Ref<Image> picture = canvas->getBackBuffer();
        std::string error;
        if (!picture || !ImageFile::writePng(*picture, c.text, error))
            fail(c, picture ? error : "the game has no picture yet");
        break;
    }
    default:
        break;
    }
}

void ScriptRunner::fail(const Script::Command& c, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", sourceName.c_str(), c.line, what.c_str());
    failed_ = true;
}
