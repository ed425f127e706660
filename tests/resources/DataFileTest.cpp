/*
 * Writes small data files and resource archives into a temporary folder, has DataFile read them,
 * and compares the lists or the error message with what is expected. A data file holds images,
 * sounds, integers and texts in that order, each list led by its count. The fixture's tests go
 * through readLists, which turns the reader's output arrays and a thrown exception into one plain
 * value, so that a failed read can be checked for its message and for the items read before it. A
 * separate test hands arrays straight to DataFile::unplayable, with no file involved. Tests that
 * use an archive change the library's static data directory and put it back.
 */
#include "TempDir.h"
#include "ZipBuilder.h"

#include "resources/DataFile.h"
#include "resources/ErrorMessage.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The four lists as plain values; the Strings the reader made are released here.
struct Lists {
    std::vector<std::string> images, sounds, texts;
    std::vector<int> params;
    std::string error;
};

// Copies each text out before the release, which may free the String that owns it. The array's
// pointers may dangle afterwards, so it must not be read again, and none of its items may be null.
std::vector<std::string> take(lang::StringArray& array)
{
    std::vector<std::string> out;
    for (int i = 0; i < array.length(); ++i) {
        out.push_back(array.get(i)->c_str());
        array.get(i)->release();
    }
    return out;
}

// Collects the lists after the catch, not inside the try, so that items read before a failure are
// kept and their Strings are released in either case. An empty `error` means that nothing was
// thrown.
Lists readLists(const std::string& directory, const std::string& name)
{
    lang::StringArray images, sounds, texts;
    lang::IntArray params;
    Lists lists;
    try {
        DataFile::read(directory.c_str(), name.c_str(), images, sounds, params, texts);
    } catch (lang::Exception* e) {
        // The exception arrives as a pointer which the catcher has to release, and its message is
        // copied before that can free it.
        lists.error = e->getMessage().c_str();
        e->release();
    }
    lists.images = take(images);
    lists.sounds = take(sounds);
    lists.texts = take(texts);
    lists.params.assign(params.elements(), params.elements() + params.length());
    return lists;
}

class DataFileRead : public testing::Test {
protected:
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // read begins. Binary mode keeps every CR and LF as the test wrote it, and each call replaces
    // the file of the call before.
    Lists readText(const std::string& text)
    {
        std::ofstream(dir.file("game.dat"), std::ios::binary) << text;
        return readLists(dir.path(), "game.dat");
    }
    TempDir dir;
};

TEST_F(DataFileRead, ReadsTheFourListsWithCommentsAnywhere)
{
    // The counts are 2 images, 1 sound, 5 integers and 2 texts. The fifth integer, 8, stands after
    // a comment that a lone LF ends, and the text count 2 after one that a lone CR ends; if either
    // did not end the comment, the later lists would shift. What follows the last text is ignored.
    const Lists lists = readText("; the head of the file\r\n"
                                 "2 ; images\r\n"
                                 "  \"+back ground\" ; a name with a space\r\n"
                                 "  \"balls.gif\"\r\n"
                                 "1 +click\r\n"
                                 "5 12.7 -3.9 word 100000 ; comment ended by a line feed\n 8 ; and by a CR\r"
                                 "2 \"Name\" 3\r\n"
                                 "not read: 4 5 6");
    EXPECT_EQ(lists.error, "");
    EXPECT_EQ(lists.images, (std::vector<std::string>{"+back ground", "balls.gif"}));
    EXPECT_EQ(lists.sounds, (std::vector<std::string>{"+click"}));
    // Fractions are cut toward zero (12.7 gives 12, -3.9 gives -3), a word counts as 0, and 100000
    // is the largest number accepted.
    EXPECT_EQ(lists.params, (std::vector<int>{12, -3, 0, 100000, 8}));
    // "3" is a number token and a string item is its text.
    EXPECT_EQ(lists.texts.size(), 2u);
    EXPECT_EQ(lists.texts[0], "Name");
}

TEST_F(DataFileRead, EndOfFileBeforeACountGivesAnEmptyList)
{
    // Read as 1 image "a", 0 sounds and 2 integers, 5 and 6. The text ends where the text count
    // would stand, which is allowed; ending inside a counted list is an error.
    const Lists lists = readText("1 a 0 2 5 6");
    EXPECT_EQ(lists.error, "");
    EXPECT_EQ(lists.params, (std::vector<int>{5, 6}));
    EXPECT_TRUE(lists.texts.empty());
}

