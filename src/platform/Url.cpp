/*
 * Tests an address by its prefix and characters, and hands it to SDL to open only when it passes.
 */
#include "platform/Url.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace platform {

bool Url::isWebAddress(const std::string& address)
{
    std::string lower(address);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    bool clean = std::none_of(address.begin(), address.end(),
                              [](unsigned char c) { return c <= ' ' || c == 0x7F; });
    // Without a separator find gives npos and the sum wraps to 2, but scheme is false then.
    size_t hostStart = lower.find("://") + 3;
    return scheme && clean && address.size() > hostStart;
}

bool Url::open(const std::string& address)
{
    return isWebAddress(address) && SDL_OpenURL(address.c_str()) == 0;
}

} // namespace platform
