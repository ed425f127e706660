#pragma once

#include "platform/CursorHandle.h"
#include "platform/SdlPresenter.h"
#include "platform/Surface.h"
#include "platform/SurfaceRect.h"
#include "platform/WindowHandler.h"
#include "platform/WindowMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The window system the game's windows live in: SDL windows for top-level
// windows, areas of their client buffers for child windows, and a message
// loop of our own message set, handled on the main thread.
//
// Calls marked "main thread" must come from the thread that called start();
// from any other thread they do nothing. Calls marked "any thread" are posted
// to the main thread when they come from elsewhere, so they never block.
class WindowSystem {
public:
    struct Options {
        bool headless = false; // SDL's offscreen video; nothing appears on a screen
        int scale = 0;         // window size as a multiple of the client size; 0: the largest that fits
        // Automatic: SPRONGLE_PRESENT if set, else what suits the machine's renderer.
        PresentPath present = PresentPath::Automatic;
        // Unset: what suits the screen (WindowScale::defaultMode), until a stored choice says otherwise.
        std::optional<ScaleMode> scaleMode;
        // Each window says on standard error where its picture goes whenever that changes.
        bool verbose = false;
    };

    // "auto", "gpu" or "surface" (the option's and SPRONGLE_PRESENT's words).
    static bool parsePresentPath(const std::string& name, PresentPath& path);
    // How windows reach the screen in this run, and why, in words for --verbose.
    static const std::string& presentDescription();

    // Main thread. Starts SDL's video, events and timers. False (with the
    // reason in error) when there is no video at all.
    static bool start(const Options& options, std::string& error);
    static void stop();
    static bool started();
    static bool headless();
    // Whether the window size was chosen for this run (Options::scale).
    static bool scaleChosen();
    // Whether the scale mode was chosen for this run (Options::scaleMode).
    static bool scaleModeChosen();
    // The largest whole factor of the client size that fits the usable desktop.
    static int largestScale();
    static bool onMainThread();

    // The longest gap between two presses that still counts as a double click.
    static std::uint32_t doubleClickTime() { return 500; }

    // The usable part of the desktop, and the screen's bits per pixel.
    static SurfaceRect workArea();
    static int screenBitsPerPixel();

    // Main thread. Creates a window bound to handler: a top-level window when
    // parent is 0 (bounds: where its client area goes on the screen, and its
    // size), else a child at bounds inside the parent's client area. The
    // handler receives Create before this returns. Windows start hidden.
    // Answers 0 when no window could be made.
    static WindowId create(WindowHandler* handler, WindowId parent, const SurfaceRect& bounds, bool topmost);
    // Why the last top-level window could not be made.
    static const std::string& lastError();
    // Main thread. Destroy, then FinalDestroy, to the window and all its children.
    static void destroy(WindowId window);

    // Main thread.
    static void move(WindowId window, int x, int y);
    static void resize(WindowId window, int width, int height);
    static void setTitle(WindowId window, const std::string& title);
    static void setIcon(WindowId window, const Surface& icon);
    static void setFullScreen(WindowId window, bool on);
    // A top-level window's windowed size as a whole factor of its client size,
    // at most largestScale(); and the factor it has now (0 for no such window).
    static void setScale(WindowId window, int scale);
    static int windowedScale(WindowId window);
    // A top-level window's real size on the screen, beside the whole factors: any
    // windowed size, centred on the work area (full screen, the size it leaves full
    // screen at); and its size now, false for no such window.
    static void setWindowSize(WindowId window, int width, int height);
    static bool windowSize(WindowId window, int& width, int& height);
    // The scale mode that suits the screen the game shows on (WindowScale::defaultMode).
    static ScaleMode screenDefaultMode();
    // How a top-level window's picture grows with it; new windows take the last one set.
    static void setScaleMode(WindowId window, ScaleMode mode);
    static void setTopmost(WindowId window, bool on);
    static void minimise(WindowId window);
    static void restore(WindowId window);
    static bool minimised(WindowId window);
    static void showCursor(const CursorHandle* cursor);
    // Gives a window the keyboard focus; answers the window that had it, or 0
    // when none had it or the call came from another thread (then nothing changes).
    static WindowId setFocus(WindowId window);
    static WindowId focus();
    // Mouse messages go to the capturing window wherever the pointer is. A
    // window that loses the capture (released, or taken by another) gets CaptureLost.
    static void setCapture(WindowId window);
    static void releaseCapture();
    static WindowId capture();
    // Timer messages every ms milliseconds until killed or the window goes.
    static void setTimer(WindowId window, int timerId, int ms);
    static void killTimer(WindowId window, int timerId);

    // Any thread.
    static void show(WindowId window, bool visible);
    static bool visible(WindowId window);
    // Null area: the whole client area.
    static void invalidate(WindowId window, const SurfaceRect* area, bool erase);
    static bool post(const Message& message);
    static void postQuit(int exitCode);
    // Runs work on the main thread after everything posted before it.
    static bool call(std::function<void()> work);
    // The pointer's last known position in the window's client coordinates.
    static bool mousePosition(WindowId window, int& x, int& y);
    // The client buffer a window draws into (its top-level window's) and the
    // window's area in it; null when the window does not exist.
    static std::shared_ptr<Surface> clientBuffer(WindowId window, SurfaceRect& area);
    // The SDL window id and window coordinates of a client position, for
    // input made up by the automation.
    static bool toSdlWindow(WindowId window, int clientX, int clientY, std::uint32_t& sdlId, int& windowX,
                            int& windowY);
    // A drawing thread calls this after changing a client buffer, so that the
    // main thread shows the change.
    static void bufferChanged();

    // Main thread: the message loop. getMessage waits for the next message and
    // answers false for Quit; peekMessage answers false at once when none is
    // waiting. Paint messages come when nothing else is waiting.
    static bool getMessage(Message& out);
    static bool peekMessage(Message& out);
    static void dispatch(const Message& message);
    // Hands a message to its window's handler at once.
    static std::intptr_t send(const Message& message);
};

} // namespace platform
