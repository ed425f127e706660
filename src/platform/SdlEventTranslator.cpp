/*
 * Sorts SDL events by type, finds the window whose presenter has the event's SDL id, and adds
 * messages to the queue for that window or for the target the tree picks. Window, key and mouse
 * events have a helper each; an event whose id matches no window is dropped, except for one
 * fallback for keys. The held-button flags outlive a single event because mouse messages report
 * them. needsPresent and the mouse position are written under the tree's mutex.
 */
#include "platform/SdlEventTranslator.h"

#include "platform/SdlKeys.h"
#include "platform/WindowSystem.h"

namespace platform {

SdlEventTranslator::SdlEventTranslator(WindowTree& tree, MessageQueue& queue) : tree_(tree), queue_(queue) {}

void SdlEventTranslator::reset()
{
    leftDown_ = rightDown_ = false;
}

Window* SdlEventTranslator::bySdlId(Uint32 sdlId) const
{
    // Windows without a presenter are skipped, so a result that is not null has one to call.
    for (auto& [id, w] : tree_.windows())
        if (w->presenter && w->presenter->sdlId() == sdlId)
            return w.get();
    return nullptr;
}

void SdlEventTranslator::translate(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        // An interrupt or the session ending: close every window the normal way.
        for (auto& [id, w] : tree_.windows())
            if (!w->parent)
                queue_.add(Message::make(MessageId::CloseRequest, id));
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Other buttons, such as the middle one, give no message and leave the held flags as they
        // were.
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
            break;
        Window* top = bySdlId(e.button.windowID);
        if (!top)
            break;
        bool right = e.button.button == SDL_BUTTON_RIGHT;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        (right ? rightDown_ : leftDown_) = down;
        // The flag has already changed here: a left press reports left as true in its own message,
        // and a left release reports it as false.
        mouse(down ? MessageId::ButtonDown : MessageId::ButtonUp, *top, e.button.x, e.button.y, right);
        break;
    }
    case SDL_MOUSEMOTION:
        if (Window* top = bySdlId(e.motion.windowID))
            mouse(MessageId::MouseMove, *top, e.motion.x, e.motion.y, false);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key);
        break;
    default:
        break;
    }
}

void SdlEventTranslator::windowEvent(const SDL_WindowEvent& e)
{
    Window* top = bySdlId(e.windowID);
    if (!top)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    // SDL sends this for sizes set by the program too, unlike SDL_WINDOWEVENT_RESIZED.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        std::lock_guard<std::mutex> hold(tree_.mutex());
        top->presenter->resized();
        top->needsPresent = true;
        break;
    }
    case SDL_WINDOWEVENT_MOVED: {
        Message m = Message::make(MessageId::Move, top->id);
        // The bounds change before the message is queued, so whoever handles Move finds the new
        // position in the window as well.
        m.x = top->bounds.x = e.data1;
        m.y = top->bounds.y = e.data2;
        queue_.add(m);
        queue_.add(Message::make(MessageId::PositionChanged, top->id));
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        queue_.add(Message::make(MessageId::PositionChanged, top->id));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The game has no bigger windowed size: the request is the frame's to answer.
        // (Some window managers call a full-screen window maximised; that one is left alone.)
        if (!top->fullScreen) {
            top->presenter->restore();
            queue_.add(Message::make(MessageId::Maximize, top->id));
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        Message m = Message::make(MessageId::Activate, top->id);
        m.flag = true;
        queue_.add(m);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // With the focus gone, the release of a held button may never arrive. The capture and both
        // flags are dropped now, or later moves would report a button still down.
        if (tree_.captures(*top))
            WindowSystem::releaseCapture();
        leftDown_ = rightDown_ = false;
        queue_.add(Message::make(MessageId::Activate, top->id));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        queue_.add(Message::make(MessageId::CloseRequest, top->id));
        break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE: {
        // No motion comes while the pointer is elsewhere: ask where it went.
        std::lock_guard<std::mutex> hold(tree_.mutex());
        top->presenter->pointer(top->mouseX, top->mouseY);
        break;
    }
    default:
        break;
    }
}

void SdlEventTranslator::key(const SDL_KeyboardEvent& e)
{
    Window* top = bySdlId(e.windowID);
    // A key event names no window when none has the keyboard focus. With a single window in the
    // tree there is no doubt which one it is for; with more, the key is dropped.
    if (!top && tree_.windows().size() == 1)
        top = tree_.windows().begin()->second.get();
    if (!top || !top->presenter)
        return;
    SDL_Keycode sym = e.keysym.sym;
    Uint16 mod = e.keysym.mod;
    if (e.type == SDL_KEYUP) {
        // A release carries a different code from its press where the two differ: the A key
        // without Shift goes down as 97 and comes up as 65. A key without a number gives no
        // release message.
        int vk = SdlKeys::virtualKey(sym);
        if (vk) {
            Message m = Message::make(MessageId::KeyUp, tree_.keyTarget(*top));
            m.key = vk;
            queue_.add(m);
        }
        return;
    }
    int text = -1;
    if (SdlKeys::givesText(sym, mod)) {
        // The layout's character arrives as the text event right behind the press.
        SDL_Event next;
        // The peek covers all event types, so it sees the head of the queue. Looking for text
        // events alone could take the text of a later press and give it to this key.
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            text = SdlKeys::textCode(next.text.text);
        }
    }
    Message m = Message::make(MessageId::KeyDown, tree_.keyTarget(*top));
    // text is still -1 when no text event followed, and pressCode then works from the key and its
    // modifiers.
    m.key = SdlKeys::pressCode(sym, mod, text);
    queue_.add(m);
}

void SdlEventTranslator::mouse(MessageId id, Window& top, int windowX, int windowY, bool right)
{
    int cx = 0, cy = 0;
    top.presenter->toClient(windowX, windowY, cx, cy);
    {
        std::lock_guard<std::mutex> hold(tree_.mutex());
        top.mouseX = cx;
        top.mouseY = cy;
    }
    bool captured = tree_.capture() != 0;
    WindowId target = tree_.mouseTarget(top, cx, cy);
    // Without a target no message goes out, but the position stored above stays.
    if (!target)
        return;
    // The cursor request is queued ahead of the move it belongs to, and is left out while a window
    // holds the capture.
    if (id == MessageId::MouseMove && !captured) {
        Message c = Message::make(MessageId::SetCursor, target);
        c.flag = true;
        queue_.add(c);
    }
    Message m = Message::make(id, target);
    m.x = cx;
    m.y = cy;
    // For a button message right tells which button changed; for a move it tells whether the right
    // one is held. left is the held state in both, so a right press while the left is down has
    // both true.
    m.right = id == MessageId::MouseMove ? rightDown_ : right;
    m.left = leftDown_;
    queue_.add(m);
}

} // namespace platform
