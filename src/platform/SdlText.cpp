/*
 * Returns text that already passes as UTF-8 unchanged, and hands anything else, whole, to
 * CodePage.
 */
#include "platform/SdlText.h"

#include "platform/CodePage.h"

namespace platform {

namespace {

bool validUtf8(const std::string& text)
{
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t follow;
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        // i is below n, so the subtraction cannot wrap; a sequence cut short by the end fails
        // here, before the loop indexes past it.
        if (n - i - 1 < follow)
            return false;
        // E9 74 E9 fails here: E9 calls for two continuation bytes, but 74 & C0 is 40.
        for (size_t k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}

} // namespace

std::string SdlText::toUtf8(const std::string& text)
{
    // Empty and pure ASCII text also return here.
    if (validUtf8(text))
        return text;
    return CodePage::toUtf8(text);
}

} // namespace platform
