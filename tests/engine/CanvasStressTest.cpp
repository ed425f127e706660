#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CanvasWindow.h"
#include "FakeFrameClock.h"
#include "Picture.h"
#include "engine/AnimateSprite.h"
#include "engine/FancyContainer.h"
#include "engine/GameCanvas.h"
#include "engine/NumberSprite.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "runtime/Synchronized.h"
#include "window/Event.h"

namespace {

// The game's handler changes sprites on the input thread, as the game does.
class BusyCanvas : public GameCanvas {
public:
    void handleEvent() override
    {
        if (currentEvent && mover)
            mover->moveTo(currentEvent->x % 100, currentEvent->y % 80, 3);
        handled++;
    }

    lang::Ref<AnimateSprite> mover;
    std::atomic<int> handled{0};
};

// Three threads of the game at once (the frame loop, the input thread, and the window thread
// painting and queueing), plus a fourth changing sprites as game code does, under the
// canvas monitor: run under the thread sanitizer this must report nothing, and the frames
// must keep coming. Sprites have no locks of their own, so the handler above, which takes
// no lock, is only safe because the input thread holds the canvas monitor around it.
TEST(CanvasStress, SpritesChangeWhileFramesRun)
{
    auto canvas = lang::make<BusyCanvas>();
    auto clock = lang::make<FakeFrameClock>();
    canvas->setFrameClock(clock.get());
    CanvasWindow window(canvas.get(), 120, 90);

    auto strip = solidImage(40, 10, 0x80FF8000);
    auto digits = solidImage(150, 10, 0xFF202020);
    canvas->mover = lang::make<AnimateSprite>(strip.get(), 4, 1);
    canvas->mover->setAnimation(1, true);
    auto pinger = lang::make<AnimateSprite>(strip.get(), 4, 1);
    pinger->setPingPong(true);
    pinger->setAnimation(1, true);
    auto score = lang::make<NumberSprite>();
    score->setImage(digits.get());
    auto panel = lang::make<FancyContainer>(60, 40);
    panel->setBackground(Color(0xFF000080u));
    panel->setLocation(30, 30);
    panel->add(pinger.get());
    canvas->setSpriteCount(3);
    canvas->setSprite(0, panel.get());
    canvas->setSprite(1, canvas->mover.get());
    canvas->setSprite(2, score.get());
    canvas->start();

    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (int i = 0; !done; i++) {
            {
                lang::Synchronized game(canvas.get(), true);
                score->setValue(i * 37);
                pinger->setLocation(i % 50, i % 30);
                pinger->setVisible(i % 7 != 0);
                canvas->mover->setColorFactors(64 + i % 64, 128, 128, 128);
                if (i % 50 == 0) {
                    auto extra = lang::make<AnimateSprite>(strip.get(), 4, 1);
                    panel->add(extra.get());
                }
                if (i % 400 == 0)
                    panel->removeAll();
            }
            std::this_thread::yield();
        }
    });

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Unpaced frames can outrun the input thread on a busy machine, so the run goes on until
    // both have done their share.
    auto enough = [&] { return canvas->getFrameCount() >= 3000 && canvas->handled.load() > 10; };
    for (int i = 0; !enough() && std::chrono::steady_clock::now() < deadline; i++) {
        auto e = lang::make<Event>(canvas.get(), i % 2 ? Event::MOUSE_MOVE : Event::MOUSE_DOWN, canvas.get());
        e->x = i;
        e->y = 2 * i;
        canvas->mouseMove(e.get(), e->x, e->y);
        Rectangle exposed(i % 100, i % 80, 20, 10);
        canvas->repaintRect(&exposed);
        if (i % 10 == 0) {
            canvas->repaint();
            window.pump();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    done = true;
    changer.join();
    canvas->stop();

    EXPECT_GE(canvas->getFrameCount(), 3000);
    EXPECT_GT(canvas->handled.load(), 10);
    EXPECT_GT(canvas->getFrameStats().paints, 0);
}

} // namespace
