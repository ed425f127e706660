/*
 * Checks how locale names and environment variables become an ordered list of language folders to
 * try. `candidates` expands one locale name, and `choose` picks the setting that counts and joins
 * the candidates of its entries. An empty list means English, which needs no folder.
 */
#include "resources/LanguageChoice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Languages = std::vector<std::string>;

// Stands in for getenv: null for a variable that is absent, an empty text for one set to nothing.
// The map is captured by value, so the returned pointers stay valid as long as the function object
// lives.
LanguageChoice::Environment environment(const std::map<std::string, std::string>& values)
{
    return [values](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

// The encoding after the dot is dropped and the language is put in lower case, while the region
// keeps its case: "PT_br.utf8" gives pt_br, then pt. With a modifier, "sr_RS@latin" tries sr@latin
// before sr_RS, so losing the region is preferred to losing the script.
TEST(LanguageChoice, OneLocaleNameGivesItsLanguageFromTheMostExactForm)
{
    const struct {
        const char* locale;
        Languages expected;
    } cases[] = {
        {"de", {"de"}},
        {"de_DE.UTF-8", {"de_DE", "de"}},
        {"pt_BR", {"pt_BR", "pt"}},
        {"PT_br.utf8", {"pt_br", "pt"}},
        {"sr_RS@latin", {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
        {"ca@valencia", {"ca@valencia", "ca"}},
        // English is the archive's own; the C locale means English too.
        {"en", {}},
        {"en_GB.UTF-8", {}},
        {"C", {}},
        {"C.UTF-8", {}},
        {"POSIX", {}},
        // Names that would reach into other archive folders, or are no locale at all.
        {"../de", {}},
        {"de/x", {}},
        {"", {}},
        {"_DE", {}},
        {"de DE", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LanguageChoice::candidates(c.locale), c.expected);
    }
}

// The first setting that is not empty decides: the forced language, LANGUAGE, LC_ALL, LC_MESSAGES,
// then LANG. In "fr:en_US:de" English stops the list after fr, since English can always be
// supplied and de would never be reached. A forced "en" gives an empty list and does not fall
// through to LANGUAGE.
TEST(LanguageChoice, TheEnvironmentIsReadInTheDesktopsOrder)
{
    const struct {
        const char* what;
        std::string forced;
        std::map<std::string, std::string> variables;
        Languages expected;
    } cases[] = {
        {"nothing set", "", {}, {}},
        {"LANG alone", "", {{"LANG", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
        {"LC_MESSAGES before LANG", "", {{"LANG", "fr_FR"}, {"LC_MESSAGES", "nl_NL"}}, {"nl_NL", "nl"}},
        {"LC_ALL before LC_MESSAGES", "", {{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "nl_NL"}, {"LANG", "fr"}}, {"it_IT", "it"}},
        {"LANGUAGE before all", "", {{"LANGUAGE", "pl"}, {"LC_ALL", "it_IT"}, {"LANG", "fr"}}, {"pl"}},
        {"LANGUAGE even before the C locale", "", {{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, {"de"}},
        {"the C locale without LANGUAGE is English", "", {{"LC_ALL", "C"}, {"LANG", "de_DE"}}, {}},
        {"an empty variable is not set", "", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "es_ES"}}, {"es_ES", "es"}},
        {"LANGUAGE is a list", "", {{"LANGUAGE", "pt_BR:fr::de"}}, {"pt_BR", "pt", "fr", "de"}},
        {"English ends the list", "", {{"LANGUAGE", "fr:en_US:de"}}, {"fr"}},
        {"a bad entry is passed over", "", {{"LANGUAGE", "../x:de"}}, {"de"}},
        {"LANG=C is English", "", {{"LANG", "C.UTF-8"}}, {}},
        {"--lang wins", "de", {{"LANGUAGE", "fr"}, {"LANG", "it"}}, {"de"}},
        {"--lang en is English", "en", {{"LANGUAGE", "fr"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LanguageChoice::choose(c.forced, environment(c.variables)), c.expected);
    }
}

} // namespace
