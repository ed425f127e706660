/*
 * Runs the offline data check and the image conversion inside the test process, on small files
 * written under the build folder, and compares the returned status, the messages and what is left
 * on disk. Messages go to temporary streams that contents() reads back, while read() and names()
 * inspect the resulting files and folders. The last two tests pin down the rule for the output
 * path: it ends up holding a new picture or keeps what stood there.
 */
#include "graphics/Image.h"
#include "runtime/String.h"
#include "window/DataCheck.h"
#include "window/ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string contents(std::FILE* f)
{
    // The stream was just written to, and C requires a repositioning call before it is read;
    // rewind() also flushes what is still buffered. Reading from the start returns the messages of
    // several calls together.
    std::rewind(f);
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
        out.append(buffer, n);
    return out;
}

const unsigned char kGif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0x12, 0x34, 0x56, 0, 0, 0,
                              ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};

std::string read(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, which the check on outside/kept relies
    // on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Nothing but the given names in the folder (no temporary file left behind).
std::vector<std::string> names(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(OfflineToolsTest, CheckDataPrintsTheListsAndNamesWhatIsMissing)
{
    fs::path dir = fs::path(SPRONGLE_BUILD_DIR) / "tests/window/check-data";
    fs::create_directories(dir);
    std::ofstream(dir / "here.png") << "x";
    std::ofstream(dir / "game.dat") << "; lists (a comment runs to a carriage return)\r\n"
                                       "3 \"here.png\" \"*gone.png\" \"\"\n"
                                       "1 \"gone.wav\"\n"
                                       "2 10 -3\n"
                                       "2 \"Say hi\" \"caf\xE9\"\n";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Status 1 goes with a complete listing: missing files are reported on err but do not cut the
    // output short.
    EXPECT_EQ(DataCheck::run((dir / "game.dat").string(), out, err), 1);
    EXPECT_EQ(contents(out), "{\"images\":[\"here.png\",\"*gone.png\",\"\"],\"sounds\":[\"gone.wav\"],"
                             "\"params\":[10,-3],\"texts\":[\"Say hi\",\"caf\\u00e9\"]}\n");
    std::string report = contents(err);
    // The number is the place in the entry's own list, counted from 0. The leading * is dropped
    // from the reported name, though the JSON keeps it.
    EXPECT_NE(report.find("image 1 \"gone.png\""), std::string::npos) << report;
    EXPECT_NE(report.find("sound 0 \"gone.wav\""), std::string::npos) << report;
    EXPECT_EQ(report.find("here.png"), std::string::npos) << report;
    std::fclose(out);
    std::fclose(err);
}

TEST(OfflineToolsTest, TextsAreQuotedForJson)
{
    EXPECT_EQ(DataCheck::quote("a\"b\\c\nd\x01\xFF"), "\"a\\\"b\\\\c\\nd\\u0001\\u00ff\"");
}

TEST(OfflineToolsTest, CheckDataNamesAFileItCannotRead)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(DataCheck::run("no-such-dir/game.dat", out, err), 1);
    EXPECT_NE(contents(err).find("no-such-dir/game.dat"), std::string::npos);
    std::fclose(out);
    std::fclose(err);
}

TEST(OfflineToolsTest, ConvertedImagesKeepTheirPixels)
{
    fs::path dir = fs::path(SPRONGLE_BUILD_DIR) / "tests/window/convert-image";
    fs::create_directories(dir);
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0x12, 0x34, 0x56, 0, 0, 0,
                                 ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    std::ofstream(dir / "in.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(ImageFile::convert((dir / "in.gif").string(), (dir / "out.png").string(), err), 0) << contents(err);
    // Loading the result through Image checks the whole round trip: the GIF's first palette colour
    // is 12 34 56, and its one pixel must still have it. The mask below drops the alpha.
    Image back{lang::String((dir / "out.png").c_str())};
    ASSERT_TRUE(back.isLoaded());
    EXPECT_EQ(back.getPixels()[0] & 0xFFFFFF, 0x123456u);

    EXPECT_EQ(ImageFile::convert((dir / "out.png").string() + ".none", (dir / "x.png").string(), err), 1);
    std::ofstream(dir / "text.gif") << "not a picture";
    EXPECT_EQ(ImageFile::convert((dir / "text.gif").string(), (dir / "x.png").string(), err), 1);
    EXPECT_NE(contents(err).find("text.gif"), std::string::npos);
    std::fclose(err);
}

// Where --convert-image writes: a new name, or a regular file that is replaced whole.
// Anything else is refused and left as it is; nothing is ever written through a link.
TEST(OfflineToolsTest, ConvertWritesOnlyANewNameOrARegularFile)
{
    const fs::path dir = fs::path(SPRONGLE_BUILD_DIR) / "tests/window/convert-targets";
    struct Case {
        const char* name;
        std::function<void(const fs::path& out)> make;  // what stands at OUT before
        bool written;
        std::vector<std::string> after;                 // the folder's names afterwards
    } cases[] = {
        {"a new name", [](const fs::path&) {}, true, {"in.gif", "out.png", "outside"}},
        {"a regular file", [](const fs::path& out) { std::ofstream(out) << "old"; }, true,
         {"in.gif", "out.png", "outside"}},
        {"a symbolic link to a file", [](const fs::path& out) {
             std::ofstream(out.parent_path() / "outside" / "kept") << "kept";
             fs::create_symlink("outside/kept", out);
         }, false, {"in.gif", "out.png", "outside"}},
        {"a dangling symbolic link", [](const fs::path& out) { fs::create_symlink("outside/new", out); }, false,
         {"in.gif", "out.png", "outside"}},
        {"a folder", [](const fs::path& out) { fs::create_directory(out); }, false, {"in.gif", "out.png", "outside"}},
        {"a named pipe", [](const fs::path& out) { ASSERT_EQ(mkfifo(out.c_str(), 0600), 0); }, false,
         {"in.gif", "out.png", "outside"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh folder, since whatever the case before left at out.png
        // would change the outcome.
        fs::remove_all(dir);
        fs::create_directories(dir / "outside");
        std::ofstream(dir / "in.gif", std::ios::binary).write(reinterpret_cast<const char*>(kGif), sizeof kGif);
        const fs::path out = dir / "out.png";
        c.make(out);
        // symlink_status looks at the link itself, not its target; otherwise a link replaced by a
        // regular file could go unnoticed.
        const fs::file_type before = fs::symlink_status(out).type();
        std::FILE* err = std::tmpfile();
        // For the named pipe, returning at all is part of the check: a plain open for writing
        // blocks while nobody reads the pipe.
        EXPECT_EQ(ImageFile::convert((dir / "in.gif").string(), out.string(), err), c.written ? 0 : 1) << c.name;
        const std::string said = contents(err);
        std::fclose(err);
        EXPECT_EQ(names(dir), c.after) << c.name;
        if (c.written) {
            EXPECT_EQ(fs::symlink_status(out).type(), fs::file_type::regular) << c.name;
            EXPECT_EQ(read(out).substr(1, 3), "PNG") << c.name;
        } else {
            EXPECT_NE(said.find("out.png"), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find("not a regular file"), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(fs::symlink_status(out).type(), before) << c.name << " was left as it was";
        }
        // Only the case of a link to a file creates kept; in the others both sides are empty.
        EXPECT_EQ(read(dir / "outside" / "kept"), fs::exists(dir / "outside" / "kept") ? "kept" : "") << c.name;
        EXPECT_FALSE(fs::exists(dir / "outside" / "new")) << c.name << ": nothing was written through the link";
    }
}

// A write that fails half-way (here the file size limit stops it) keeps the file that
// was there, and leaves no piece of the new one.
TEST(OfflineToolsTest, AFailedConvertKeepsWhatWasThere)
{
    const fs::path dir = fs::path(SPRONGLE_BUILD_DIR) / "tests/window/convert-fails";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "in.gif", std::ios::binary).write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    std::ofstream(dir / "out.png") << "the picture from before";

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. A PNG's
    // signature takes 8 bytes and its header chunk 25, so the write stops inside the header.
    small.rlim_cur = 16;  // less than a PNG's signature and header
    // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
    // the write fails with an error instead, so this has to come before the limit is lowered.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::FILE* err = std::tmpfile();
    const int status = ImageFile::convert((dir / "in.gif").string(), (dir / "out.png").string(), err);
    // The limit and the signal setting hold for the whole process, so both are put back before any
    // check prints and before contents() flushes what err still buffers, a message longer than 16
    // bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(status, 1);
    const std::string said = contents(err);
    std::fclose(err);
    EXPECT_NE(said.find("cannot write " + (dir / "out.png").string()), std::string::npos) << said;
    EXPECT_EQ(read(dir / "out.png"), "the picture from before");
    EXPECT_EQ(names(dir), (std::vector<std::string>{"in.gif", "out.png"}));
}
