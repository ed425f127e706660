/*
 * Turns a forced locale or the environment's locale variables into an ordered list of language
 * names without duplicates. choose() picks the source and hands each name to addCandidates(),
 * which has candidates() split it and merges the result. A valid name with no candidates means
 * English or the C locale and ends a LANGUAGE list, while an invalid name is passed over.
 */
#include "resources/LanguageChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiAlnum(char c) { return isAsciiAlpha(c) || (c >= '0' && c <= '9'); }

std::string lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isEnglishOrC(const std::string& language)
{
    const std::string l = lower(language);
    return l == "c" || l == "posix" || l == "en";
}

// Adds the candidates of `locale`; false when the list ends there (English).
bool addCandidates(const std::string& locale, std::vector<std::string>& out)
{
    // Tested first because candidates() is also empty for an invalid name, which must not end the
    // list as English does.
    if (!LanguageChoice::isLocaleName(locale))
        return true;
    const std::vector<std::string> more = LanguageChoice::candidates(locale);
    if (more.empty())
        return false;
    for (const std::string& c : more)
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    return true;
}

} // namespace

bool LanguageChoice::isLocaleName(const std::string& locale)
{
    if (locale.empty() || locale.size() > 40)
        return false;
    std::size_t i = 0;
    while (i < locale.size() && isAsciiAlpha(locale[i]))
        ++i;
    if (i == 0 || i > 8)
        return false;
    // The rest: _TERRITORY, .codeset and @modifier, each of letters, digits and "-".
    for (; i < locale.size(); ++i) {
        const char c = locale[i];
        if (!isAsciiAlnum(c) && c != '_' && c != '.' && c != '@' && c != '-')
            return false;
    }
    return true;
}

std::vector<std::string> LanguageChoice::candidates(const std::string& locale)
{
    if (!isLocaleName(locale))
        return {};
    // The modifier keeps its "@" and the territory its "_", so the pieces join by plain
    // concatenation: "sr_RS@latin" splits into "sr", "_RS" and "@latin".
    std::string rest = locale, modifier;
    // The modifier comes off before the codeset, since erasing from the dot first would take it
    // along.
    if (const std::size_t at = rest.find('@'); at != std::string::npos) {
        modifier = rest.substr(at);
        rest.erase(at);
    }
    if (const std::size_t dot = rest.find('.'); dot != std::string::npos)
        rest.erase(dot);
    std::string language = rest, territory;
    if (const std::size_t underscore = rest.find('_'); underscore != std::string::npos) {
        language = rest.substr(0, underscore);
        territory = rest.substr(underscore);
    }
    if (isEnglishOrC(language))
        return {};
    // Only the language is lower-cased; territory and modifier keep their spelling, so "PT_BR"
    // gives "pt_BR" and "pt".
    language = lower(language);
    std::vector<std::string> out;
    if (!territory.empty() && !modifier.empty())
        out.push_back(language + territory + modifier);
    if (!modifier.empty())
        out.push_back(language + modifier);
    if (!territory.empty())
        out.push_back(language + territory);
    out.push_back(language);
    return out;
}

std::vector<std::string> LanguageChoice::choose(const std::string& forced, const Environment& environment)
{
    std::vector<std::string> out;
    if (!forced.empty()) {
        addCandidates(forced, out);
        return out;
    }
    const char* list = environment("LANGUAGE");
    if (list != nullptr && list[0] != '\0') {
        std::string all = list;
        std::size_t start = 0;
        // In "de::fr" the parts at 0 to 2 and 4 to 6 are taken and the empty one at 3 is skipped;
        // start then becomes 7, past the size of 6, and the loop ends.
        while (start <= all.size()) {
            std::size_t colon = all.find(':', start);
            if (colon == std::string::npos)
                colon = all.size();
            if (colon > start && !addCandidates(all.substr(start, colon - start), out))
                break;
            start = colon + 1;
        }
        // A non-empty LANGUAGE settles the choice even when it yields nothing; the variables below
        // are then not consulted.
        return out;
    }
    // An empty variable counts as not set, as the C library's locale rules have it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (value != nullptr && value[0] != '\0') {
            addCandidates(value, out);
            return out;
        }
    }
    return out;
}

LanguageChoice::Environment LanguageChoice::processEnvironment()
{
    return [](const char* name) -> const char* { return std::getenv(name); };
}
