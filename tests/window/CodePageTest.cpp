/*
 * Checks the conversion between UTF-8 and the 8-bit Windows code pages, strict and approximate,
 * and the choice of the current page. The strict conversion is told its page, while the way back,
 * the approximate conversion and the letter test work in the current page. That page is state
 * shared by the whole process, so each test that changes it puts the earlier one back at its end.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using platform::CodePage;

TEST(CodePage, TextGoesIntoAPageThatHoldsItsLettersAndComesBackTheSame)
{
    // Some literals are split because a hex escape takes in every hex digit that follows: in
    // "\xA3" "atwy" the a would otherwise become part of the number.
    const struct {
        const char* utf8;
        int page;
        const char* eightBit;
    } cases[] = {
        {"Imię", CodePage::kCentral, "Imi\xEA"},
        {"Łatwy źródło", CodePage::kCentral, "\xA3" "atwy \x9F" "r\xF3" "d\xB3" "o"},
        {"Größe €", CodePage::kWestern, "Gr\xF6\xDF" "e \x80"},
        {"Bien joué\xC2\xA0!", CodePage::kWestern, "Bien jou\xE9\xA0!"},
        {"plain", CodePage::kCentral, "plain"},
        {"Новая игра…", CodePage::kCyrillic, "\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0\x85"},
        {"Їжак ґанок Ёё", CodePage::kCyrillic, "\xAF\xE6\xE0\xEA \xB4\xE0\xED\xEE\xEA \xA8\xB8"},
        {"Νέο παιχνίδι", CodePage::kGreek, "\xCD\xDD\xEF \xF0\xE1\xE9\xF7\xED\xDF\xE4\xE9"},
        {"Άς ΐ", CodePage::kGreek, "\xA2\xF2 \xC0"},
        {"Yeni oyun: İğ ış Şş", CodePage::kTurkish, "Yeni oyun: \xDD\xF0 \xFD\xFE \xDE\xFE"},
    };
    for (const auto& c : cases) {
        std::string out, bad;
        ASSERT_TRUE(CodePage::fromUtf8(c.utf8, c.page, out, bad)) << c.utf8 << ": " << bad;
        EXPECT_EQ(out, c.eightBit) << c.utf8;
        const int before = CodePage::current();
        // toUtf8 has no page argument, so the bytes only read back as the same text once their own
        // page is current.
        CodePage::set(c.page);
        EXPECT_EQ(CodePage::toUtf8(out), c.utf8);
        CodePage::set(before);
    }
}

TEST(CodePage, ALetterThePageLacksOrTextThatIsNotUtf8IsNamed)
{
    // For well-formed text the named piece is the whole character, two bytes for ę. For broken
    // text it is the first offending byte alone: the cut-off sequence E2 82 is reported as E2.
    const struct {
        const char* utf8;
        int page;
        const char* bad;
    } cases[] = {
        {"Imię", CodePage::kWestern, "ę"},
        {"Æble", CodePage::kCentral, "Æ"},
        {"caf\xE9", CodePage::kWestern, "\xE9"},
        {"\xE2\x82", CodePage::kWestern, "\xE2"},
        {"Ж", CodePage::kWestern, "Ж"},
        {"ğ", CodePage::kWestern, "ğ"},
        {"Ł", CodePage::kCyrillic, "Ł"},
        {"Ж", CodePage::kGreek, "Ж"},
        {"ž", CodePage::kTurkish, "ž"},
    };
    for (const auto& c : cases) {
        std::string out, bad;
        EXPECT_FALSE(CodePage::fromUtf8(c.utf8, c.page, out, bad)) << c.utf8;
        EXPECT_EQ(bad, c.bad) << c.utf8;
    }
}

// A name typed in one language, shown in another: what the page lacks is shown as near as it
// can be, never dropped, so the name keeps its length.
TEST(CodePage, TextForShowingKeepsWhatThePageHoldsAndComesNearestForTheRest)
{
    // Ł turns into a plain L where the page lacks it and stays A3 where the page has it. Cyrillic
    // has no near letter in the Western page, so the four letters of Иван, eight bytes in UTF-8,
    // give four question marks, one for each letter and not for each byte.
    const struct {
        const char* utf8;
        int page;
        const char* shown;
    } cases[] = {
        {"Zoé Noël", CodePage::kWestern, "Zo\xE9 No\xEBl"},
        {"Łukasz", CodePage::kWestern, "Lukasz"},
        {"Łukasz", CodePage::kCentral, "\xA3ukasz"},
        {"Jürgen Groß", CodePage::kCentral, "J\xFCrgen Gro\xDF"},
        {"Ørsted", CodePage::kCentral, "Orsted"},
        {"Иван", CodePage::kWestern, "????"},
        {"Ann", CodePage::kCentral, "Ann"},
    };
    const int before = CodePage::current();
    for (const auto& c : cases) {
        CodePage::set(c.page);
        std::string out;
        EXPECT_TRUE(CodePage::fromUtf8Nearest(c.utf8, out)) << c.utf8;
        EXPECT_EQ(out, c.shown) << c.utf8 << " in " << c.page;
    }
    // The string starts out filled to show that a failed conversion empties it instead of leaving
    // old text behind.
    std::string out = "left over";
    EXPECT_FALSE(CodePage::fromUtf8Nearest("Zo\xE9", out)) << "8-bit text is not UTF-8";
    EXPECT_EQ(out, "");
    CodePage::set(before);
}

TEST(CodePage, TheLettersOfAPageAreItsAccentedLettersNotItsSigns)
{
    // The answer depends on the page and not on the byte's range alone: D7 is the multiplication
    // sign although it sits among the Western letters, and B3 is ł in the Central page. Plain
    // ASCII letters such as a are not counted.
    const struct {
        int page;
        unsigned char byte;
        bool letter;
    } cases[] = {
        {CodePage::kWestern, 0xE9, true},  {CodePage::kWestern, 0xDF, true},  {CodePage::kWestern, 0x8A, true},
        {CodePage::kWestern, 0x80, false}, {CodePage::kWestern, 0xD7, false}, {CodePage::kWestern, 0xAB, false},
        {CodePage::kWestern, 0xA0, false}, {CodePage::kWestern, 'a', false},  {CodePage::kCentral, 0xB3, true},
        {CodePage::kCentral, 0xA3, true},  {CodePage::kCentral, 0x9F, true},  {CodePage::kCentral, 0xB0, false},
    };
    const int before = CodePage::current();
    for (const auto& c : cases) {
        CodePage::set(c.page);
        EXPECT_EQ(CodePage::isLetter(c.byte), c.letter) << c.page << ": " << int(c.byte);
    }
    CodePage::set(before);
}

TEST(CodePage, OnlyTheKnownPagesCanBeChosen)
{
    const int before = CodePage::current();
    // This holds only while the tests that ran earlier in the same process have restored the page
    // they found.
    EXPECT_EQ(before, CodePage::kWestern) << "the game starts in Windows-1252";
    for (int unknown : {437, 1255, 1249, 0}) {
        CodePage::set(unknown);
        EXPECT_EQ(CodePage::current(), before) << unknown;
    }
    for (int page : {CodePage::kCentral, CodePage::kCyrillic, CodePage::kGreek, CodePage::kTurkish}) {
        CodePage::set(page);
        EXPECT_EQ(CodePage::current(), page);
    }
    // One byte read under two pages shows that toUnicode follows the current page at once.
    CodePage::set(CodePage::kCentral);
    EXPECT_EQ(CodePage::toUnicode(0xB3), U'ł');
    CodePage::set(before);
    EXPECT_EQ(CodePage::toUnicode(0xB3), U'³');
}

} // namespace
