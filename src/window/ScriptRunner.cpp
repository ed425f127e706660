#include "window/ScriptRunner.h"

#include "graphics/Image.h"
#include "graphics/Point.h"
#include "platform/SdlInput.h"
#include "platform/WindowSystem.h"
#include "window/Component.h"
#include "window/ImageFile.h"
#include "window/LoaderCanvas.h"

#include <chrono>
#include <thread>

using platform::SdlInput;
using platform::WindowSystem;

namespace {

// How long the window may take to hand input over before the runner gives up
// on it (it then is busy closing).
constexpr int kDeliveryTimeoutMs = 2000;
constexpr int kShowTimeoutMs = 10000;

} // namespace

ScriptRunner::ScriptRunner(Script script, std::string sourceName, std::FILE* out)
    : script(std::move(script)), sourceName(std::move(sourceName)), out(out)
{
}

void ScriptRunner::beforeLogicStep(int frame)
{
    if (!canvas || closing)
        return;
    waitForCanvas();
    const auto& commands = script.commands();
    bool fed = false;
    while (next < commands.size() && commands[next].frame <= frame && !closing) {
        const Script::Command& c = commands[next++];
        execute(c, frame);
        fed = fed || (c.kind != Script::Kind::Dump && c.kind != Script::Kind::Shot);
    }
    if (fed)
        SdlInput::waitDelivered(kDeliveryTimeoutMs);
    if (next == commands.size())
        requestClose();
}

void ScriptRunner::waitForCanvas()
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

void ScriptRunner::execute(const Script::Command& c, int frame)
{
    platform::WindowId w = canvas->canvasComponent()->getWindow();
    switch (c.kind) {
    case Script::Kind::Press:
    case Script::Kind::Release:
        SdlInput::button(w, c.x, c.y, c.right, c.kind == Script::Kind::Press);
        break;
    case Script::Kind::Click:
        SdlInput::button(w, c.x, c.y, false, true);
        SdlInput::button(w, c.x, c.y, false, false);
        break;
    case Script::Kind::Move:
        SdlInput::move(w, c.x, c.y);
        break;
    case Script::Kind::ClickCell: {
        Point p;
        if (!canvas->cellCenter(c.x, c.y, p)) {
            fail(c, "there is no ball at cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
            break;
        }
        SdlInput::button(w, p.x, p.y, false, true);
        SdlInput::button(w, p.x, p.y, false, false);
        break;
    }
    case Script::Kind::Key:
        SdlInput::key(w, c.text);
        break;
    case Script::Kind::Type:
        for (char ch : c.text)
            SdlInput::key(w, std::string(1, ch));
        break;
    case Script::Kind::Dump: {
        std::string json = "{\"frame\":" + std::to_string(frame);
        canvas->appendDumpFields(json);
        json += "}\n";
        std::fputs(json.c_str(), out);
        std::fflush(out);
        break;
    }
    case Script::Kind::Shot: {
        lang::Ref<Image> picture = canvas->getBackBuffer();
        std::string error;
        if (!picture || !ImageFile::writePng(*picture, c.text, error))
            fail(c, picture ? error : "the game has no picture yet");
        break;
    }
    case Script::Kind::Quit:
        requestClose();
        break;
    }
}

void ScriptRunner::fail(const Script::Command& c, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", sourceName.c_str(), c.line, what.c_str());
    failed_ = true;
}
