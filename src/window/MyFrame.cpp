#include "window/MyFrame.h"

#include "graphics/GraphicsI.h"
#include "graphics/Image.h"
#include "platform/Clock.h"
#include "platform/WindowSystem.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"

#include <algorithm>
#include <cmath>

using platform::Message;
using platform::MessageId;
using platform::WindowSystem;

namespace {

constexpr int kTimerId = 1;
constexpr int kTimerMs = 100;
constexpr int kLoadingX = 198;
constexpr int kLoadingY = 276;
constexpr int kLogoY = 35;

} // namespace

MyFrame::MyFrame(CanvasFactory factory) : factory(std::move(factory))
{
}

MyFrame::~MyFrame() = default;

bool MyFrame::instanceOf(const char* className) const
{
    return isClassName(className, "MyFrame") || LoaderFrame::instanceOf(className);
}

int MyFrame::loadingOpacity(int ticks)
{
    double s = std::sin(((ticks * 30) % 360) * 0.008726644444444445);
    return std::min(128, std::max(0, int(s * 128.0)));
}

bool MyFrame::create(Component* parentComponent, const Rectangle* r)
{
    if (!Frame::create(parentComponent, r))
        return false;
    Color grey(0xFF666666u);
    setBackground(&grey);
    {
        lang::Synchronized guard(this, true);
        for (const char* name : {"loading.gif", "loading.png", "loading.jpg"}) {
            splash = lang::make<Image>(lang::String(name));
            if (splash->isLoaded())
                break;
            splash = nullptr;
        }
        if (!splash)
            splash = lang::make<Image>(lang::String("+logo"));
        loadingImage = lang::make<Image>(lang::String("+loading"));
        logo = lang::make<Image>(lang::String("logo.png"));
        splashY = (480 - splash->getHeight()) / 2;
        offscreen = lang::make<Image>(640, 480, true);
    }
    WindowSystem::setTitle(window, lang::String::loadResourceString(102).c_str());
    // The game's icon, as the desktop shows it elsewhere; an archive without one
    // leaves the desktop's own.
    lang::Ref<Image> icon = lang::make<Image>(lang::String("+icon.png"));
    if (icon->getSurface())
        WindowSystem::setIcon(window, *icon->getSurface());

    lang::Ref<LoaderCanvas> made = factory();
    Rectangle canvasBounds(0, 0, 640, 480);
    made->canvasComponent()->create(this, &canvasBounds);
    startLoading(made.get(), "+datfile", "Sprongle");

    setVisible(true);
    WindowSystem::setTimer(window, kTimerId, kTimerMs);
    // The loader works while the loading screen shows; the game starts once the wait
    // is over.
    holdStart();
    startLoader();
    bool quit = !waitSplash();
    WindowSystem::killTimer(window, kTimerId);
    if (quit) {
        // The program ends without a game: the loader stops at its next item.
        stopCanvas();
        if (loaderThread)
            loaderThread->join(0);
        loaderThread = nullptr;
        return false;
    }
    releaseStart();
    made->canvasComponent()->requestFocus();
    return true;
}

bool MyFrame::waitSplash()
{
    std::uint32_t start = platform::Clock::ticks();
    // A press made before everything is in still asks to skip the rest of the wait:
    // it is kept until loading is done (the loading screen's timer wakes this loop).
    bool skipAsked = false;
    Message m;
    while (platform::Clock::ticks() - start < std::uint32_t(splashWaitMs)) {
        {
            lang::Synchronized guard(this, true);
            if (!splash)
                break;
        }
        if (!WindowSystem::peekMessage(m) && !WindowSystem::getMessage(m))
            return false;
        if (m.id == MessageId::Quit)
            return false;
        // Once everything is in, the player need not sit out the rest of the wait.
        const bool press = m.id == MessageId::KeyDown || m.id == MessageId::ButtonDown;
        skipAsked = skipAsked || press;
        if (skipAsked && loaded()) {
            if (!press)
                Component::dispatch(m);
            break;
        }
        Component::dispatch(m);
    }
    return true;
}

std::intptr_t MyFrame::handleMessage(const Message& m)
{
    if (m.id == MessageId::Timer) {
        ++ticks;
        WindowSystem::invalidate(window, nullptr, false);
        return 0;
    }
    return LoaderFrame::handleMessage(m);
}

void MyFrame::update(Graphics* g)
{
    lang::Synchronized guard(this, true);
    if (!offscreen)
        return;
    lang::Ref<GraphicsI> screen = offscreen->getGraphics();
    Color fill(0xFF50504Cu);
    screen->setColor(&fill);
    screen->fillRect(0, 0, 640, 480);
    if (splash && splash->isLoaded())
        screen->drawImage(splash.get(), (640 - splash->getWidth()) / 2, splashY);
    if (loadingImage && loadingImage->isLoaded()) {
        screen->getHelper()->opacity = loadingOpacity(ticks);
        screen->drawImage(loadingImage.get(), kLoadingX, kLoadingY);
        // Only the sign pulses: the logo after it is drawn as it is.
        screen->getHelper()->opacity = 128;
    }
    if (logo && logo->isLoaded())
        screen->drawImage(logo.get(), (640 - logo->getWidth()) / 2, kLogoY);
    screen->dispose();
    g->drawImage(offscreen.get(), 0, 0);
}

void MyFrame::eraseBackground(Graphics*)
{
}

void MyFrame::loadingFinished()
{
    LoaderFrame::loadingFinished();
    lang::Synchronized guard(this, true);
    splash = nullptr;
    logo = nullptr;
    offscreen = nullptr;
    loadingImage = nullptr;
}
