#pragma once

#include <string>

namespace platform {

// Text for SDL, which takes UTF-8. The game's own texts are 8-bit, in the code
// page of the player's language (CodePage), while file names and system messages
// are UTF-8 already; 8-bit text with accents is practically never valid UTF-8, so
// valid UTF-8 is kept and anything else is read in the code page.
class SdlText {
public:
    static std::string toUtf8(const std::string& text);
};

} // namespace platform
