#pragma once

#include "platform/SdlPresenter.h"

#include <functional>
#include <string>

namespace platform {

// What a new window does when the way chosen for the run cannot show its
// picture on this display: a window surface SDL cannot give (native Wayland
// with the surface's GPU copy turned off, or an X screen of 10 bits a colour,
// whose pixel layout SDL does not know) sends the window to the renderer. Each
// thing worth saying is said once a run, however many windows are made.
class PresentFallback {
public:
    explicit PresentFallback(bool verbose = false) : verbose_(verbose) {}

    // The path a new window uses. surface tries to get the window's surface and
    // renderer to set up the renderer path; each answers "" when it could, else
    // why not. renderer is tried only when the surface is chosen and cannot be
    // had; with neither, the window keeps the surface path, which tries again
    // at each present. said: the line for standard error, "" for none (the
    // fallback itself only with --verbose, its failure always).
    PresentPath decide(PresentPath chosen, const std::function<std::string()>& surface,
                       const std::function<std::string()>& renderer, std::string& said);

private:
    bool verbose_;
    bool toldFallback_ = false;
    bool toldFailure_ = false;
};

} // namespace platform