// Each case gives a file's text, the exact message and how many images and sounds survive. In the
// first, 2 images are read, then the sound list claims 3 but holds only "x", so 2 images and 1
// sound remain. A count too big for an int is reported as 2147483647, the largest int. Entries are
// numbered from 0, so in "0 0 3 1 100001 2" the bad number is entry 1.
TEST_F(DataFileRead, FailuresNameTheFileAndKeepWhatWasRead)
{
    const std::string path = dir.file("game.dat");
    const struct {
        const char* name;
        std::string text;
        std::string error;
        std::size_t images, sounds;
    } cases[] = {
        {"ends inside a list", "2 a b 3 x ; the rest is missing\r",
         path + ": the file ends in the sound list after 1 of 3 items", 2, 1},
        {"negative count", "1 a -4 x", path + ": the count of the sound list is negative (-4)", 1, 0},
        {"huge count", "99999999999 a b", path + ": the image list claims 2147483647 images; the game reads at most 1000",
         0, 0},
        // Each list's bound is looked at before any item is read.
        {"too many sounds", "1 a 1001 x", path + ": the sound list claims 1001 sounds; the game reads at most 1000", 1, 0},
        {"too many numbers", "0 0 10001 1", path + ": the integer list claims 10001 numbers; the game reads at most 10000",
         0, 0},
        {"too many texts", "0 0 0 1001 x", path + ": the text list claims 1001 texts; the game reads at most 1000", 0, 0},
        {"number too large", "0 0 3 1 100001 2",
         path + ": entry 1 of the integer list is 100001; the game takes numbers from -100000 to 100000", 0, 0},
        {"number too small", "0 0 1 -2147483648",
         path + ": entry 0 of the integer list is -2147483648; the game takes numbers from -100000 to 100000", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lists lists = readText(c.text);
        EXPECT_EQ(lists.error, c.error);
        EXPECT_EQ(lists.images.size(), c.images);
        EXPECT_EQ(lists.sounds.size(), c.sounds);
    }
}

TEST_F(DataFileRead, EmptyNameReadsTheDefaultFileInTheDirectory)
{
    // This has to run before the default file is written: its absence shows, through the error,
    // which path an empty name leads to.
    EXPECT_EQ(readLists(dir.path(), "").error, "Error Opening " + dir.file(DataFile::kDefaultName));
    std::ofstream(dir.file(DataFile::kDefaultName)) << "1 \"fallback.gif\"";
    EXPECT_EQ(readLists(dir.path(), "").images, (std::vector<std::string>{"fallback.gif"}));
}

// The entry is stored as "DatFile" and asked for as "+datfile", so letter case does not matter.
// The folder passed in does not exist, which shows that a name with a plus is looked up in the
// archive alone.
TEST_F(DataFileRead, PlusNameReadsTheArchiveEntry)
{
    ZipBuilder().add("DatFile", "1 \"+logo\" 0 1 42 1 \"Top ten\"").write(dir.file(ResourceLibrary::kFileName));
    // The data directory is static and outlives this test, so it is emptied again once the lists
    // are read.
    ResourceLibrary::setDataDirectory(dir.path());
    const Lists lists = readLists("/no/such/folder", "+datfile");
    ResourceLibrary::setDataDirectory("");
    EXPECT_EQ(lists.error, "");
    EXPECT_EQ(lists.images, (std::vector<std::string>{"+logo"}));
    EXPECT_EQ(lists.params, (std::vector<int>{42}));
    EXPECT_EQ(lists.texts, (std::vector<std::string>{"Top ten"}));
}

TEST_F(DataFileRead, ArchiveWithoutTheEntryIsAnError)
{
    // The archive itself is sound here and only the entry is absent. The message gives the name as
    // asked for, with its plus, and then the entry name without it.
    const std::string archive = dir.file(ResourceLibrary::kFileName);
    ZipBuilder().add("other", "1 x").write(archive);
    ResourceLibrary::setDataDirectory(dir.path());
    const Lists lists = readLists(dir.path(), "+datfile");
    ResourceLibrary::setDataDirectory("");
    EXPECT_EQ(lists.error, "+datfile: the resource archive " + archive + " has no entry datfile");
}

// The game cannot start without its data file: the reader says why, and the canvas
// shows it (the reader itself shows nothing).
TEST_F(DataFileRead, MissingUnreadableOrDamagedArchiveIsAnError)
{
    // Static, because a lambda without captures can still reach it.
    static int shown = 0;
    ErrorMessage::setHandler([](const char*, const char*) { ++shown; });
    ResourceLibrary::setDataDirectory(dir.path());
    const std::string archive = dir.file(ResourceLibrary::kFileName);
    // The three states follow one another at the same path: no archive, then a file that is no
    // zip, then a zip with one wrong bit. Each read must come before the next write.
    const Lists missing = readLists(dir.path(), "+datfile");
    std::ofstream(archive, std::ios::binary) << "not a zip archive";
    const Lists unreadable = readLists(dir.path(), "+datfile");
    const std::string text = "3 \"+a.png\" \"+b.png\" \"+c.png\" 0 0 0 ; the entry's own bytes";
    // The entry's text has to lie in the archive byte for byte, since it is searched for in the
    // raw file below.
    ZipBuilder().add("datfile", text, true).write(archive);
    std::ifstream in(archive, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Offset 5 is the dot of "+a.png", which the flipped bit turns into a slash. The text keeps
    // its length and would still parse as a valid data file, so the damage has to be noticed from
    // the archive's own check of the entry.
    bytes[bytes.find(text) + 5] ^= 1;
    std::ofstream(archive, std::ios::binary) << bytes;
    const Lists damaged = readLists(dir.path(), "+datfile");
    ResourceLibrary::setDataDirectory("");
    ErrorMessage::setHandler(nullptr);

    EXPECT_EQ(shown, 0);
    EXPECT_EQ(missing.error, std::string("The resource archive ") + ResourceLibrary::kFileName + " is not in " +
                                 dir.path() + ", the folder given with --data");
    // rfind with position 0 tests for a prefix, as the message goes on with a detail that is not
    // fixed here.
    EXPECT_EQ(unreadable.error.rfind("The resource archive " + archive + " cannot be read: ", 0), 0u)
        << unreadable.error;
    EXPECT_EQ(damaged.error.rfind("+datfile: entry datfile of the resource archive " + archive + " is damaged", 0), 0u)
        << damaged.error;
    for (const Lists* lists : {&missing, &unreadable, &damaged})
        EXPECT_TRUE(lists->images.empty());
}

// Lists the play screen cannot be built from, found before anything is loaded.
TEST(DataFilePlay, ListsTooShortOrBeyondWhatTheGameBuildsAreNamed)
{
    // The game's own shape: 3 pages, a board of 8 x 18, 7 kinds.
    auto numbers = [](std::initializer_list<std::pair<int, int>> changes, int count = 115) {
        // Starts from zeros, sets the usual shape and then the changes, so that a change wins over
        // the shape. Shape entries beyond a short `count` are left out, but changes are written
        // without a check and their indices must be below `count`.
        std::vector<int> p(static_cast<std::size_t>(count), 0);
        const std::pair<int, int> shape[] = {{7, 18}, {8, 8}, {26, 8}, {61, 3}};
        for (const auto& [i, v] : shape)
            if (i < count)
                p[static_cast<std::size_t>(i)] = v;
        for (const auto& [i, v] : changes)
            p[static_cast<std::size_t>(i)] = v;
        return p;
    };
    // Each case departs from a playable shape in one respect. The images needed grow by one a
    // page, 37 for 3 pages and 74 for 40, so the case with 101 pages is given 1000 images to keep
    // a shortage from being the complaint. The largest board, 64 by 128, sits on the limits and
    // must pass.
    const struct {
        const char* name;
        int images, sounds;
        std::vector<int> params;
        std::string problem;  // after "game.dat: "
    } cases[] = {
        {"the game's", 37, 20, numbers({}), ""},
        {"one page, no page buttons", 32, 20, numbers({{61, 1}}, 76), ""},
        {"no numbers", 37, 20, {}, "the integer list has 0 numbers; the game needs 62"},
        {"numbers short for the pages", 37, 20, numbers({}, 96),
         "the integer list has 96 numbers; the game needs 97 with 3 instruction pages"},
        {"images short", 36, 20, numbers({}), "the image list has 36 images; the game needs 37 with 3 instruction pages"},
        {"images short for 40 pages", 38, 20, numbers({{61, 40}}),
         "the image list has 38 images; the game needs 74 with 40 instruction pages"},
        {"sounds short", 37, 19, numbers({}), "the sound list has 19 sounds; the game needs 20"},
        {"too many pages", 1000, 20, numbers({{61, 101}}), "entry 61 asks for 101 instruction pages; the game shows from 0 to 100"},
        {"negative pages", 37, 20, numbers({{61, -1}}), "entry 61 asks for -1 instruction pages"},
        {"columns odd", 37, 20, numbers({{8, 7}}), "a board of 7 columns and 18 half-rows"},
        {"columns too many", 37, 20, numbers({{8, 66}}), "a board of 66 columns and 18 half-rows"},
        {"half-rows too many", 37, 20, numbers({{7, 130}}), "a board of 8 columns and 130 half-rows"},
        {"largest board", 37, 20, numbers({{8, 64}, {7, 128}}), ""},
        {"no board", 37, 20, numbers({{8, 0}, {7, 0}}), "a board of 0 columns and 0 half-rows"},
        {"one kind", 37, 20, numbers({{26, 1}}), "entry 26, one more than the highest ball kind, is 1; the game takes from 2 to 64"},
        {"too many kinds", 37, 20, numbers({{26, 65}}), "entry 26, one more than the highest ball kind, is 65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The image and sound arrays get a length but no Strings, since what matters here is how
        // many there are.
        lang::StringArray images, sounds;
        images.setLength(c.images);
        sounds.setLength(c.sounds);
        lang::IntArray params;
        params.setLength(static_cast<int>(c.params.size()));
        for (std::size_t i = 0; i < c.params.size(); ++i)
            params.set(static_cast<int>(i), c.params[i]);
        const std::string problem = DataFile::unplayable("game.dat", images, sounds, params);
        // An empty expectation must match exactly, because every string starts with the empty one
        // and a prefix test would accept any complaint.
        if (c.problem.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_EQ(problem.rfind("game.dat: " + c.problem, 0), 0u) << problem;
    }
}

TEST_F(DataFileRead, ReadErrorNamesTheFile)
{
    // This file opens, but reading from its start fails. The reader puts the path in front of the
    // stream's own "File error", so the user learns which file it was.
    EXPECT_EQ(readLists("/proc/self", "mem").error, "Error reading /proc/self/mem: File error");
}

}  // namespace
