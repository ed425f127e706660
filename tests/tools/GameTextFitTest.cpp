// The texts the game lays out itself, measured at build time with the game's fonts:
// the high-score panel's headings and the name prompt, in each language's code page,
// and the question before the table is cleared, in its panel.
#include "Art.h"
#include "DataFileReader.h"
#include "GameTextFit.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Reads the data file from the content sources, so the tests measure against the real panel
// numbers and the real English texts.
DataFileLists shippedDataFile()
{
    std::ifstream in(std::string(SPRONGLE_CONTENT_DIR) + "/sprongy.dat", std::ios::binary);
    // The extra brackets round the first iterator keep the compiler from taking this line for a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DataFileReader::read(Bytes(text.begin(), text.end()));
}

TEST(GameTextFit, HeadingsAndPromptsTooLongForThePanelAreNamedWithTheirPixels)
{
    const DataFileLists lists = shippedDataFile();
    const Layout layout(lists.params);
    const std::string wide(40, 'W');
    // Each case replaces at most one text of the English list. Slot 0 means that nothing is
    // replaced, so the first text cannot be tested this way. The Cyrillic prompt is given in bytes
    // of its own code page, where 0xC6 is one letter, so its 60 bytes are 60 letters.
    const struct {
        const char* what;
        int slot;
        std::string text;
        int page;
        const char* where; // empty: it fits
    } cases[] = {
        {"the shipped English", 0, "", platform::CodePage::kWestern, ""},
        {"a heading that meets its neighbour", 2, "Levels reached so far", platform::CodePage::kWestern,
         "meets a heading beside it"},
        {"a first heading that leaves the panel", 1, wide, platform::CodePage::kWestern, "leaves the panel"},
        {"a prompt wider than the panel", 4, wide + wide, platform::CodePage::kWestern, "name prompt"},
        {"a Cyrillic prompt", 5, std::string(60, '\xC6'), platform::CodePage::kCyrillic, "name prompt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> texts = lists.texts;
        if (c.slot > 0)
            texts[static_cast<std::size_t>(c.slot)] = c.text;
        const std::vector<std::string> found = GameTextFit::check(layout, texts, c.page, "xx");
        if (*c.where == 0) {
            // The message is built only when the expectation fails, that is when the list holds
            // something, so front() is never called on an empty list.
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        // One text too long must give one complaint, not a second for a neighbour. The assertion
        // also guards the found[0] below.
        ASSERT_EQ(found.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(found[0].rfind("xx: \"", 0), 0u) << found[0];
        EXPECT_NE(found[0].find(" px too large for "), std::string::npos) << found[0];
        EXPECT_NE(found[0].find(c.where), std::string::npos) << found[0];
    }
    // The code page is state of the whole process. The Cyrillic case runs last, so a page left
    // changed would show here and would reach the tests that follow.
    EXPECT_EQ(platform::CodePage::current(), platform::CodePage::kWestern) << "the process's code page is put back";
}

TEST(GameTextFit, ATextIsReportedInUtf8FromItsCodePage)
{
    const DataFileLists lists = shippedDataFile();
    std::vector<std::string> texts = lists.texts;
    texts[4] = std::string(80, '\xFF'); // "я" in Windows-1251
    const std::vector<std::string> found =
        GameTextFit::check(Layout(lists.params), texts, platform::CodePage::kCyrillic, "ru");
    ASSERT_EQ(found.size(), 1u);
    // Nine bytes are the five of ru: and the opening quote, then two letters of two bytes each in
    // UTF-8. The single byte 0xFF must not come through as it was given.
    EXPECT_EQ(found[0].substr(0, 9), "ru: \"\xD1\x8F\xD1\x8F") << found[0];
}

TEST(GameTextFit, TheQuestionMustEndAboveItsButtonsAndItsTitleStayInItsMargins)
{
    // The space at the end lets three copies join into one long question that can still break
    // between words. The case of 60 letters without a space has nowhere to break.
    const std::string words = "Do you really want to clear the high-score table? ";
    const struct {
        const char* what;
        std::string title, question;
        const char* where; // empty: it fits
    } cases[] = {
        {"the shipped English", "Sprongle", "Do you really want to clear the high-score table?", ""},
        {"a title wider than the panel", std::string(40, 'W'), "Clear?", "the title of the question's panel"},
        {"a word wider than a line", "Sprongle", std::string(60, 'W'), "a line of the question's panel"},
        {"a question of too many lines", "Sprongle", words + words + words, "too many lines above its buttons"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> found =
            GameTextFit::question(Art::Size::confirmW, Art::Size::confirmH, Art::Size::confirmButtonH, c.title, c.question, platform::CodePage::kWestern, "xx");
        if (*c.where == 0) {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        ASSERT_FALSE(found.empty());
        // Unlike the headings, a case may give more than one complaint here; the expected one must
        // be the last.
        EXPECT_NE(found.back().find(c.where), std::string::npos) << found.back();
    }
}

} // namespace
