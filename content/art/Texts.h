#pragma once

#include "Catalog.h"

#include <string>
#include <vector>

// The words in the pictures. Every text the art draws goes through tr(), trc() or
// trn(), which give it in the language being drawn; the build finds these calls (with
// xgettext) to make the translators' template, so a text drawn without them would
// never be translated.
namespace Texts {

// Draws in `catalog`'s language for as long as it lives, and keeps the texts that did
// not fit where they were drawn.
class Language {
public:
    explicit Language(const Catalog& catalog);
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    const Catalog& catalog() const { return catalog_; }
    // One line a text that did not fit: the text, by how many pixels, and where.
    const std::vector<std::string>& overflows() const { return overflows_; }
    void report(std::string overflow) { overflows_.push_back(std::move(overflow)); }
    // How many texts were drawn: a picture that draws none is the same in every language.
    int textsDrawn() const { return textsDrawn_; }
    void countText() { ++textsDrawn_; }

private:
    const Catalog& catalog_;
    Language* outer_;
    std::vector<std::string> overflows_;
    int textsDrawn_ = 0;
};

std::string tr(const char* english);
// For a text whose English is used in two places with different meanings.
std::string trc(const char* context, const char* english);
// A text with a number in it: "%s" in the chosen form stands for the number, written
// as the language writes numbers.
std::string trn(const char* singular, const char* plural, unsigned long n);
// A number as the language writes it (1,600 in English, 1.600 in German).
std::string number(long n);
// The language being drawn, as its catalog names it ("en" for English): for the
// layout of its text.
std::string languageTag();

// Says that `text` is `pixels` too large for `where` (wider than its box, or lower
// than its page). The build fails once the language is drawn, listing every such text.
void overflow(const std::string& text, double pixels, const std::string& where);

} // namespace Texts
