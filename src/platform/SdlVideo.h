#pragma once

#include "platform/PresentFallback.h"
#include "platform/SdlPresenter.h"
#include "platform/SurfaceRect.h"
#include "platform/WindowScale.h"
#include "platform/WindowSystem.h"

#include <cstdint>
#include <string>

namespace platform {

// SDL's video, events and timers for one run of the window system: starting
// them (and saying plainly why there is no display when there is none), how
// windows will reach the screen, the windows' first size and scale mode, and
// what the desktop offers. Main thread only.
class SdlVideo {
public:
    // False, with the reason in error and SDL left as it was, when there is
    // no video at all or the present path asked for is not one.
    bool open(const WindowSystem::Options& options, std::string& error);
    // The timers first (nothing posts after that), then video and events.
    static void closeTimers();
    static void close();

    bool headless() const { return headless_; }
    // SDL runs without a display (offscreen or dummy driver): nothing wakes its wait.
    bool invisible() const { return invisible_; }
    // The new top-level windows' size as a multiple of their client size.
    int scale() const { return scale_; }
    bool scaleChosen() const { return scaleChosen_; }
    // How new top-level windows' pictures grow with them: the last mode set.
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    bool scaleModeChosen() const { return scaleModeChosen_; }
    PresentPath presentPath() const { return presentPath_; }
    bool verbose() const { return verbose_; }
    const std::string& presentDescription() const { return presentDescription_; }
    // What this run's windows do when their surface cannot be had.
    PresentFallback& fallback() { return fallback_; }

    // The usable part of the desktop, the screen's bits per pixel, and the
    // largest whole factor of the game's client size that fits the desktop.
    static SurfaceRect workArea();
    static int screenBitsPerPixel();
    // The bits each pixel of a screen is stored in, as the game counts a screen's
    // bits per pixel: format is SDL's for the desktop, xBits the X server's bits per
    // pixel for the screen's depth (0 where there is no X server to ask).
    static int bitsPerPixel(std::uint32_t format, int xBits);
    static int largestScale();
    // The scale mode that suits the screen the game shows on (WindowScale::defaultMode).
    static ScaleMode screenDefaultMode();

private:
    // False (and why in error) when SDL fell back to a driver that shows
    // nothing, which a player never asks for without naming it.
    bool displayUsable(const char* driver, std::string& error) const;
    bool choosePresentPath(PresentPath asked, std::string& error);

    bool headless_ = false;
    bool invisible_ = false;
    int scale_ = 1;
    bool scaleChosen_ = false;
    ScaleMode scaleMode_ = ScaleMode::Sharp;
    bool scaleModeChosen_ = false;
    PresentPath presentPath_ = PresentPath::Surface;
    bool verbose_ = false;
    std::string presentDescription_;
    PresentFallback fallback_;
};

} // namespace platform
