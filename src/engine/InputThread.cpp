#include "engine/InputThread.h"

#include "engine/GameCanvas.h"
#include "platform/SdlThread.h"
#include "runtime/Exception.h"
#include "runtime/FaultReport.h"
#include "runtime/Synchronized.h"
#include "window/Event.h"

InputThread::InputThread(GameCanvas* owner) : canvas(owner)
{
    start();
}

bool InputThread::instanceOf(const char* className) const
{
    return isClassName(className, "InputThread") || Thread::instanceOf(className);
}

// Without the wake-up the thread would sleep out its wait for events, so every stop of
// the canvas (and so every exit of the game) took up to three seconds.
void InputThread::requestStop()
{
    stopRequested = true;
    lang::Synchronized guard(&canvas->inputQueue, true);
    canvas->inputQueue.notifyAll();
}

// The queue's monitor is never held while handleEvent runs, so the window thread can keep
// queueing and the game can post events of its own from inside handleEvent. The canvas
// monitor is held around it, as around every other call into the game's sprites.
void InputThread::run()
{
    lang::Vector& queue = canvas->inputQueue;
    while (!stopRequested) {
        try {
            {
                lang::Synchronized guard(&queue, true);
                canvas->inputIdle = false;
                if (queue.size() > 0) {
                    canvas->currentEvent = static_cast<Event*>(queue.elementAt(0));
                    queue.removeElementAt(0);
                }
            }
            {
                // Game code changes sprites here, and sprites have no locks of their own.
                lang::Synchronized game(canvas, true);
                canvas->handleEvent();
            }
            canvas->currentEvent = nullptr;
            {
                lang::Synchronized guard(&queue, true);
                if (queue.size() == 0) {
                    canvas->inputIdle = true;
                    queue.notifyAll();
                }
                while (queue.size() == 0 && !stopRequested)
                    queue.wait(kQueueWait);
            }
        } catch (lang::Exception* e) {
            canvas->currentEvent = nullptr;
            lang::FaultReport::standard().report("the input thread's handling of an event", e);
            e->release();
        }
    }
    lang::Synchronized guard(&queue, true);
    queue.removeAllElements();
    canvas->inputIdle = true;
    queue.notifyAll();
    // Clicks start sounds from here; a failed one leaves SDL's error text on this thread.
    platform::SdlThread::releaseThreadState();
}
