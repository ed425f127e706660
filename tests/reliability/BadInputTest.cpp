// The real game on damaged copies of its real content. Whatever is wrong, it never
// crashes and never grows: a missing archive or a bad data file is said in the
// message box (headless: on standard error) and the run ends cleanly; a bad picture
// becomes an empty one, a bad sound a silent one, and the game plays on.

#include "Damage.h"
#include "GameRun.h"

#include <gtest/gtest.h>

using namespace reliability;

namespace {

// The first dump comes on the title; by frame 400 the demo has played lines, so the
// broken pictures have been drawn and the broken sounds and music played.
const char* const kDemoScript = "1 dump\n400 dump\n401 quit\n";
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
        GameLaunch intact;
        // Each test runs in a process of its own, side by side with the others.
        intact.home = freshFolder("bad-input-intact-" + std::to_string(getpid())) / "home";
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
        dir = freshFolder(std::string("bad-input-") + testing::UnitTest::GetInstance()->current_test_info()->name());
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

    // The game on the real archive with these entries changed.
    Outcome runDamaged(const std::map<std::string, std::optional<Bytes>>& edits, const std::string& tag)
    {
        const fs::path data = dir / tag;
        fs::create_directories(data);
        writeArchive(data / "SprongleRes.zip", realEntries, edits);
        GameLaunch game;
        game.home = dir / (tag + "-home");
        game.options = {"--seed", "5", "--data", data.string()};
        game.script = kDemoScript;
        game.timeoutMs = 60000;
        return runGame(game);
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

    fs::path dir;
    static inline std::vector<std::pair<std::string, Bytes>> realEntries;
    static inline long intactRssKb = 0;
    static inline long intactVirtualKb = 0;
};

bool has(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

}  // namespace

TEST_F(BadInput, NoArchiveNamesThePlacesLookedInAndEnds)
{
    // A copy of the program alone in a folder: nothing beside it, nothing given by --data.
    const fs::path alone = dir / "bin";
    const fs::path elsewhere = dir / "given";
    fs::create_directories(alone);
    fs::create_directories(elsewhere);
    fs::copy_file(gameProgram(), alone / "sprongle");
    GameLaunch game;
    game.program = alone / "sprongle";
    game.home = dir / "home";
    game.options = {"--data", elsewhere.string()};
    game.timeoutMs = 30000;
    Outcome outcome = runGame(game);
    // A script that cannot run because the game cannot start ends with 1.
    EXPECT_TRUE(outcome.exitedWith(1)) << outcome;
    EXPECT_FALSE(outcome.leftRunning);
    EXPECT_TRUE(has(outcome.err, "SprongleRes.zip")) << outcome.err;
    EXPECT_TRUE(has(outcome.err, elsewhere.string())) << outcome.err;
    EXPECT_TRUE(has(outcome.err, alone.string())) << outcome.err;
}

// A data file that cannot be read says why in the data file's message box and leaves
// the title without a board; counts that promise more than there is end the reading
// at the end of the file, whatever memory they ask for.
TEST_F(BadInput, DamagedDataFilesAreReportedAndTheTitleStaysUp)
{
    const Bytes& datfile = real("datfile");
    struct Case {
        const char* tag;
        std::optional<Bytes> datfile;
        const char* said; // part of the message box text, or "" for a file that reads cleanly
    } cases[] = {
        {"missing", std::nullopt, "has no entry datfile"},
        {"cut-in-the-images", cut(datfile, 900), "ends in the image list"},
        {"cut-in-the-numbers", cut(datfile, datfile.size() * 3 / 4), "ends in the integer list"},
        {"empty", Bytes(), ""},
        {"counts-larger-than-items", bytesOf("50 \"+balls.png\" \"+digits.png\"\r\n"), "after 2 of 50"},
        {"negative-count", bytesOf("-5 \"+balls.png\"\r\n3 \"+line.wav\"\r\n"), "negative"},
        {"huge-image-count", bytesOf("2000000000 \"+balls.png\"\r\n"), "of 2000000000"},
        {"huge-number-count", bytesOf("0 0 2000000000 1 2 3\r\n0\r\n"), "of 2000000000"},
        {"huge-text-count", bytesOf("0 0 0 2147483647 \"a\"\r\n"), "of 2147483647"},
        {"binary-noise", flipBits(datfile, 0, 3), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Outcome outcome = runDamaged({{"datfile", c.datfile}}, c.tag);
        if (*c.said) {
            EXPECT_TRUE(has(outcome.err, c.said)) << outcome.err;
            EXPECT_TRUE(has(outcome.err, "+datfile")) << "the message names the data file: " << outcome.err;
        }
        // With pictures but too few numbers the game refuses what was loaded and the
        // window closes: the script could not run, which it says, and the run ends with 1.
        if (outcome.exitedWith(1)) {
            EXPECT_TRUE(has(outcome.err, "the game did not start")) << outcome;
        } else {
            EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
            EXPECT_TRUE(has(outcome.out, "{\"frame\":1,\"state\":0")) << outcome.out.substr(0, 200);
        }
        EXPECT_FALSE(outcome.leftRunning);
        expectSmall(outcome);
    }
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
