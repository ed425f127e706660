// The translation machinery of the content builder: plural rules, catalogs compiled by
// the real msgfmt, the translated string table and data file, the test language, and
// the build stopping on a text too large for its place.

#include "BuiltContent.h"

#include "Catalog.h"
#include "Localiser.h"
#include "PluralRule.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PluralRule, PicksTheFormOfEachNumberAsTheLanguageWritesIt)
{
    // The last digit decides, except in the teens. 22 ends in 2 and its last two digits are not
    // below 20, so it takes form 1; 12 also ends in 2, but 12 is neither below 10 nor at least 20,
    // so it falls to form 2.
    const std::string polish = "n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2";
    const struct {
        std::string rule;
        unsigned long n;
        unsigned long form;
    } cases[] = {
        {"n != 1", 1, 0},   {"n != 1", 0, 1},   {"n != 1", 1000, 1}, {"n > 1", 0, 0},      {"n > 1", 1, 0},
        {"n > 1", 2, 1},    {polish, 1, 0},     {polish, 2, 1},      {polish, 4, 1},       {polish, 5, 2},
        {polish, 12, 2},    {polish, 22, 1},    {polish, 1000, 2},   {"(n % 100 == 1)", 101, 1},
        {"!(n <= 1)", 2, 1}, {"n/2 - 1", 9, 3}, {"0", 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluralRule(c.rule).form(c.n), c.form) << c.rule << " for " << c.n;
    // Without an expression the rule is the English one: form 0 for one, form 1 for other numbers.
    EXPECT_EQ(PluralRule().form(1), 0u);
    EXPECT_EQ(PluralRule().form(2), 1u);
}

TEST(PluralRule, AnExpressionThatDoesNotReadIsNamedWithWhere)
{
    // The list has a missing operand, an open bracket, half a choice, text after a complete
    // expression, nothing at all and an unknown variable. The empty string must be refused too,
    // not taken for the English default.
    for (const char* bad : {"n ==", "(n != 1", "n ? 1", "n != 1 x", "", "m != 1"}) {
        try {
            PluralRule rule(bad);
            ADD_FAILURE() << bad << " was read";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find("plural rule \"" + std::string(bad) + "\""), std::string::npos)
                << e.what();
        }
    }
}

