#pragma once

#include "window/Component.h"

// A top-level window: a 640 x 480 client area, centred on the desktop, or
// covering the screen in full-screen mode.
class Frame : public Component {
public:
    Frame();

    bool instanceOf(const char* className) const override;

    // Creates the top-level window (parent, if given, is only its owner).
    bool create(Component* parent, const Rectangle* bounds) override;
    void eraseBackground(Graphics* g) override;
    platform::WindowId getWindowHandle() const override;
    std::intptr_t handleMessage(const platform::Message& message) override;

    // Leaves full screen and asks for the window to be destroyed, from any thread.
    virtual void close();
    // The window is being destroyed.
    virtual void onDestroy();
    // The close box or the window manager asked to close: destroys the window.
    virtual void onClose();
    // The window was activated or deactivated; on activation the focus goes back.
    virtual void onActivate(bool active);

    // Switches between full screen and a centred window. Leaving full screen
    // needs windowedAllowed or force.
    void setFullScreen(bool on, bool force);
    bool isFullScreen() const { return fullScreen; }
    // Whether a screen of this many bits per pixel can show the game in a window.
    static bool windowedScreen(int bitsPerPixel);

protected:
    // Where the window goes: centred in the work area, or over the whole screen.
    virtual void place();

    std::atomic<bool> fullScreen{false};
    bool windowedAllowed = true;
};
