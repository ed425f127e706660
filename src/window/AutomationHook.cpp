#include "window/AutomationHook.h"

#include "platform/WindowSystem.h"
#include "window/Component.h"
#include "window/LoaderCanvas.h"

void AutomationHook::requestClose()
{
    if (closing || !canvas)
        return;
    platform::Message m;
    m.id = platform::MessageId::CloseRequest;
    m.window = canvas->canvasComponent()->getWindowHandle();
    // A queue filled by a script's input takes nothing more for a while: the request
    // is then made again at the next step, not forgotten with the run left going.
    closing = platform::WindowSystem::post(m);
}