// A folder of this test's own, for PO files and their catalogs.
class Compiled : public testing::Test {
protected:
    void SetUp() override
    {
        // The process number and the test's name keep tests that run side by side out of each
        // other's files. Process numbers come round again, so SetUp still clears what an earlier
        // run may have left.
        dir = fs::temp_directory_path() / ("sprongle-po-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Compiles `body` (PO entries) for `language` with msgfmt; the path of the catalog.
    std::string compile(const std::string& language, const std::string& plural, const std::string& body) const
    {
        const fs::path po = dir / (language + ".po"), mo = dir / (language + ".mo");
        // The entry with the empty msgid is the PO header, where msgfmt and the catalog's reader
        // find the character set and the plural rule. The temporary stream closes at the end of
        // the statement, before msgfmt opens the file.
        std::ofstream(po) << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                          << "\"Plural-Forms: " << plural << "\\n\"\n\n"
                          << body;
        const std::string command = std::string("'") + SPRONGLE_MSGFMT + "' --check -o '" + mo.string() + "' '" +
                                    po.string() + "' 2>" + (dir / "msgfmt.log").string();
        // An ASSERT cannot stand in a function that returns a value, so after a failure the test
        // goes on and reads a catalog that may not exist.
        EXPECT_EQ(std::system(command.c_str()), 0) << body;
        return mo.string();
    }

    static Catalog read(const std::string& mo, const std::string& language)
    {
        std::ifstream in(mo, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Catalog::read(bytes, language);
    }

    fs::path dir;
};

TEST_F(Compiled, ACatalogGivesTextsByContextAndPluralAndEnglishForTheRest)
{
    const Catalog pl = read(compile("pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
                                    "msgid \"Help\"\nmsgstr \"Pomoc\"\n\n"
                                    "msgctxt \"difficulty\"\nmsgid \"Easy\"\nmsgstr \"Łatwy\"\n\n"
                                    "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
                                    "msgid \"%s point\"\nmsgid_plural \"%s points\"\n"
                                    "msgstr[0] \"%s punkt\"\nmsgstr[1] \"%s punkty\"\nmsgstr[2] \"%s punktów\"\n\n"
                                    "msgctxt \"thousands separator\"\nmsgid \",\"\nmsgstr \"\xC2\xA0\"\n"),
                            "pl");
    EXPECT_EQ(pl.language(), "pl");
    EXPECT_EQ(pl.text("Help"), "Pomoc");
    EXPECT_EQ(pl.text("Easy", "difficulty"), "Łatwy");
    EXPECT_EQ(pl.text("Easy"), "Easy") << "the context is part of the text's name";
    // An entry with an empty translation must act like one that is not there: the player sees the
    // English text, not a blank.
    EXPECT_EQ(pl.text("Untranslated"), "Untranslated");
    EXPECT_EQ(pl.text("Not in the catalog"), "Not in the catalog");
    EXPECT_EQ(pl.plural("%s point", "%s points", 1), "%s punkt");
    EXPECT_EQ(pl.plural("%s point", "%s points", 3), "%s punkty");
    // 1000 ends in 0, which is outside 2 to 4, so the third form is used.
    EXPECT_EQ(pl.plural("%s point", "%s points", 1000), "%s punktów");
    // The separator is a no-break space, two bytes in UTF-8. The literal is split because a hex
    // escape would swallow the digits after it.
    EXPECT_EQ(pl.number(1234567), "1\xC2\xA0" "234\xC2\xA0" "567");
    EXPECT_EQ(pl.number(999), "999");

    // A catalog made without a file is English: it gives back the texts it is asked for and groups
    // digits with commas.
    const Catalog english;
    EXPECT_TRUE(english.isEnglish());
    EXPECT_EQ(english.plural("%s point", "%s points", 1000), "%s points");
    EXPECT_EQ(english.number(1600), "1,600");
}

TEST_F(Compiled, ADamagedCatalogIsNamed)
{
    const std::string mo = compile("de", "nplurals=2; plural=(n != 1);", "msgid \"Help\"\nmsgstr \"Hilfe\"\n");
    std::ifstream in(mo, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Three kinds of damage. The first 40 bytes hold the whole 28-byte header of a catalog but not
    // all that it points to; ten zero bytes are too few for a header; the last has no bytes at
    // all.
    for (const Bytes& damaged : {Bytes(bytes.begin(), bytes.begin() + 40), Bytes(10, 0), Bytes{}}) {
        try {
            Catalog::read(damaged, "de");
            ADD_FAILURE() << "a damaged catalog of " << damaged.size() << " bytes was read";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find("\"de\""), std::string::npos) << e.what();
        }
    }
}

TEST_F(Compiled, TheDataFileGetsOnlyItsTextsTranslatedInTheLanguagesCodePage)
{
    // "Name" is also an image's name here: only the text in the last list changes.
    const std::string source = "1\n\"Name\" ; an image\n0\n1\n7\n2\n\"Name\" ; the heading\n\"Score\"\n";
    const Bytes english(source.begin(), source.end());
    const std::vector<std::string> texts = {"Name", "Score"};
    const Catalog pl = read(compile("pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
                                    "msgctxt \"high-score panel\"\nmsgid \"Name\"\nmsgstr \"Imię\"\n"),
                            "pl");
    // Comments, numbers and line ends must come through byte for byte. "Score" has no entry in
    // this catalog and stays English, while the two-byte ę of the catalog becomes the single byte
    // 0xEA.
    const Bytes out = Localiser::dataFile(english, texts, pl);
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "1\n\"Name\" ; an image\n0\n1\n7\n2\n\"Imi\xEA\" ; the heading\n\"Score\"\n")
        << "ę is 0xEA in Windows-1250";

    // Texts that the data file cannot hold. A double quote would end the quoted text early; the
    // escapes here come down to plain quotes once msgfmt has read them. The French page has no ę,
    // so the letter is refused and not replaced by another.
    const struct {
        const char* language;
        const char* translation;
        const char* message;
    } refused[] = {
        {"de", "Spieler \\\"in\\\"", "double quote"},
        {"fr", "Imię", "\"ę\", which code page 1252"},
    };
    for (const auto& r : refused) {
        const Catalog c = read(compile(r.language, "nplurals=2; plural=(n != 1);",
                                       std::string("msgctxt \"high-score panel\"\nmsgid \"Name\"\nmsgstr \"") +
                                           r.translation + "\"\n"),
                               r.language);
        try {
            Localiser::dataFile(english, texts, c);
            ADD_FAILURE() << r.translation << " was written into the data file";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
            // The message starts with the language, so that a build of several languages shows
            // whose translation to mend.
            EXPECT_EQ(std::string(e.what()).rfind(r.language, 0), 0u) << e.what();
        }
    }
}

TEST_F(Compiled, TheStringTableKeepsItsIdsAndAddsSeparatorAndCodePage)
{
    const std::string english = "101\tClear?\n102\tSprongle\n";
    const Catalog pl = read(compile("pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
                                    "msgid \"Clear?\"\nmsgstr \"Wyczyścić?\\nNa pewno?\"\n\n"
                                    "msgctxt \"thousands separator\"\nmsgid \",\"\nmsgstr \"\xC2\xA0\"\n"),
                            "pl");
    const Bytes table = Localiser::stringTable(Bytes(english.begin(), english.end()), pl);
    EXPECT_EQ(std::string(table.begin(), table.end()),
              "101\tWyczy\x9C" "ci\xE6?\\nNa pewno?\n102\tSprongle\n901\t\xA0\n902\t1250\n")
        << "in Windows-1250, where ś is 0x9C and ć 0xE6";
    // Codes with and without a country are mixed, since the page must follow from the language
    // alone.
    const std::pair<const char*, int> pages[] = {
        {"pt_BR", platform::CodePage::kWestern}, {"sv", platform::CodePage::kWestern},
        {"cs_CZ", platform::CodePage::kCentral}, {"hu", platform::CodePage::kCentral},
        {"ru", platform::CodePage::kCyrillic},   {"uk_UA", platform::CodePage::kCyrillic},
        {"el", platform::CodePage::kGreek},      {"tr", platform::CodePage::kTurkish}};
    for (const auto& [language, page] : pages)
        EXPECT_EQ(Localiser::codePage(language), page) << language;
}

TEST(Localiser, TheTestLanguageIsLongerAndAccentedButKeepsItsMarks)
{
    // The one vowel is doubled and accented, and the brackets mark both ends, so that a text cut
    // off on the screen shows.
    EXPECT_EQ(Localiser::pseudo("Help"), "[H\xC3\xA9\xC3\xA9lp]");
    const std::string bold = Localiser::pseudo("* Lines fly out.");
    // The leading star is a mark for the layout, so it must stay in front of the bracket.
    EXPECT_EQ(bold.rfind("* [", 0), 0u) << bold;
    const std::string number = Localiser::pseudo("a bonus of %s points");
    EXPECT_NE(number.find("%s"), std::string::npos) << number;
    // size() counts bytes, so an accented letter counts twice. The English has 26, and 26 * 4 / 3
    // is 34, so the result needs at least 35.
    EXPECT_GT(Localiser::pseudo("Clearing one earns a bonus").size(), std::string("Clearing one earns a bonus").size() * 4 / 3);
}

TEST_F(Compiled, ATextTooLargeForItsPlaceStopsTheBuildNamingLanguageTextAndPixels)
{
    // Two texts are too long, and both must be in the log below: the builder has to gather its
    // complaints and not stop at the first. The language name xx appears only in the catalog's
    // file name, so it must come from there.
    const std::string mo = compile("xx", "nplurals=2; plural=(n != 1);",
                                   "msgid \"Help\"\nmsgstr \"Hilfe für alle, die sie brauchen\"\n\n"
                                   "msgid \"How to play\"\nmsgstr \"So spielt man dieses wunderbare Spiel mit Kugeln und Steinen\"\n");
    const fs::path out = dir / "out";
    const std::string command = std::string("'") + SPRONGLE_CONTENT_BUILDER + "' '" + SPRONGLE_CONTENT_DIR + "' '" +
                                out.string() + "' '" + mo + "' 2>" + (dir / "build.log").string();
    // Any failure would pass this line, a crash too; the texts looked for in the log show that the
    // build stopped for the right reason.
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(dir / "build.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("xx: \"Hilfe für alle, die sie brauchen\" is "), std::string::npos) << log;
    EXPECT_NE(log.find(" px too large for a button 72 px wide"), std::string::npos) << log;
    EXPECT_NE(log.find("xx: \"So spielt man dieses wunderbare Spiel mit Kugeln und Steinen\" is "), std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(out / "SprongleRes.zip")) << "a build that stopped leaves no archive";
}

} // namespace
