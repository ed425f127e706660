#include "TempDir.h"

#include "resources/LooseFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Which folder a loose file is read from, for each place it may lie.
TEST(LooseFiles, FileBesideTheArchiveWinsThenTheProgramsFolder)
{
    TempDir archive, program;
    std::ofstream(archive.file("both.bin")) << "a";
    std::ofstream(program.file("both.bin")) << "p";
    std::ofstream(archive.file("archive-only.bin")) << "a";
    std::ofstream(program.file("program-only.bin")) << "p";
    std::filesystem::create_directory(archive.file("folder.bin"));
    std::ofstream(program.file("folder.bin")) << "p";

    const LooseFiles files(archive.path(), program.path());
    const struct {
        const char* name;
        const std::string& expected;
    } cases[] = {
        {"both.bin", archive.path()},
        {"archive-only.bin", archive.path()},
        {"program-only.bin", program.path()},
        // Missing everywhere: named where an installed game keeps its files.
        {"neither.bin", archive.path()},
        // A folder by the name is not the file.
        {"folder.bin", program.path()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.folderFor(c.name), c.expected) << c.name;
    // No file can have so long a name: it is missing, not an error.
    EXPECT_EQ(files.folderFor(std::string(5000, 'n')), archive.path());
}

TEST(LooseFiles, WithoutAnArchiveOrWithItBesideTheProgramOnlyTheProgramsFolderCounts)
{
    TempDir program;
    std::ofstream(program.file("pack.bin")) << "p";
    EXPECT_EQ(LooseFiles("", program.path()).folderFor("pack.bin"), program.path());
    EXPECT_EQ(LooseFiles("", program.path()).folderFor("missing.bin"), program.path());
    EXPECT_EQ(LooseFiles(program.path(), program.path()).folderFor("missing.bin"), program.path());
}

} // namespace
