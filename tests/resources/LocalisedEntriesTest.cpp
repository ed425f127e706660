/*
 * Builds one archive with English entries at its root and partial German and French copies under
 * lang/, then checks which copy is read as the language list changes. Languages and data directory
 * are static settings of ResourceLibrary, so the short-lived library objects made here all see
 * them, and TearDown has to clear them. The string table is checked apart from the other entries,
 * through String::loadResourceString.
 */
#include "TempDir.h"
#include "ZipBuilder.h"

#include "resources/ResourceLibrary.h"
#include "runtime/String.h"

#include <gtest/gtest.h>

namespace {

// An archive with English entries and a German and a French copy of some of them.
class LocalisedEntries : public testing::Test {
protected:
    // The gaps are deliberate: German has no page.png, and French has neither title.png nor
    // strings.txt, so falling back can be seen entry by entry.
    void SetUp() override
    {
        ZipBuilder()
            .add("title.png", "english title")
            .add("page.png", "english page")
            .add("strings.txt", "101\tClear the table?\n102\tSprongle\n")
            .add("lang/de/title.png", "german title")
            .add("lang/de/strings.txt", "101\tTabelle leeren?\n102\tSprongle\n")
            .add("lang/fr/page.png", "french page")
            .write(dir.file(ResourceLibrary::kFileName));
        ResourceLibrary::setDataDirectory(dir.path());
        ResourceLibrary::installStringLoader();
    }
    void TearDown() override
    {
        ResourceLibrary::setLanguages({});
        ResourceLibrary::setDataDirectory("");
    }

    // Both ways of reading an entry (the one for entries the game cannot do without
    // says why it failed) take the same language's copy.
    static std::string read(const std::string& name)
    {
        std::vector<unsigned char> bytes, checked;
        std::string error;
        // This overload is given no place for an error, so its bytes are compared with those of
        // the checked one below.
        ResourceLibrary().read(name, bytes);
        EXPECT_TRUE(ResourceLibrary().read(name, checked, error)) << error;
        EXPECT_EQ(bytes, checked) << name;
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir dir;
};

// The choice is made for each entry by itself. With fr before de, the page is French but the title
// German, because French has no title. "DE" finds the folder lang/de, so case is ignored, and
// names work with or without the plus.
TEST_F(LocalisedEntries, EachEntryComesFromTheBestLanguageThatHasItElseEnglish)
{
    const struct {
        std::vector<std::string> languages;
        const char* title;
        const char* page;
    } cases[] = {
        {{}, "english title", "english page"},
        {{"de"}, "german title", "english page"},
        {{"fr", "de"}, "german title", "french page"},
        {{"it"}, "english title", "english page"},
        {{"DE"}, "german title", "english page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.languages));
        ResourceLibrary::setLanguages(c.languages);
        EXPECT_EQ(read("+title.png"), c.title);
        EXPECT_EQ(read("page.png"), c.page);
        EXPECT_TRUE(ResourceLibrary().contains("page.png"));
    }
}

TEST_F(LocalisedEntries, TheStringTableFollowsTheLanguageChosenLast)
{
    ResourceLibrary::setLanguages({"fr", "de"});
    EXPECT_STREQ(lang::String::loadResourceString(101).c_str(), "Tabelle leeren?");
    // French comes first in the list but has no strings.txt, so the answer is de, the language the
    // table came from.
    EXPECT_EQ(ResourceLibrary().language(), "de");
    // Text 101 has already been loaded in German, so this change must also drop what was loaded;
    // French then falls back to the English table, reported as an empty language.
    ResourceLibrary::setLanguages({"fr"});
    EXPECT_STREQ(lang::String::loadResourceString(101).c_str(), "Clear the table?");
    EXPECT_EQ(ResourceLibrary().language(), "");
}

} // namespace
