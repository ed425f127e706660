#pragma once

#include "runtime/Ref.h"
#include "window/LoaderFrame.h"

#include <functional>

class Image;

// The game's main window: shows the loading screen (the splash picture, a
// pulsing "loading" sign and the logo) while the game's canvas is made and the
// loader thread fills it, for a fixed wait that a click or a key ends early once
// everything is loaded; then the game starts.
class MyFrame : public LoaderFrame {
public:
    // Makes the game's canvas; the frame makes it its child.
    using CanvasFactory = std::function<lang::Ref<LoaderCanvas>()>;

    static constexpr int kSplashWaitMs = 6000;

    explicit MyFrame(CanvasFactory factory);
    ~MyFrame() override;

    bool instanceOf(const char* className) const override;

    // Creates the window and starts the loader, shows the loading screen for the
    // wait, then lets the game start. False when no window was made, or when a quit
    // message came during the wait (the program then ends, the loader stopped).
    bool create(Component* parent, const Rectangle* bounds) override;
    std::intptr_t handleMessage(const platform::Message& message) override;
    void update(Graphics* g) override;
    void eraseBackground(Graphics* g) override;
    void loadingFinished() override;

    // How long the loading screen stays at most before the game starts (0 in headless runs).
    void setSplashWait(int ms) { splashWaitMs = ms; }

    // The pulsing sign's opacity after a number of 100 ms ticks: 0 to 127 and
    // back over 12 ticks.
    static int loadingOpacity(int ticks);

protected:
    lang::Ref<Image> splash;
    lang::Ref<Image> logo;
    lang::Ref<Image> offscreen;
    lang::Ref<Image> loadingImage;
    int ticks = 0;
    int splashY = 0;

private:
    // Runs the window's messages until the wait is over; false when a quit message came.
    bool waitSplash();

    CanvasFactory factory;
    int splashWaitMs = kSplashWaitMs;
};
