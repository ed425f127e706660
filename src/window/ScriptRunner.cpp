#include "window/ScriptRunner.h"

#include "graphics/Image.h"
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
    if (ScriptInput::isInput(c.kind)) {
        if (!ScriptInput::post(canvas->canvasComponent()->getWindow(), *canvas, c))
            fail(c, "there is no ball at cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        return;
    }
    switch (c.kind) {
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
    default:
        break;
    }
}

void ScriptRunner::fail(const Script::Command& c, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", sourceName.c_str(), c.line, what.c_str());
    failed_ = true;
}
