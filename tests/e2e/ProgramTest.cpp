// Runs of the built program itself, as a person or a build script starts it.

#include "support/BuiltGame.h"
#include "support/Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The program started by a shell with these options: how it ended and all it printed.
support::Outcome runProgram(const std::string& options)
{
    return support::Command::run("'" + support::BuiltGame::program().string() + "' " + options, true);
}

} // namespace

TEST(ProgramTest, TheShippedDataFileFindsEverythingItNames)
{
    if (!support::BuiltGame::present())
        GTEST_SKIP() << "the game and its content are not built";
    const support::Outcome r = runProgram("--check-data +datfile");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.rfind("{\"images\":[", 0), 0u) << r.out;
}

TEST(ProgramTest, OptionsAreExplainedAndWrongOnesRefused)
{
    if (support::BuiltGame::program().empty())
        GTEST_SKIP() << "this build makes no program";
    const support::Outcome help = runProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos) << help.out;
    const support::Outcome wrong = runProgram("--scale 99");
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.out.find("--scale wants a whole number from 1 to 16, not '99'"), std::string::npos)
        << wrong.out;
}
