// Reading the game's dumps and writing its scripts, as the tests that run the game do.

#include "support/Dump.h"
#include "support/FreshFolder.h"
#include "support/Script.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using support::Dump;
using support::Script;

// The shape of a real dump: "sound" is a button and, later, a flag.
const Dump kDump{"{\"frame\":12,\"state\":-4,\"hint\":[1,-15,1,17],\"selected\":null,"
                 "\"buttons\":{\"pause\":[392,290,232,44,1],\"sound\":[598,8,34,30,1]},\"focus\":\"newGame\","
                 "\"cursor\":null,\"demo\":false,\"sound\":true}\n"};

// Readers of one kind pass over a name that holds another kind: "sound" is first a list of five
// and later true, so button() takes the former and flag() the latter.
TEST(Dump, ReadsEachKindOfFieldWhereverItsNameStands)
{
    EXPECT_EQ(kDump.number("frame"), 12);
    EXPECT_EQ(kDump.number("state"), -4);
    EXPECT_EQ(kDump.list("hint"), (std::vector<int>{1, -15, 1, 17}));
    EXPECT_FALSE(kDump.flag("demo"));
    EXPECT_TRUE(kDump.flag("sound")) << "the flag after the button of the same name";
    EXPECT_EQ(kDump.button("sound").x, 598);
    // The centre is 392 + 232 / 2 = 508 across and 290 + 44 / 2 = 312 down.
    EXPECT_EQ(kDump.clickCentreOf("pause"), "click 508 312");
    EXPECT_EQ(kDump.text("focus"), "newGame");
    // A null reads as the word itself and is not a failure.
    EXPECT_EQ(kDump.text("cursor"), "null");
    EXPECT_EQ(kDump.value("hint"), "[1,-15,1,17]");
    // The lists inside must not end the value early: it runs to its own closing brace.
    EXPECT_EQ(kDump.value("buttons"), "{\"pause\":[392,290,232,44,1],\"sound\":[598,8,34,30,1]}");
    EXPECT_EQ(kDump.value("selected"), "null");
    EXPECT_EQ(kDump.value("sound"), "[598,8,34,30,1]") << "the first place it stands";
}

// A field that is missing or of another kind fails the test instead of reading as a
// value that might pass.
TEST(Dump, AFieldMissingOrOfAnotherKindFails)
{
    // Each line passes only if the reader reports a failure containing that message and then
    // returns.
    EXPECT_NONFATAL_FAILURE(kDump.number("score"), "no number score");
    EXPECT_NONFATAL_FAILURE(kDump.number("selected"), "no number selected");
    EXPECT_NONFATAL_FAILURE(kDump.flag("state"), "no flag state");
    EXPECT_NONFATAL_FAILURE(kDump.list("frame"), "no list of numbers frame");
    EXPECT_NONFATAL_FAILURE(Dump{"{\"hint\":[1,,2]}"}.list("hint"), "no list of numbers hint");
    // The hint has four numbers where a button needs five.
    EXPECT_NONFATAL_FAILURE(kDump.button("hint"), "is not [x, y, width, height, state]");
    EXPECT_NONFATAL_FAILURE(kDump.text("frame"), "no text frame");
    EXPECT_NONFATAL_FAILURE(kDump.value("score"), "no field score");
}

TEST(Dump, FindsTheDumpsOfARunsOutput)
{
    const std::string out = "{\"frame\":1,\"a\":1}\nnot a dump\n{\"frame\":10,\"a\":10}\n{\"frame\":11,\"cut";
    const std::vector<Dump> dumps = Dump::allIn(out);
    ASSERT_EQ(dumps.size(), 2u) << "a line the run did not finish is no dump";
    EXPECT_EQ(dumps[1].number("frame"), 10);
    EXPECT_EQ(Dump::ofFrame(out, 1).json, "{\"frame\":1,\"a\":1}");
    EXPECT_EQ(Dump::ofFrame(out, 10).number("a"), 10);
    EXPECT_EQ(Dump::ofFrame("x{\"frame\":3,\n", 3).json, "") << "only at the start of a line";
}

TEST(Script, KeepsFrameOrderAndTheOrderWithinAFrame)
{
    Script later = Script().at(9, "quit").at(2, "type A");
    Script script;
    // Cell (3, 7) is clicked at frame 5, and dumpEvery includes both ends, giving frames 6 and 8.
    script.at(5, "dump").at(2, "key Enter").clickCell(5, 3, 7).dumpEvery(6, 8, 2).add(later);
    // At frame 2 the key comes before the typing, because the other script was added last.
    EXPECT_EQ(script.text(), "2 key Enter\n2 type A\n5 dump\n5 clickcell 3 7\n6 dump\n8 dump\n9 quit\n");
    EXPECT_TRUE(Script().empty());
}

TEST(FreshFolder, EachIsEmptyAndItsOwnAndGoesWhenTheTestPasses)
{
    std::filesystem::path first;
    {
        // Both are alive at once under the same label, so the label alone cannot decide the path.
        const support::FreshFolder a("same"), b("same");
        first = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(std::filesystem::is_directory(a.path()));
        EXPECT_TRUE(std::filesystem::is_empty(a.path()));
    }
    // The folder goes with its object at the end of the block, not when the program ends.
    EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
