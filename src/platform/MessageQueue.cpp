#include "platform/MessageQueue.h"

#include <SDL.h>

#include <chrono>
#include <memory>

namespace platform {

void MessageQueue::open(bool ownWait)
{
    ownWait_ = ownWait;
    if (ownWait_)
        SDL_AddEventWatch(&MessageQueue::noteArrival, this);
    eventType_ = SDL_RegisterEvents(1);
    open_ = true;
}

void MessageQueue::stopPosting()
{
    open_ = false;
}

void MessageQueue::close()
{
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, eventType_, eventType_) == 1) {
        if (e.user.code == kPostMessage)
            delete static_cast<Message*>(e.user.data1);
        else if (e.user.code == kPostCall)
            delete static_cast<std::function<void()>*>(e.user.data1);
    }
    pending_.clear();
    if (ownWait_)
        SDL_DelEventWatch(&MessageQueue::noteArrival, this);
    wakePosted_ = false;
}

bool MessageQueue::push(PostKind kind, void* data)
{
    if (!open_)
        return false;
    SDL_Event e{};
    e.type = eventType_;
    e.user.code = kind;
    e.user.data1 = data;
    return SDL_PushEvent(&e) == 1;
}

bool MessageQueue::post(const Message& message)
{
    auto copy = std::make_unique<Message>(message);
    if (!push(kPostMessage, copy.get()))
        return false;
    copy.release();
    return true;
}

bool MessageQueue::call(std::function<void()> work)
{
    auto copy = std::make_unique<std::function<void()>>(std::move(work));
    if (!push(kPostCall, copy.get()))
        return false;
    copy.release();
    return true;
}

void MessageQueue::wake()
{
    if (!wakePosted_.exchange(true) && !push(kPostWake, nullptr))
        wakePosted_ = false;
}

bool MessageQueue::take(Message& out)
{
    if (pending_.empty())
        return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
}

void MessageQueue::drop(WindowId window)
{
    std::erase_if(pending_, [window](const Message& m) { return m.window == window && m.id != MessageId::Quit; });
}

MessageQueue::Read MessageQueue::poll(SDL_Event& e)
{
    // What SDL holds already comes first. Reading the display again (SDL's pump: a
    // read of the connection for each event and one more, and a look at each
    // device monitor) is left out right after a wait, which has just done it and
    // does it again before it sleeps.
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        return handle(e);
    if (justPumped_) {
        justPumped_ = false;
        return Read::Nothing;
    }
    // A polling pass of SDL ends at the events queued when it began; what
    // was posted since waits behind, and is taken here.
    if (!SDL_PollEvent(&e) && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1)
        return Read::Nothing;
    return handle(e);
}

MessageQueue::Read MessageQueue::wait(SDL_Event& e)
{
    if (ownWait_) {
        // The safety limit covers events SDL adds itself, which pass no watch.
        std::unique_lock<std::mutex> hold(arrivalLock_);
        arrival_.wait_for(hold, std::chrono::milliseconds(100), [this] { return arrived_; });
        arrived_ = false;
        return Read::Nothing;
    }
    if (!SDL_WaitEvent(&e))
        return Read::Nothing;
    justPumped_ = true;
    return handle(e);
}

MessageQueue::Read MessageQueue::handle(const SDL_Event& e)
{
    if (e.type != eventType_)
        return Read::Sdl;
    if (e.user.code == kPostMessage) {
        std::unique_ptr<Message> m(static_cast<Message*>(e.user.data1));
        pending_.push_back(*m);
    } else if (e.user.code == kPostCall) {
        std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(e.user.data1));
        (*work)();
    } else {
        wakePosted_ = false;
    }
    return Read::Ours;
}

int MessageQueue::noteArrival(void* queue, SDL_Event* e)
{
    // SDL marks the end of each polling pass with an event of its own.
    if (e->type == SDL_POLLSENTINEL)
        return 1;
    auto* self = static_cast<MessageQueue*>(queue);
    std::lock_guard<std::mutex> hold(self->arrivalLock_);
    self->arrived_ = true;
    self->arrival_.notify_one();
    return 1;
}

} // namespace platform
