/*
 * Applies two optional texts of the string table to process-wide settings, the code page first and
 * then the thousands separator. Each is checked on its own, so a bad code page does not keep the
 * separator from being set.
 */
#include "resources/TextConventions.h"

#include "platform/CodePage.h"
#include "resources/ResourceLibrary.h"
#include "runtime/String.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void TextConventions::apply()
{
    const ResourceLibrary library;
    if (!library.isLoaded())
        return;
    const std::string page = library.loadString(kCodePageText);
    if (!page.empty()) {
        const int number = std::atoi(page.c_str());
        if (platform::CodePage::isKnown(number))
            platform::CodePage::set(number);
        else
            std::fprintf(stderr, "sprongle: %s: code page \"%s\" of language %s is not one the game knows\n",
                         library.path().c_str(), page.c_str(), library.language().c_str());
    }
    const std::string separator = library.loadString(kSeparatorText);
    if (separator.empty())
        return;
    // The size is in bytes: a no-break space written in UTF-8 takes two and is refused, while the
    // single byte of an 8-bit code page passes.
    if (separator.size() == 1)
        lang::String::setThousandsSeparator(separator[0]);
    else
        std::fprintf(stderr, "sprongle: %s: the thousands separator \"%s\" of language %s is not one character\n",
                     library.path().c_str(), separator.c_str(), library.language().c_str());
}
