/*
 * Frees the SDL thread-local storage of whichever thread calls it.
 */
#include "platform/SdlThread.h"

#include <SDL.h>

namespace platform {

void SdlThread::releaseThreadState()
{
    SDL_TLSCleanup();
}

} // namespace platform
