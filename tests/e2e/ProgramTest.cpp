// Runs of the built program itself, as a person or a build script starts it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#ifdef SPRONGLE_EXECUTABLE

namespace {

struct Result {
    int status;
    std::string output;
};

Result runProgram(const std::string& options)
{
    std::string command = std::string("'") + SPRONGLE_EXECUTABLE + "' " + options + " 2>&1";
    Result r{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

} // namespace

TEST(ProgramTest, TheShippedDataFileFindsEverythingItNames)
{
    std::filesystem::path archive = std::filesystem::path(SPRONGLE_EXECUTABLE).parent_path() / "SprongleRes.zip";
    if (!std::filesystem::exists(archive))
        GTEST_SKIP() << "the content is not built: " << archive;
    Result r = runProgram("--check-data +datfile");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.rfind("{\"images\":[", 0), 0u) << r.output;
}

TEST(ProgramTest, OptionsAreExplainedAndWrongOnesRefused)
{
    Result help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos) << help.output;
    Result wrong = runProgram("--scale 99");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.output.find("--scale wants a whole number from 1 to 16, not '99'"), std::string::npos)
        << wrong.output;
}

#endif
