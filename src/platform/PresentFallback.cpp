/*
 * Tries surface first and renderer second, stops at the first empty answer, and keeps a flag for
 * each outcome so that a later window does not repeat a line already said.
 */
#include "platform/PresentFallback.h"

namespace platform {

PresentPath PresentFallback::decide(PresentPath chosen, const std::function<std::string()>& surface,
                                    const std::function<std::string()>& renderer, std::string& said)
{
    // Cleared first, so the early returns leave the caller nothing to print even if the string
    // came in holding an older line.
    said.clear();
    if (chosen != PresentPath::Surface)
        return chosen;
    const std::string noSurface = surface();
    if (noSurface.empty())
        return PresentPath::Surface;
    const std::string noRenderer = renderer();
    if (noRenderer.empty()) {
        if (verbose_ && !toldFallback_)
            said = "sprongle: display output: no window surface here (" + noSurface +
                   "); the renderer instead, whole picture\n";
        toldFallback_ = true;
        return PresentPath::Renderer;
    }
    // Without either the window stays up and blank: the player must hear why.
    if (!toldFailure_)
        said = "sprongle: cannot show the picture: no window surface (" + noSurface + ") and no renderer (" +
               noRenderer + ")\n";
    toldFailure_ = true;
    return PresentPath::Surface;
}

} // namespace platform
