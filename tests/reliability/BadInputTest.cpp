// The real game on damaged copies of its real content. Whatever is wrong, it never
// crashes and never grows: a missing archive or a bad data file is said in the
// message box (headless: on standard error) and the run ends cleanly; a bad picture
// becomes an empty one, a bad sound a silent one, and the game plays on.

#include "Damage.h"
#include "ReliabilityRun.h"

#include "platform/PngEncoder.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <cstring>
#include <regex>

#include <sys/stat.h>

using namespace reliability;

namespace {

// The first dump comes on the title; by frame 400 the demo has played lines, so the
// broken pictures have been drawn and the broken sounds and music played.
const Script kDemoScript = Script().at(1, "dump").at(400, "dump").at(401, "quit");
// More than this above a run on the intact content means a damaged size was believed:
// memory used, or address space reserved.
constexpr long kMemorySlackKb = 64 * 1024;
constexpr long kAddressSlackKb = 256 * 1024;

class BadInput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(kArchive))
            return;
        realEntries = readArchive(kArchive);
        GameRun intact;
        // Each test runs in a process of its own, side by side with the others.
        const FreshFolder folder("intact");
        intact.home = folder / "home";
        intact.options = {"--seed", "5"};
        intact.script = kDemoScript;
        Outcome outcome = runGame(intact);
        ASSERT_TRUE(outcome.exitedWith(0)) << outcome;
        intactRssKb = outcome.maxRssKb;
        intactVirtualKb = outcome.peakVirtualKb;
    }

    void SetUp() override
    {
        SKIP_WITHOUT_GAME();
    }

    static const Bytes& real(const std::string& name)
    {
        for (const auto& [entry, data] : realEntries)
            if (entry == name)
                return data;
        ADD_FAILURE() << "the real archive has no " << name;
        static const Bytes none;
        return none;
    }

    // The folder of a copy of the real archive with these entries changed.
    fs::path damagedData(const std::map<std::string, std::optional<Bytes>>& edits, const std::string& tag,
                         const std::vector<std::string>& stored = {})
    {
        const fs::path data = dir / tag;
        fs::create_directories(data);
        writeArchive(data / "SprongleRes.zip", realEntries, edits, stored);
        return data;
    }

    Outcome runOn(const fs::path& data, const std::string& tag, std::vector<std::string> options = {})
    {
        GameRun game;
        game.home = dir / (tag + "-home");
        game.options = {"--seed", "5", "--data", data.string()};
        game.options.insert(game.options.end(), options.begin(), options.end());
        if (options.empty())
            game.script = kDemoScript;
        else
            game.script.reset();
        game.timeoutMs = 60000;
        return runGame(game);
    }

    // The game on the real archive with these entries changed.
    Outcome runDamaged(const std::map<std::string, std::optional<Bytes>>& edits, const std::string& tag)
    {
        return runOn(damagedData(edits, tag), tag);
    }

    // A transparent picture of that size, as a PNG file's bytes (empty when it cannot be made).
    Bytes blankPng(int width, int height) const
    {
        std::shared_ptr<platform::Surface> blank = platform::Surface::create(width, height);
        const fs::path file = dir / "blank.png";
        std::string error;
        if (!blank || !platform::PngEncoder::write(*blank, file.string(), true, error)) {
            ADD_FAILURE() << "no picture of " << width << " x " << height << ": " << error;
            return Bytes();
        }
        std::ifstream in(file, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void expectSmall(const Outcome& outcome)
    {
        EXPECT_LE(outcome.maxRssKb, intactRssKb + kMemorySlackKb)
            << "the run took " << outcome.maxRssKb / 1024 << " MB, the intact one " << intactRssKb / 1024 << " MB";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        EXPECT_LE(outcome.peakVirtualKb, intactVirtualKb + kAddressSlackKb)
            << "the run reserved " << outcome.peakVirtualKb / 1024 << " MB, the intact one " << intactVirtualKb / 1024
            << " MB";
#endif
    }

    const FreshFolder dir{"bad-input"};
    static inline std::vector<std::pair<std::string, Bytes>> realEntries;
    static inline long intactRssKb = 0;
    static inline long intactVirtualKb = 0;
};

bool has(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

// The real data file with one list (under its section header) replaced.
Bytes withList(const Bytes& datfile, const std::string& section, const std::string& list)
{
    const std::string text = textOf(datfile);
    const std::size_t from = text.find(" " + section + "\n"), to = text.find("; ----", from);
    if (from == std::string::npos || to == std::string::npos) {
        ADD_FAILURE() << "no " << section << " section";
        return datfile;
    }
    return bytesOf(text.substr(0, from) + " " + section + "\n" + list + text.substr(to));
}

std::string names(int count, const std::string& name)
{
    std::string list = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        list += "\"" + name + "\"\n";
    return list;
}

}  // namespace

TEST_F(BadInput, NoArchiveNamesThePlacesLookedInAndEnds)
{
    // A copy of the program alone in a folder, with nothing beside it.
    const fs::path alone = dir / "bin";
    const fs::path elsewhere = dir / "given";
    fs::create_directories(alone);
    fs::create_directories(elsewhere);
    fs::copy_file(gameProgram(), alone / "sprongle");
    // A folder given with --data that holds no archive is said, even where the program's
    // own folder holds one: that would be another game than the one asked for.
    const fs::path withArchive = dir / "bin-with-archive";
    fs::create_directories(withArchive);
    fs::copy_file(gameProgram(), withArchive / "sprongle");
    fs::copy_file(kArchive, withArchive / "SprongleRes.zip");
    const struct {
        const char* tag;
        fs::path program;
        std::vector<std::string> options;
        std::vector<std::string> said;
    } cases[] = {
        {"nothing given", alone / "sprongle", {}, {"SprongleRes.zip was not found", alone.string()}},
        {"an empty --data folder", alone / "sprongle", {"--data", elsewhere.string()},
         {"SprongleRes.zip is not in " + elsewhere.string() + ", the folder given with --data"}},
        {"--data without, the program's folder with", withArchive / "sprongle", {"--data", elsewhere.string()},
         {"SprongleRes.zip is not in " + elsewhere.string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameRun game;
        game.program = c.program;
        game.home = dir / "home";
        game.options = c.options;
        // An installed copy of the game, wherever the tests run, is kept out.
        game.set["SPRONGLE_INSTALLED_DATA"] = "";
        game.timeoutMs = 30000;
        // Also without a script: the program ends with 1, not with an empty window.
        for (const bool scripted : {true, false}) {
            game.script.reset();
            if (scripted)
                game.script = Script().at(1, "dump").at(2, "quit");
            else
                game.options.push_back("--headless");
            Outcome outcome = runGame(game);
            EXPECT_TRUE(outcome.exitedWith(1)) << outcome;
            EXPECT_FALSE(outcome.leftRunning);
            EXPECT_EQ(outcome.out, "");
            for (const std::string& piece : c.said)
                EXPECT_TRUE(has(outcome.err, piece)) << outcome.err;
        }
    }
}

// A data file the game cannot start from says why in the data file's message box
// (headless: on standard error), naming the file and what is wrong with it, and the
// program ends with 1; --check-data finds the same, in the same words. Counts that
// promise more than there is end the reading at the end of the file, and counts and
// sizes beyond what the game builds are refused before anything is allocated.
TEST_F(BadInput, DataFilesTheGameCannotStartFromAreSaidAndEndTheRun)
{
    const Bytes& datfile = real("datfile");
    std::string twelveSounds = "12\n";
    for (int i = 0; i < 12; ++i)
        twelveSounds += "\"+line.wav\"\n";
    struct Case {
        const char* tag;
        std::optional<Bytes> datfile;
        std::string said;  // part of the message
        bool damageEntry = false;
    } cases[] = {
        {"missing", std::nullopt, "has no entry datfile"},
        {"damaged entry", datfile, "entry datfile of the resource archive", true},
        {"cut-in-the-images", cut(datfile, 900), "ends in the image list"},
        {"cut-in-the-numbers", cut(datfile, datfile.size() * 3 / 4), "ends in the integer list"},
        {"empty", Bytes(), "+datfile: the integer list has 0 numbers; the game needs 62"},
        {"counts-larger-than-items", bytesOf("50 \"+balls.png\" \"+digits.png\"\r\n"), "after 2 of 50"},
        {"negative-count", bytesOf("-5 \"+balls.png\"\r\n3 \"+line.wav\"\r\n"), "negative"},
        {"huge-image-count", bytesOf("2000000000 \"+balls.png\"\r\n"), "claims 2000000000 images"},
        {"200000-images", bytesOf(names(200000, "+background.jpg")), "the image list claims 200000 images"},
        {"huge-number-count", bytesOf("0 0 2000000000 1 2 3\r\n0\r\n"), "claims 2000000000 numbers"},
        {"huge-text-count", bytesOf("0 0 0 2147483647 \"a\"\r\n"), "claims 2147483647 texts"},
        {"binary-noise", flipBits(datfile, 0, 3), "+datfile: "},
        {"ball-kinds-2147483647", withEntry(datfile, 26, 2147483647), "entry 26 of the integer list is 2147483647"},
        {"ball-kinds-65", withEntry(datfile, 26, 65), "entry 26, one more than the highest ball kind, is 65"},
        {"board-65536", withEntry(withEntry(datfile, 7, 65536), 8, 65536), "a board of 65536 columns and 65536 half-rows"},
        {"board-1000", withEntry(withEntry(datfile, 7, 1000), 8, 1000), "a board of 1000 columns and 1000 half-rows"},
        {"board-odd", withEntry(datfile, 8, 7), "a board of 7 columns and 18 half-rows"},
        {"help-pages-1000000", withEntry(datfile, 61, 1000000), "entry 61 of the integer list is 1000000"},
        {"help-pages-1000", withEntry(datfile, 61, 1000), "entry 61 asks for 1000 instruction pages"},
        {"help-pages-40", withEntry(datfile, 61, 40), "the image list has 38 images; the game needs 74 with 40"},
        {"time-units-overflowing", withEntry(datfile, 6, 2000000000), "entry 6 of the integer list is 2000000000"},
        {"twelve-sounds", withList(datfile, "sounds", twelveSounds),
         "+datfile: the sound list has 12 sounds; the game needs 20"},
        {"short-image-list", withList(datfile, "images", names(31, "+balls.png")),
         "+datfile: the image list has 31 images; the game needs 37 with 3 instruction pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        fs::path data = damagedData({{"datfile", c.datfile}}, c.tag, {"datfile"});
        if (c.damageEntry) {
            std::ifstream in(data / "SprongleRes.zip", std::ios::binary);
            std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::size_t at = zip.find(textOf(datfile).substr(0, 200));
            ASSERT_NE(at, std::string::npos);
            zip[at + 100] ^= 1;
            std::ofstream(data / "SprongleRes.zip", std::ios::binary) << zip;
        }
        Outcome outcome = runOn(data, c.tag);
        EXPECT_TRUE(outcome.exitedWith(1)) << outcome;
        EXPECT_TRUE(has(outcome.err, c.said)) << outcome.err;
        EXPECT_TRUE(has(outcome.err, "+datfile")) << "the message names the data file: " << outcome.err;
        EXPECT_TRUE(has(outcome.err, "the game did not start")) << outcome;
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(outcome.leftRunning);
        expectSmall(outcome);

        // The check says the same line as the game's message box.
        Outcome check = runOn(data, std::string(c.tag) + "-check", {"--check-data", "+datfile"});
        EXPECT_TRUE(check.exitedWith(1)) << check;
        const std::size_t line = outcome.err.find(c.said);
        const std::size_t start = outcome.err.rfind("Sprongle: ", line) + std::string("Sprongle: ").size();
        const std::string message = outcome.err.substr(start, outcome.err.find('\n', line) - start);
        EXPECT_TRUE(has(check.err, message + "\n")) << message << "\n---\n" << check.err;
    }
}

// Each count of instruction pages takes its own number of pictures before the options
// panel's, and the panel its own five (its two difficulty buttons may be left out): a
// list one short once passed every check and crashed the game while it loaded. The
// game and --check-data draw the line at the same place.
TEST_F(BadInput, ImageListsAreCheckedForWhatTheirPagesTake)
{
    const Bytes& datfile = real("datfile");
    const struct {
        int pages;
        int needs;
    } layouts[] = {{0, 31}, {3, 37}};
    for (const auto& layout : layouts) {
        for (const int images : {28, 29, 32, 35, 36, 38}) {
            const std::string tag = "images-" + std::to_string(images) + "-pages-" + std::to_string(layout.pages);
            SCOPED_TRACE(tag);
            const fs::path data = damagedData(
                {{"datfile", withList(withEntry(datfile, 61, layout.pages), "images", names(images, "+balls.png"))}},
                tag);
            GameRun game;
            game.home = dir / (tag + "-home");
            game.options = {"--seed", "5", "--data", data.string()};
            game.timeoutMs = 60000;
            Outcome outcome = runGame(game);
            Outcome check = runOn(data, tag + "-check", {"--check-data", "+datfile"});
            EXPECT_FALSE(outcome.leftRunning);
            if (images < layout.needs) {
                const std::string said = "+datfile: the image list has " + std::to_string(images) +
                                         " images; the game needs " + std::to_string(layout.needs) + " with " +
                                         std::to_string(layout.pages) + " instruction pages";
                EXPECT_TRUE(outcome.exitedWith(1)) << outcome;
                EXPECT_TRUE(has(outcome.err, said)) << outcome.err;
                EXPECT_TRUE(check.exitedWith(1)) << check;
                EXPECT_TRUE(has(check.err, said)) << check.err;
            } else {
                EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
                EXPECT_TRUE(has(outcome.out, "{\"frame\":1,")) << outcome.out.substr(0, 200);
                EXPECT_TRUE(check.exitedWith(0)) << check;
            }
        }
    }
}

// A translation's data file that cannot be played does not keep the game from being
// played in that language: it is named with its language folder and the game reads
// the common one (once the run ended with 1, naming only +datfile). A fault in the
// language's string table is named with its folder, and said once.
TEST_F(BadInput, ALanguagesBrokenDataFileFallsBackToTheCommonOne)
{
    std::string strings = textOf(real("lang/de/strings.txt"));
    strings += "no number here\n";
    const struct {
        const char* tag;
        Bytes datfile;
        std::string why;
    } cases[] = {
        {"short", bytesOf("3 \"+balls.png\" \"+digits.png\" \"+pause.png\"\r\n0\r\n0\r\n0\r\n"),
         "+lang/de/datfile: the integer list has 0 numbers; the game needs 62"},
        {"cut", cut(real("lang/de/datfile"), 900), "+lang/de/datfile: the file ends in the image list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const fs::path data =
            damagedData({{"lang/de/datfile", c.datfile}, {"lang/de/strings.txt", bytesOf(strings)}},
                        std::string("german-") + c.tag);
        GameRun game;
        game.home = dir / (std::string("german-") + c.tag + "-home");
        game.options = {"--seed", "5", "--data", data.string(), "--lang", "de"};
        game.timeoutMs = 60000;
        Outcome outcome = runGame(game);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        EXPECT_TRUE(has(outcome.out, "{\"frame\":1,")) << outcome.out.substr(0, 200);
        EXPECT_TRUE(has(outcome.err, c.why)) << outcome.err;
        EXPECT_TRUE(has(outcome.err, "the game reads the common data file +datfile instead")) << outcome.err;
        const std::string warning = "lang/de/strings.txt line ";
        const std::size_t first = outcome.err.find(warning);
        EXPECT_NE(first, std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find(warning, first + 1), std::string::npos) << "said once: " << outcome.err;
    }
}

// An archive the game cannot read at all: said once, and the run ends with 1.
TEST_F(BadInput, AnUnreadableArchiveIsSaidOnceAndEndsTheRun)
{
    const fs::path data = dir / "unreadable";
    fs::create_directories(data);
    std::ofstream(data / "SprongleRes.zip", std::ios::binary) << "PK\x03\x04 and then nothing of a zip archive";
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--check-data", "+datfile"}}) {
        Outcome outcome = runOn(data, "unreadable", options);
        EXPECT_TRUE(outcome.exitedWith(1)) << outcome;
        const std::string said = "The resource archive " + (data / "SprongleRes.zip").string() + " cannot be read";
        const std::size_t first = outcome.err.find(said);
        EXPECT_NE(first, std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find(said, first + 1), std::string::npos) << "said once: " << outcome.err;
    }
}

// The data file as a Linux editor writes it, with line feeds only, and as the seed's
// platform wrote it, with carriage returns: both play, and the check passes both.
TEST_F(BadInput, DataFilesWithAnyLineEndsPlay)
{
    std::string crlf, cr;
    for (unsigned char b : real("datfile")) {
        crlf += b == '\n' ? std::string("\r\n") : std::string(1, char(b));
        cr += b == '\n' ? '\r' : char(b);
    }
    const struct {
        const char* tag;
        Bytes datfile;
    } cases[] = {{"lf", real("datfile")}, {"crlf", bytesOf(crlf)}, {"cr", bytesOf(cr)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const fs::path data = damagedData({{"datfile", c.datfile}}, c.tag);
        Outcome outcome = runOn(data, c.tag);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        EXPECT_TRUE(has(outcome.out, "{\"frame\":400,")) << outcome.out.substr(0, 200);
        EXPECT_TRUE(has(outcome.out, "\"columns\":8,\"halfRows\":18")) << outcome.out.substr(0, 400);
        Outcome check = runOn(data, std::string(c.tag) + "-check", {"--check-data", "+datfile"});
        EXPECT_TRUE(check.exitedWith(0)) << check;
    }
}

// Pictures that together would take gigabytes: the first ones load, the rest stay
// empty with a message, and the game plays.
TEST_F(BadInput, PicturesTakingTooMuchMemoryTogetherAreLeftEmpty)
{
    const Bytes png = blankPng(4096, 4096);
    ASSERT_FALSE(png.empty());
    // The play screen's pictures, then 200 of the largest from the instructions' on.
    std::string images = "219\n";
    const std::string text = textOf(real("datfile"));
    for (std::size_t at = text.find("\"+sidebar-logo.png\""), k = 0; k < 19; ++k, at = text.find('\n', at) + 1)
        images += text.substr(at, text.find('"', at + 1) - at + 1) + "\n";
    for (int i = 0; i < 200; ++i)
        images += "\"+largest.png\"\n";
    Bytes datfile = withList(real("datfile"), "images", images);
    Outcome outcome = runDamaged({{"datfile", datfile}, {"largest.png", png}}, "largest");
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
    EXPECT_TRUE(has(outcome.out, "{\"frame\":400,")) << outcome.out.substr(0, 200);
    EXPECT_TRUE(has(outcome.err, "image 20 \"+largest.png\" (4096 x 4096) and every image after it are left empty"))
        << outcome.err;
    // One of them loaded beside the game's own, and one more decoded to be found too many.
    // (The thread sanitizer's shadow of each picture's pixels counts as well.)
#if !defined(__SANITIZE_THREAD__)
    constexpr long kPictureKb = 4096L * 4096 * 4 / 1024;
    EXPECT_LE(outcome.maxRssKb, intactRssKb + 2 * kPictureKb + kMemorySlackKb);
#endif
}

TEST_F(BadInput, DamagedPicturesBecomeEmptyOnesAndTheGamePlays)
{
    const Bytes& png = real("balls.png");
    const Bytes& jpeg = real("background.jpg");
    const Bytes& gif = real("options-check.gif");
    struct Case {
        const char* tag;
        std::map<std::string, std::optional<Bytes>> edits;
    } cases[] = {
        {"truncated", {{"balls.png", cut(png, png.size() / 2)}, {"background.jpg", cut(jpeg, 3000)},
                       {"options-check.gif", cut(gif, gif.size() / 2)}, {"digits.png", cut(real("digits.png"), 40)}}},
        {"bit-flipped", {{"balls.png", flipBits(png, 40, 97)}, {"background.jpg", flipBits(jpeg, 200, 61)},
                         {"options-check.gif", flipBits(gif, 13, 7)}}},
        {"no-pixels", {{"balls.png", pngClaiming(png, 0, 0)}, {"background.jpg", jpegClaiming(jpeg, 0, 0)},
                       {"options-check.gif", gifClaiming(0, 0)}}},
        {"enormous", {{"balls.png", pngClaiming(png, 100000, 100000)},
                      {"background.jpg", jpegClaiming(jpeg, 65500, 65500)},
                      {"options-check.gif", gifClaiming(65535, 65535)},
                      {"marker.png", pngClaiming(real("marker.png"), 0x7FFFFFFF, 1)}}},
        {"missing", {{"balls.png", std::nullopt}, {"background.jpg", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Outcome outcome = runDamaged(c.edits, c.tag);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        EXPECT_TRUE(has(outcome.out, "{\"frame\":400,")) << "the demo played on: " << outcome.out.substr(0, 200);
        expectSmall(outcome);
    }
}

// A picture that is there but gives nothing is named, with its entry and why, by the
// game (which plays on without it) and by --check-data (which fails on it): each of
// these once gave invisible balls and nothing said.
TEST_F(BadInput, PicturesThatGiveNothingAreNamedWithWhy)
{
    const Bytes& png = real("balls.png");
    const struct {
        const char* tag;
        Bytes balls;
        std::string why;
    } cases[] = {
        {"garbage", bytesOf("these are words, not the balls"), "it is no GIF, PNG or JPEG picture"},
        {"truncated", cut(png, png.size() / 2), "it is damaged PNG data ("},
        {"empty", Bytes(), "it is empty"},
        {"36-million-pixels", blackPng(6000, 6000),
         "it is 6000 x 6000 pixels; a picture may be at most 16384 on a side and hold at most 16777216 pixels"},
        {"giant-declared-size", pngClaiming(png, 100000, 100000), "it is 100000 x 100000 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const fs::path data = damagedData({{"balls.png", c.balls}}, c.tag);
        const std::string said = "+datfile: image 10 \"+balls.png\" is left empty: " + c.why;
        GameRun game;
        game.home = dir / (std::string(c.tag) + "-home");
        game.options = {"--seed", "5", "--data", data.string()};
        game.timeoutMs = 60000;
        Outcome outcome = runGame(game);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        EXPECT_TRUE(has(outcome.err, said)) << outcome.err;
        Outcome check = runOn(data, std::string(c.tag) + "-check", {"--check-data", "+datfile"});
        EXPECT_TRUE(check.exitedWith(1)) << check;
        EXPECT_TRUE(has(check.err, said)) << check.err;
    }
}

// The game plays a sound that gives nothing as silence; the check names it.
TEST_F(BadInput, SoundsThatGiveNothingAreNamedByTheCheck)
{
    const fs::path data =
        damagedData({{"line.wav", bytesOf("this is no sound at all")}, {"select.wav", Bytes()}}, "silent-sounds");
    Outcome check = runOn(data, "silent-sounds-check", {"--check-data", "+datfile"});
    EXPECT_TRUE(check.exitedWith(1)) << check;
    for (const char* said : {"+datfile: sound 0 \"+line.wav\" is left silent: ",
                             "+datfile: sound 6 \"+select.wav\" is left silent: "})
        EXPECT_TRUE(has(check.err, said)) << said << "\n---\n" << check.err;
    EXPECT_FALSE(has(check.err, "\"+swap1.wav\"")) << check.err;
}

TEST_F(BadInput, DamagedSoundsAndModulesArePlayedSilently)
{
    const Bytes& wav = real("line.wav");
    const Bytes& calm = real("calm.xm");
    struct Case {
        const char* tag;
        std::map<std::string, std::optional<Bytes>> edits;
    } cases[] = {
        {"not-sounds", {{"line.wav", bytesOf("this is no sound at all")}, {"gameover.wav", flipBits(wav, 0, 1)},
                        {"select.wav", Bytes()}}},
        {"cut-short", {{"line.wav", cut(wav, wav.size() / 2)}, {"fall1.wav", cut(wav, 60)}, {"gameover.wav", cut(wav, 44)}}},
        {"damaged-modules", {{"calm.xm", cut(calm, 400)}, {"lively.xm", flipBits(real("lively.xm"), 60, 7)}}},
        {"modules-that-are-not", {{"calm.xm", bytesOf("Extended Module: but nothing more")}, {"lively.xm", wav}}},
        // Once decoded whole without end, until the kernel killed the game.
        {"modules-in-sound-slots", {{"line.wav", calm}, {"gameover.wav", real("lively.xm")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Outcome outcome = runDamaged(c.edits, c.tag);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        EXPECT_TRUE(has(outcome.out, "{\"frame\":400,")) << outcome.out.substr(0, 200);
        expectSmall(outcome);
    }
}

// A sound whose header claims far more than the file holds: the game must not take
// (or reserve) what the header claims. The mixer's WAV reader allocates the data
// chunk's claimed length before reading it, so a 16 kB file claiming 2 GB reserved
// 2 GB until the game cut such lengths to the bytes there.
TEST_F(BadInput, SoundsClaimingMoreThanTheyHoldTakeNoMoreMemory)
{
    Bytes claiming = real("line.wav");
    ASSERT_EQ(std::string(claiming.begin() + 36, claiming.begin() + 40), "data");
    const std::uint32_t claimed = 0x7FFFFFFF;
    for (int i = 0; i < 4; ++i)
        claiming[40 + i] = static_cast<unsigned char>(claimed >> (8 * i));
    Outcome outcome = runDamaged({{"line.wav", claiming}, {"select.wav", claiming}}, "claiming");
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
    expectSmall(outcome);
}

// Loose files (named without "+", read beside the archive) that are not regular files,
// lie outside their folder or are larger than any picture or sound would never end (a
// FIFO, a terminal, /dev/zero) or read what the game has no business with: each is
// passed over with a message, the game plays without it and ends with 1, and
// --check-data refuses each in the same words.
TEST_F(BadInput, LooseFilesOutsideTheirFolderOrNotRegularAreNotRead)
{
    std::string text = textOf(real("datfile"));
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"+sidebar-logo.png\"", "\"/etc/passwd\""},
             {"\"+digits-popup.png\"", "\"../outside.png\""},
             {"\"+pause.png\"", "\"large.png\""},
             {"\"+fall1.wav\"", "\"fifo.wav\""},
             {"\"+fall2.wav\"", "\"stdin.wav\""},
             {"\"+calm.xm\"", "\"../../dev/zero\""}}) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    }
    // The pack comes last in the image list, so that one left out moves no other picture.
    for (const char* pack : {"fifo.bin", "stdin.bin", "../outside.bin"}) {
        SCOPED_TRACE(pack);
        std::string datfile = text;
        datfile.replace(datfile.find("\"difficulty.bin\""), 16, std::string("\"") + pack + "\"");
        const fs::path data = damagedData({{"datfile", bytesOf(datfile)}}, std::string("loose-") + (pack + 3));
        ASSERT_EQ(mkfifo((data / "fifo.wav").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((data / "fifo.bin").c_str(), 0600), 0);
        fs::create_symlink("/dev/stdin", data / "stdin.wav");
        fs::create_symlink("/dev/stdin", data / "stdin.bin");
        fs::copy_file(kBuildDir / "difficulty.bin", data.parent_path() / "outside.bin",
                      fs::copy_options::overwrite_existing);
        std::ofstream(data.parent_path() / "outside.png", std::ios::binary) << textOf(real("pause.png"));
        std::ofstream(data / "large.png", std::ios::binary) << textOf(real("pause.png"));
        fs::resize_file(data / "large.png", 65 << 20);
        Outcome outcome = runOn(data, std::string("loose-") + (pack + 3));
        EXPECT_TRUE(outcome.exitedWith(1)) << outcome;
        EXPECT_TRUE(has(outcome.out, "{\"frame\":400,")) << outcome.out.substr(0, 200);
        Outcome check = runOn(data, std::string("loose-check-") + (pack + 3), {"--check-data", "+datfile"});
        EXPECT_TRUE(check.exitedWith(1)) << check;
        for (const std::string& said :
             {std::string("the image \"/etc/passwd\" is not read: the name leaves its folder"),
              std::string("the image \"../outside.png\" is not read: the name leaves its folder"),
              std::string("the image \"large.png\" is not read: ") + (data / "large.png").string() +
                  " holds 68157440 bytes; a loose file may hold at most 67108864",
              std::string("the sound \"fifo.wav\" is not read: ") + (data / "fifo.wav").string() +
                  " is not a regular file",
              std::string("the sound \"stdin.wav\" is not read: "),
              std::string("the sound \"../../dev/zero\" is not read: the name leaves its folder"),
              std::string("the image pack \"") + pack + "\" is not read: "}) {
            EXPECT_TRUE(has(outcome.err, "+datfile: " + said)) << said << "\n---\n" << outcome.err;
            EXPECT_TRUE(has(check.err, "+datfile: " + said)) << said << "\n---\n" << check.err;
        }
        EXPECT_FALSE(has(check.err, "not in the folder")) << check.err;
        EXPECT_FALSE(outcome.leftRunning);
        expectSmall(outcome);
    }
}

// The signals a session's end and Ctrl+C send end the game at any moment: while it
// starts, while it loads (here pictures that take a while) and while it plays.
TEST_F(BadInput, SignalsEndTheGameWhileItLoadsAndPlays)
{
    const Bytes png = blankPng(4096, 2048);
    ASSERT_FALSE(png.empty());
    const fs::path data = damagedData({{"logo.png", png}, {"balls.png", png}, {"background.jpg", png}}, "slow");
    for (int signal : {SIGTERM, SIGINT}) {
        for (int afterMs : {0, 50, 200, 600, 1500}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " after " + std::to_string(afterMs) + " ms");
            GameRun game;
            game.home = dir / "signal-home";
            game.options = {"--seed", "5", "--data", data.string()};
            game.script = Script().at(100000, "quit");
            game.terminateAfterMs = afterMs;
            game.terminateSignal = signal;
            game.timeoutMs = 60000;
            Outcome outcome = runGame(game);
            EXPECT_FALSE(outcome.timedOut) << outcome;
            // Before the window system starts the signal ends the program outright;
            // after, it closes the window, and a script cut short ends with 1.
            EXPECT_TRUE(outcome.signal == signal || outcome.exitCode == 0 || outcome.exitCode == 1) << outcome;
            EXPECT_FALSE(outcome.leftRunning);
        }
    }
}
