/*
 * Shows a modal box through SDL and turns the button hit into an Answer. When boxes are switched
 * off or SDL cannot show one, show() prints the text and returns a fallback answer instead. The
 * owner window and the headless switch are atomics shared by the static methods.
 */
#include "platform/MessageBox.h"

#include "platform/SdlText.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<bool> gHeadless{false};
std::atomic<SDL_Window*> gOwner{nullptr};
}

void MessageBox::setOwner(SDL_Window* window)
{
    // The first window set stays the owner; a later one is ignored until clearOwner() has been
    // called for the first.
    SDL_Window* none = nullptr;
    gOwner.compare_exchange_strong(none, window);
}

void MessageBox::clearOwner(SDL_Window* window)
{
    // Does nothing unless this very window is the owner, so another window's going leaves the
    // owner in place.
    gOwner.compare_exchange_strong(window, nullptr);
}

void MessageBox::setHeadless(bool headless)
{
    gHeadless = headless;
}

MessageBox::Answer MessageBox::show(const std::string& title, const std::string& text, Buttons buttons)
{
    Answer fallback = buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    if (!gHeadless) {
        const SDL_MessageBoxButtonData ok[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(Answer::Ok), "OK"}};
        const SDL_MessageBoxButtonData yesNo[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(Answer::No), "No"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(Answer::Yes), "Yes"}};
        // Named strings, because data keeps bare pointers into them until the box closes.
        std::string utf8Title = SdlText::toUtf8(title), utf8Text = SdlText::toUtf8(text);
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = gOwner.load();
        data.title = utf8Title.c_str();
        data.message = utf8Text.c_str();
        data.numbuttons = buttons == Buttons::YesNo ? 2 : 1;
        data.buttons = buttons == Buttons::YesNo ? yesNo : ok;
        // Stays negative when the box is closed without a button, which then counts as the
        // fallback. Otherwise it holds the button's id, which is the Answer's own number.
        int hit = -1;
        if (SDL_ShowMessageBox(&data, &hit) == 0)
            return hit < 0 ? fallback : Answer(hit);
        // No way to show a box (no display): say it on the terminal instead.
    }
    std::fprintf(stderr, "%s: %s\n", title.empty() ? "sprongle" : SdlText::toUtf8(title).c_str(),
                 SdlText::toUtf8(text).c_str());
    return fallback;
}

} // namespace platform
