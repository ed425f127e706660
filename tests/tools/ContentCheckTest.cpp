#include "BuiltContent.h"

#include "ContentCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace {

// Each case spoils one thing in a copy of the good archive; the check must catch it.
struct Fault {
    const char* what;
    std::string entry;   // the entry to change or, with an empty `from`, to remove
    std::string from;    // text of the data file to replace
    std::string to;
    std::string message; // a part of the error the check must give
};

// Short, so that the test list (and CTest, which puts the parameter into the
// test's name) shows the case, not a dump of the object's bytes.
void PrintTo(const Fault& f, std::ostream* out)
{
    *out << f.entry;
}

// The case's description as a test name: "a missing picture" -> AMissingPicture.
std::string caseName(const testing::TestParamInfo<Fault>& info)
{
    std::string name;
    bool wordStart = true;
    for (const char* c = info.param.what; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += wordStart ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

class ContentCheckFaults : public testing::TestWithParam<Fault> {};

TEST_P(ContentCheckFaults, StopsTheBuild)
{
    const Fault& f = GetParam();
    std::map<std::string, Bytes> entries = BuiltContent::get().entries;
    if (f.from.empty())
        entries.erase(f.entry);
    else {
        std::string text(entries.at(f.entry).begin(), entries.at(f.entry).end());
        const auto at = text.find(f.from);
        ASSERT_NE(at, std::string::npos) << f.what << ": the data file has changed; update this case";
        text.replace(at, f.from.size(), f.to);
        entries[f.entry] = Bytes(text.begin(), text.end());
    }
    // One file per case: the cases may run side by side.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sprongle-" + std::to_string(getpid()) + "-" + name + ".zip")).string();
    Archive::write(path, entries);
    try {
        ContentCheck::verify(path, BuiltContent::packDir());
        ADD_FAILURE() << f.what << " was not caught";
    } catch (const BuildError& e) {
        EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << f.what << ": " << e.what();
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheckFaults,
    testing::Values(
        Fault{"a missing picture", "marker.png", "", "", "marker.png"},
        Fault{"a missing sound", "swap2.wav", "", "", "swap2.wav"},
        Fault{"ball frames of the wrong size", "datfile", "44      ;  2", "40      ;  2", "ball frames"},
        Fault{"an odd number of columns", "datfile", "8       ;  8", "7       ;  8", "even number"},
        Fault{"a button over the board", "datfile", "392     ; 53", "100     ; 53", "over the board"},
        Fault{"two buttons on one spot", "datfile", "472     ; 57", "392     ; 57", "overlaps"},
        Fault{"a time bar longer than the screen", "datfile", "200     ;  6", "400     ;  6", "time bar"},
        Fault{"the level bonus below its banner", "datfile", "230     ; 18", "290     ; 18", "level bonus"},
        Fault{"an instructions button frame its strip lacks", "datfile", "1 3 1 0 2   434", "1 3 1 0 3   434",
              "frame"},
        Fault{"a volume slider off its 140 base", "datfile", "140     ;105", "150     ;105", "slider"},
        Fault{"no window title", "strings.txt", "102\t", "103\t", "102"},
        Fault{"a language's data file that moves a number", "lang/de/datfile", "44      ;  2", "40      ;  2",
              "lang/de/datfile differs from the English data file"},
        Fault{"a language's string table without a title", "lang/fr/strings.txt", "102\t", "103\t",
              "lang/fr/strings.txt needs"}),
    caseName);

// A language's picture stands in for the English one, which the game cuts by the data
// file's numbers: it must be as large, and have an English one to stand in for.
TEST(ContentCheck, ALanguagesPictureMustMatchAnEnglishOne)
{
    const struct {
        const char* what;
        std::string entry;
        std::string message;
    } cases[] = {
        {"a picture of another size", "lang/de/help-page1.png", "lang/de/help-page1.png is 54x312"},
        {"a picture English lacks", "lang/de/nothing.png", "which the archive does not hold"},
    };
    for (const auto& c : cases) {
        std::map<std::string, Bytes> entries = BuiltContent::get().entries;
        entries[c.entry] = entries.at("marker.png");
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("sprongle-" + std::to_string(getpid()) + "-language.zip")).string();
        Archive::write(path, entries);
        try {
            ContentCheck::verify(path, BuiltContent::packDir());
            ADD_FAILURE() << c.what << " was not caught";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        std::filesystem::remove(path);
    }
}

TEST(ContentCheck, PassesTheArchiveOfTheNormalBuild)
{
    EXPECT_NO_THROW(ContentCheck::verify(BuiltContent::archivePath(), BuiltContent::packDir()));
}

} // namespace
