/*
 * Lays files in temporary folders that stand for the archive's folder and the program's, and
 * checks where LooseFiles looks for a file, which names it refuses to have read and which
 * language's copy it picks. The three questions are separate: folderFor answers a folder, refusal
 * a reason or an empty text, and localised a name relative to either folder.
 */
#include "TempDir.h"

#include "resources/LooseFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

// Which folder a loose file is read from, for each place it may lie.
TEST(LooseFiles, FileBesideTheArchiveWinsThenTheProgramsFolder)
{
    TempDir archive, program;
    std::ofstream(archive.file("both.bin")) << "a";
    std::ofstream(program.file("both.bin")) << "p";
    std::ofstream(archive.file("archive-only.bin")) << "a";
    std::ofstream(program.file("program-only.bin")) << "p";
    // A directory here and a real file in the program's folder under the same name: a plain test
    // for existence would stop at the directory.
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

// An empty archive folder must not be searched or given as the answer. Even a missing file is then
// placed in the program's folder, so an error can name a real path.
TEST(LooseFiles, WithoutAnArchiveOrWithItBesideTheProgramOnlyTheProgramsFolderCounts)
{
    TempDir program;
    std::ofstream(program.file("pack.bin")) << "p";
    EXPECT_EQ(LooseFiles("", program.path()).folderFor("pack.bin"), program.path());
    EXPECT_EQ(LooseFiles("", program.path()).folderFor("missing.bin"), program.path());
    EXPECT_EQ(LooseFiles(program.path(), program.path()).folderFor("missing.bin"), program.path());
}

// What the loader will not read of the loose files a data file names.
TEST(LooseFiles, OnlyRegularFilesInsideTheFolderUpToTheLimitAreRead)
{
    TempDir folder;
    std::ofstream(folder.file("ok.wav")) << "RIFF";
    std::filesystem::create_directory(folder.file("sub"));
    std::ofstream(folder.file("sub/deep.png")) << "p";
    ASSERT_EQ(mkfifo(folder.file("pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.file("zero.wav"));
    {
        // Seeking to the limit and writing one byte gives a size of exactly kMaxSize + 1, the
        // smallest that is refused, without writing the bytes before it. The inner block closes
        // the stream so that the size is final before it is looked at.
        std::ofstream big(folder.file("big.bin"));
        big.seekp(LooseFiles::kMaxSize);
        big << 'x';
    }
    // Names are judged by where they lead: "sub/deep.png" stays inside, while "sub/../../x.png"
    // goes down one level and up two, and so leaves the folder. A missing file gives no reason
    // here.
    const struct {
        const char* name;
        std::string refused;  // the start of the reason, or empty
    } cases[] = {
        {"ok.wav", ""},
        {"sub/deep.png", ""},
        {"missing.wav", ""},  // its reader finds it missing
        {"../../dev/zero", "the name leaves its folder"},
        {"sub/../../x.png", "the name leaves its folder"},
        {"/etc/passwd", "the name leaves its folder"},
        {"pipe.bin", folder.file("pipe.bin") + " is not a regular file"},
        {"zero.wav", folder.file("zero.wav") + " is not a regular file"},
        {"sub", folder.file("sub") + " is not a regular file"},
        {"big.bin", folder.file("big.bin") + " holds " + std::to_string(LooseFiles::kMaxSize + 1) + " bytes"},
    };
    for (const auto& c : cases) {
        const std::string why = LooseFiles::refusal(folder.path(), c.name);
        // An accepted file needs an exact comparison, as an empty prefix would match any reason.
        if (c.refused.empty())
            EXPECT_EQ(why, "") << c.name;
        else
            EXPECT_EQ(why.rfind(c.refused, 0), 0u) << c.name << ": " << why;
    }
}

// The order of languages outranks the order of folders: with it, fr, de the French copy in the
// program's folder is taken, although a German one lies beside the archive.
TEST(LooseFiles, ALanguagesOwnCopyIsTakenFromEitherFolderElseTheCommonOne)
{
    TempDir archive, program;
    std::filesystem::create_directories(archive.file("lang/de"));
    std::filesystem::create_directories(program.file("lang/fr"));
    std::ofstream(archive.file("lang/de/pack.bin")) << "de";
    std::ofstream(program.file("lang/fr/pack.bin")) << "fr";
    const LooseFiles files(archive.path(), program.path());
    const struct {
        std::vector<std::string> languages;
        const char* expected;
    } cases[] = {
        {{}, "pack.bin"},
        {{"de"}, "lang/de/pack.bin"},
        {{"fr"}, "lang/fr/pack.bin"},
        {{"it", "fr", "de"}, "lang/fr/pack.bin"},
        {{"it"}, "pack.bin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.localised("pack.bin", c.languages), c.expected) << testing::PrintToString(c.languages);
}

} // namespace
