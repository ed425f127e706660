// The game's image pack beside the program, damaged: the pictures before the damage
// are used, a pack whose header cannot be right is left out whole, and nothing
// crashes. The pack holds the options panel's two difficulty buttons, so each run
// opens the options and compares what it shows.

#include "Damage.h"
#include "ReliabilityRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace reliability;

namespace {

Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ImagePack : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_GAME();
        if (!fs::exists(kBuildDir / "difficulty.bin"))
            GTEST_SKIP() << "the content has no image pack";
        pack = readFile(kBuildDir / "difficulty.bin");
        ASSERT_GE(pack.size(), 12u);
        ASSERT_EQ(big32(pack, 0), 2u) << "the pack holds the two difficulty buttons";
        ASSERT_EQ(big32(pack, 4), pack.size());
        firstLength = big32(pack, 8);

        // Where the options button is, from the title's dump.
        GameRun probe;
        probe.home = dir / "probe-home";
        const Dump title = runGame(probe).at(1);
        clickOptions = title.clickCentreOf("options");
    }

    // The options panel as the game shows it with this pack (none when empty) beside it.
    Bytes optionsShown(const std::optional<Bytes>& withPack, const std::string& tag)
    {
        const fs::path bin = dir / tag;
        fs::create_directories(bin);
        std::error_code linked;
        fs::create_hard_link(gameProgram(), bin / "sprongle", linked);
        if (linked)
            fs::copy_file(gameProgram(), bin / "sprongle");
        fs::copy_file(kArchive, bin / "SprongleRes.zip");
        if (withPack)
            writeFile(bin / "difficulty.bin", *withPack);
        GameRun game;
        game.program = bin / "sprongle";
        game.home = dir / (tag + "-home");
        game.options = {"--seed", "3"};
        const fs::path shot = dir / (tag + ".png");
        game.script = Script().at(1, "dump").at(5, clickOptions).at(20, "shot " + shot.string()).at(21, "quit");
        Outcome outcome = runGame(game);
        EXPECT_TRUE(outcome.exitedWith(0)) << tag << ": " << outcome;
        EXPECT_LE(outcome.maxRssKb, 1024 * 1024) << tag;
        return readFile(shot);
    }

    // The real pack with a third entry whose length is `length`, followed by `tail`.
    Bytes withThird(std::uint32_t length, const Bytes& tail, std::uint32_t claimedSize)
    {
        Bytes out = pack;
        putBig32(out, 0, 3);
        out.resize(out.size() + 4);
        putBig32(out, out.size() - 4, length);
        out.insert(out.end(), tail.begin(), tail.end());
        putBig32(out, 4, claimedSize);
        return out;
    }

    const FreshFolder dir{"image-pack"};
    Bytes pack;
    std::uint32_t firstLength = 0;
    std::string clickOptions;
};

}  // namespace

TEST_F(ImagePack, DamageKeepsThePicturesBeforeItAndBadHeadersLeaveThePackOut)
{
    const Bytes intact = optionsShown(pack, "intact");
    const Bytes none = optionsShown(std::nullopt, "none");
    ASSERT_FALSE(intact.empty());
    ASSERT_FALSE(none.empty());
    ASSERT_NE(intact, none) << "the pack's buttons show in the options";

    const std::uint32_t size = static_cast<std::uint32_t>(pack.size());
    const Bytes someBytes(100, 0x11);
    struct Case {
        const char* tag;
        Bytes file;
        bool buttonsShown;  // both pictures read
    } cases[] = {
        // A third entry after the two real ones, damaged in each way a length can be.
        {"third-runs-past-the-size", withThird(1000, someBytes, size + 4 + 100), true},
        {"third-negative", withThird(0xFFFFFFF0u, someBytes, size + 4 + 100), true},
        {"third-cut-short", withThird(100, cut(someBytes, 50), size + 4 + 100), true},
        {"third-empty", withThird(0, {}, size + 4), true},
        {"file-ends-before-the-third-length",
         [&] { Bytes b = pack; putBig32(b, 0, 3); putBig32(b, 4, size + 8); return b; }(), true},
        // The second entry runs past the size: only the first is read, and the panel
        // shows its difficulty row only with both.
        {"second-runs-past-the-size",
         [&] { Bytes b = pack; putBig32(b, 12 + firstLength, size); return b; }(), false},
        {"cut-in-the-second", cut(pack, pack.size() - 10), false},
        // Headers that cannot be right.
        {"count-zero", [&] { Bytes b = pack; putBig32(b, 0, 0); return b; }(), false},
        {"count-negative", [&] { Bytes b = pack; putBig32(b, 0, 0x80000000u); return b; }(), false},
        {"count-beyond-the-size", [&] { Bytes b = pack; putBig32(b, 0, size); return b; }(), false},
        {"size-over-ten-million", [&] { Bytes b = pack; putBig32(b, 4, 10000001); return b; }(), false},
        {"size-negative", [&] { Bytes b = pack; putBig32(b, 4, 0xFFFFFFFFu); return b; }(), false},
        {"header-only", cut(pack, 6), false},
        {"empty-file", Bytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const Bytes shown = optionsShown(c.file, c.tag);
        ASSERT_FALSE(shown.empty());
        if (c.buttonsShown)
            EXPECT_TRUE(shown == intact) << "the two real pictures are shown as with the intact pack";
        else
            EXPECT_TRUE(shown == none) << "the difficulty row is left out, as without a pack";
    }
}
