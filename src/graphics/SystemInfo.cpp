#include "graphics/SystemInfo.h"

#include <langinfo.h>
#include <locale.h>

#include "platform/FontLibrary.h"
#include "runtime/String.h"

namespace {

// Read through a locale object of our own, so that the program's C locale
// (and with it number parsing) stays untouched.
void separator(nl_item item, char fallback, char* buffer, int size) {
    if (!buffer || size < 2) return;
    static const locale_t userLocale = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    const char* text = userLocale ? nl_langinfo_l(item, userLocale) : nullptr;
    char c = fallback;
    if (text && text[0] != '\0')
        // Beyond ASCII the separator is a multi-byte sequence (a no-break
        // space where a locale has one), which 8-bit text cannot hold.
        c = static_cast<unsigned char>(text[0]) >= 0x80 ? ' ' : text[0];
    buffer[0] = c;
    buffer[1] = '\0';
}

}  // namespace

bool fontSmoothingEnabled() {
    return platform::FontLibrary::instance().smoothingEnabled();
}

void decimalSeparator(char* buffer, int size) {
    separator(RADIXCHAR, '.', buffer, size);
}

void thousandsSeparator(char* buffer, int size) {
    if (!buffer || size < 2) return;
    buffer[0] = lang::String::thousandsSeparator();
    buffer[1] = '\0';
}

int screenBitsPerPixel() {
    return 32;
}
