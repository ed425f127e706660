// `cmake --install` into a temporary prefix, checked as a desktop would see it: the files
// where the menus, icon themes, software centres and man look for them, the validators'
// verdict, and the installed program starting from there without being told where its
// data is.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = SPRONGLE_BUILD_DIR;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command; its exit status and what it printed (both streams).
int runCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool onPath(const char* tool) {
    std::string ignored;
    return runCommand(std::string("command -v ") + tool, ignored) == 0;
}

// A PNG's size from its header chunk; false when the file is no PNG.
bool pngSize(const fs::path& p, int& width, int& height) {
    std::string bytes = readText(p);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
               int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

class Installed : public ::testing::Test {
protected:
    // Each test installs into a prefix of its own: tests run side by side.
    void SetUp() override {
        if (!fs::exists(kBuild / "sprongle") || !fs::exists(kBuild / "SprongleRes.zip"))
            GTEST_SKIP() << "the game and its content are not built";
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        prefix = kBuild / "tests" / "install" / ("prefix-" + test);
        std::error_code ignored;
        fs::remove_all(prefix, ignored);
        std::string log;
        int status = runCommand(std::string(SPRONGLE_CMAKE) + " --install " + quoted(kBuild) + " --prefix " +
                                    quoted(prefix),
                                log);
        ASSERT_EQ(status, 0) << log;
    }

    fs::path prefix;
};

TEST_F(Installed, EveryFileLandsWhereTheDesktopLooksForIt) {
    const char* files[] = {
        "bin/sprongle",
        "share/sprongle/SprongleRes.zip",
        "share/sprongle/difficulty.bin",
        "share/applications/sprongle.desktop",
        "share/metainfo/org.sprongle.Sprongle.metainfo.xml",
        "share/man/man6/sprongle.6",
    };
    for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    fs::perms mode = fs::status(prefix / "bin/sprongle").permissions();
    EXPECT_NE(mode & fs::perms::others_exec, fs::perms::none);

    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::path icon = prefix / "share/icons/hicolor" / name / "apps/sprongle.png";
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(icon, w, h)) << icon;
        EXPECT_EQ(w, size) << icon;
        EXPECT_EQ(h, size) << icon;
    }
}

TEST_F(Installed, TheDesktopEntryAndTheMetainfoPassTheirValidators) {
    fs::path entry = prefix / "share/applications/sprongle.desktop";
    fs::path metainfo = prefix / "share/metainfo/org.sprongle.Sprongle.metainfo.xml";
    std::string out;
    if (!onPath("desktop-file-validate") || !onPath("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
    EXPECT_EQ(runCommand("desktop-file-validate " + quoted(entry), out), 0) << out;
    EXPECT_EQ(out, "") << "warnings or hints";
    EXPECT_EQ(runCommand("appstreamcli validate --no-net --pedantic " + quoted(metainfo), out), 0) << out;

    // What the entry names must be what was installed.
    std::string text = readText(entry);
    EXPECT_NE(text.find("\nExec=sprongle\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=sprongle\n"), std::string::npos);
    EXPECT_NE(text.find("\nCategories=Game;LogicGame;\n"), std::string::npos);
    EXPECT_NE(readText(metainfo).find("<launchable type=\"desktop-id\">sprongle.desktop</launchable>"),
              std::string::npos);
}

// Every option --help lists is in the manual page, and the manual names no option the
// program would refuse.
TEST_F(Installed, TheManualPageAndTheProgramAgreeOnTheOptions) {
    std::string help;
    ASSERT_EQ(runCommand(quoted(prefix / "bin/sprongle") + " --help", help), 0) << help;
    std::string page = readText(prefix / "share/man/man6/sprongle.6");
    std::regex option("--([a-z][a-z-]*)");
    std::set<std::string> inHelp, inPage;
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) inHelp.insert((*it)[1]);
    std::string unescaped = std::regex_replace(page, std::regex("\\\\-"), "-");
    for (std::sregex_iterator it(unescaped.begin(), unescaped.end(), option), end; it != end; ++it)
        inPage.insert((*it)[1]);
    for (const std::string& o : inHelp) EXPECT_TRUE(inPage.count(o)) << "--" << o << " is not in the manual page";
    for (const std::string& o : inPage) EXPECT_TRUE(inHelp.count(o)) << "the manual page names --" << o;

    if (onPath("groff")) {
        std::string warnings;
        EXPECT_EQ(runCommand("groff -man -Tutf8 -ww -z " + quoted(prefix / "share/man/man6/sprongle.6"), warnings), 0);
        EXPECT_EQ(warnings, "") << warnings;
    }
}

// The prefix is not the one the build was configured for, so the program finds its data
// from where it lies itself: the archive in ../share/sprongle, and the image pack beside it.
TEST_F(Installed, TheInstalledGamePlaysFromItsPrefixWithoutBeingToldWhereItsDataIs) {
    fs::path run = prefix / "run";
    std::error_code ignored;
    fs::remove_all(run, ignored);
    fs::create_directories(run / "home");
    // A game started with the new-game button's keys, then one dump.
    std::ofstream(run / "play.script") << "5 key Tab\n6 key Enter\n10 dump\n11 quit\n";
    std::string out;
    // Started from a folder with nothing of the game's in it, as a menu would.
    int status = runCommand("cd " + quoted(run) + " && SPRONGLE_HOME=" + quoted(run / "home") +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + quoted(prefix / "bin/sprongle") +
                                " --seed 7 --script play.script",
                            out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\"state\":1,"), std::string::npos) << out;
    EXPECT_EQ(out.find("not found"), std::string::npos) << out;
    EXPECT_EQ(out.find("difficulty.bin"), std::string::npos) << out;

    // Everything the data file names is there, the loose pack included.
    status = runCommand("cd " + quoted(run) + " && " + quoted(prefix / "bin/sprongle") + " --check-data +datfile", out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("difficulty.bin"), std::string::npos) << "the data file names the pack: " << out;
}

}  // namespace
