#pragma once

#include "platform/WindowMessage.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

union SDL_Event;

namespace platform {

// The main thread's queue of window messages, and the way other threads reach
// it: a message or a piece of work posted from any thread travels as an SDL
// user event of ours, so that it takes its place among SDL's own events and
// wakes the main thread's wait.
//
// The messages made from one SDL event wait in a list of their own and are
// handed out before the next event is read.
class MessageQueue {
public:
    // Main thread, once SDL's events are up. ownWait: SDL cannot sleep in its
    // wait (no display: it polls every millisecond), so wait() sleeps here
    // instead until an event is added.
    void open(bool ownWait);
    // Main thread. Nothing can be posted once it returns.
    void stopPosting();
    // Main thread, after stopPosting and once the timer thread is gone: frees
    // what posted events still carry and drops every waiting message.
    void close();

    // Any thread. False when the queue is not open (nothing is posted).
    bool post(const Message& message);
    // Runs work on the main thread after everything posted before it.
    bool call(std::function<void()> work);
    // Wakes the main thread's wait, at most once until it has woken.
    void wake();

    // Main thread: the list of messages made from SDL events.
    void add(const Message& message) { pending_.push_back(message); }
    bool take(Message& out);
    // Drops what waits for a window that is gone.
    void drop(WindowId window);

    // What reading the next SDL event gave.
    enum class Read {
        Nothing, // no event (poll: none waiting; wait: poll again)
        Ours,    // handled here: a posted message joined the list, or posted work ran
        Sdl,     // an event of SDL's, in e for the caller to translate
    };
    // Main thread. Reads the next SDL event, if one is waiting.
    Read poll(SDL_Event& e);
    // Main thread. Sleeps until something arrives, and reads it as poll does.
    Read wait(SDL_Event& e);

private:
    // What an SDL user event of ours carries.
    enum PostKind { kPostMessage = 0, kPostCall = 1, kPostWake = 2 };

    bool push(PostKind kind, void* data);
    // Handles an event of ours; Sdl for SDL's own.
    Read handle(const SDL_Event& e);
    // Called by SDL on the adding thread for every event pushed.
    static int noteArrival(void* queue, SDL_Event* e);

    std::atomic<bool> open_{false};
    std::uint32_t eventType_ = 0;
    std::deque<Message> pending_;
    std::atomic<bool> wakePosted_{false};
    // SDL's wait read the display just before it returned.
    bool justPumped_ = false;

    bool ownWait_ = false;
    std::mutex arrivalLock_;
    std::condition_variable arrival_;
    bool arrived_ = false;
};

} // namespace platform
