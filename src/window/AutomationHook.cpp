#include "window/AutomationHook.h"

#include "platform/WindowSystem.h"
#include "window/Component.h"
#include "window/LoaderCanvas.h"

void AutomationHook::requestClose()
{
    if (closing || !canvas)
        return;
    closing = true;
    platform::Message m;
    m.id = platform::MessageId::CloseRequest;
    m.window = canvas->canvasComponent()->getWindowHandle();
    platform::WindowSystem::post(m);
}
