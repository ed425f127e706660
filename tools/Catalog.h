#pragma once

#include "Bytes.h"
#include "PluralRule.h"

#include <map>
#include <string>
#include <vector>

// One language's translations, read from the catalog msgfmt makes of its PO file.
// Texts it does not translate come back in English, as gettext gives them.
class Catalog {
public:
    // English: every text as it is written.
    Catalog();
    // Reads a compiled catalog (a .mo file); throws BuildError naming `language` and
    // what is wrong when the bytes are not one.
    static Catalog read(const Bytes& mo, const std::string& language);

    // "" for English, otherwise the PO file's name (de, pt_BR).
    const std::string& language() const { return language_; }
    bool isEnglish() const { return language_.empty(); }

    std::string text(const std::string& english, const std::string& context = "") const;
    // The form of a text that goes with the number n, by the language's plural rule.
    std::string plural(const std::string& singular, const std::string& pluralForm, unsigned long n) const;
    // The language's way of writing a whole number: digits in groups of three with its
    // thousands separator (a translatable text of its own).
    std::string number(long n) const;
    std::string thousandsSeparator() const;

    static constexpr const char* kSeparatorContext = "thousands separator";

private:
    std::string language_;
    std::map<std::string, std::vector<std::string>> translations_; // key: context EOT msgid
    PluralRule rule_;
};
