#pragma once

#include <string>

namespace platform {

// The 8-bit code page of the game's own texts (the data file's texts, the names in the
// high-score table): Windows-1252 for western languages unless the language's texts
// ask for another Windows page: 1250 (central Europe: Polish, Czech, ...), 1251
// (Cyrillic), 1253 (Greek) or 1254 (Turkish). Process-wide: set once at start-up,
// before any text is drawn.
class CodePage {
public:
    static constexpr int kWestern = 1252;
    static constexpr int kCentral = 1250;
    static constexpr int kCyrillic = 1251;
    static constexpr int kGreek = 1253;
    static constexpr int kTurkish = 1254;

    static bool isKnown(int page)
    {
        return page == kWestern || page == kCentral || page == kCyrillic || page == kGreek || page == kTurkish;
    }
    // An unknown page leaves the current one.
    static void set(int page);
    static int current();

    static char32_t toUnicode(unsigned char c) { return toUnicode(c, current()); }
    static char32_t toUnicode(unsigned char c, int page);
    // 8-bit text of the current page as UTF-8.
    static std::string toUtf8(const std::string& text);
    // UTF-8 text as 8-bit text of `page`. False when the text is not UTF-8 or holds a
    // character the page lacks; `bad` then holds that character (or the bad bytes).
    static bool fromUtf8(const std::string& utf8, int page, std::string& out, std::string& bad);
    // UTF-8 text as 8-bit text of the current page, for showing: a character the page
    // lacks becomes its letter without accents where it has one, else '?', so that a
    // name typed in one language still reads in another. False when the text is not
    // UTF-8 (out is then left empty).
    static bool fromUtf8Nearest(const std::string& utf8, std::string& out);
    // Whether the byte is a letter of the current page beyond ASCII (é, ł, ж, ...): the
    // characters a player's name may hold besides A-Z, a-z, digits and a few marks.
    static bool isLetter(unsigned char c);
};

} // namespace platform
