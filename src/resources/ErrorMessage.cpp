/*
 * Routes each message through one process-wide handler pointer.
 */
#include "resources/ErrorMessage.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<ErrorMessage::Handler> installed{nullptr};

}  // namespace

void ErrorMessage::setHandler(Handler handler)
{
    installed.store(handler);
}

void ErrorMessage::show(const char* title, const char* text)
{
    // Loaded once, so the pointer tested is the one called, whatever another thread stores
    // meanwhile.
    if (Handler handler = installed.load()) {
        handler(title, text);
        return;
    }
    std::fprintf(stderr, "sprongle: %s: %s\n", title, text);
}
