#pragma once

#include <functional>
#include <string>
#include <vector>

// Which languages the player reads, best first, found the way desktop programs find
// them: the --lang option for one run, else LANGUAGE (a colon-separated list), else
// the first of LC_ALL, LC_MESSAGES and LANG that is set. English is the archive's own
// language and always there, so a list ends where English comes in, and an empty list
// means English.
class LanguageChoice {
public:
    // The environment's value of a variable, or null when it is not set.
    using Environment = std::function<const char*(const char* name)>;

    // `forced` is the --lang value, empty when none was given.
    static std::vector<std::string> choose(const std::string& forced, const Environment& environment);
    // The process's own environment.
    static Environment processEnvironment();

    // What to look for for one locale name, most exact first: "pt_BR.UTF-8" gives pt_BR
    // and pt, "sr_RS@latin" gives sr_RS@latin, sr@latin, sr_RS and sr. English and the
    // C locale give none; so does a name that is not a locale name at all.
    static std::vector<std::string> candidates(const std::string& locale);
    // A locale name the game can use: letters for the language, then an optional
    // territory, code set and modifier. Nothing else is accepted, as the names become
    // parts of archive entry names.
    static bool isLocaleName(const std::string& locale);
};
