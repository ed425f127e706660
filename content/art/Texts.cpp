/*
 * Looks up the art's texts in the catalog of the innermost living Language on the calling thread,
 * or in a default-built one when there is none. That Language also counts the lookups and collects
 * the overflow messages.
 */
#include "Texts.h"

#include <cmath>

namespace Texts {

namespace {

const Catalog& english()
{
    static const Catalog catalog;
    return catalog;
}

// The pictures of one language are drawn by one thread, one after the other.
thread_local Language* current = nullptr;

const Catalog& catalog()
{
    if (current == nullptr)
        return english();
    current->countText();
    return current->catalog();
}

} // namespace

// Languages nest like a stack through `outer_`: destroy them in reverse order, on the thread that
// made them, or `current` is left dangling.
Language::Language(const Catalog& catalog) : catalog_(catalog), outer_(current) { current = this; }
Language::~Language() { current = outer_; }

std::string tr(const char* english) { return catalog().text(english); }
std::string trc(const char* context, const char* english) { return catalog().text(english, context); }

std::string trn(const char* singular, const char* plural, unsigned long n)
{
    std::string text = catalog().plural(singular, plural, n);
    // Only the first "%s" is filled in; number() goes through catalog() again, so such a text
    // counts twice.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, number(static_cast<long>(n)));
    return text;
}

std::string number(long n) { return catalog().number(n); }

std::string languageTag()
{
    // Reads `current` directly, so asking for the tag counts no text.
    return current == nullptr || current->catalog().isEnglish() ? "en" : current->catalog().language();
}

void overflow(const std::string& text, double pixels, const std::string& where)
{
    if (current == nullptr)
        return;
    const std::string language = current->catalog().isEnglish() ? "en" : current->catalog().language();
    // Rounds up: 0.2 px over is reported as 1.
    current->report(language + ": \"" + text + "\" is " + std::to_string(static_cast<int>(std::ceil(pixels))) +
                    " px too large for " + where);
}

} // namespace Texts
