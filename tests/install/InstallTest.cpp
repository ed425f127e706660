// `cmake --install` into a temporary prefix, checked as a desktop would see it: the files
// where the menus, icon themes, software centres and man look for them, the validators'
// verdict, and the installed program starting from there without being told where its
// data is.

#include "support/BuiltGame.h"
#include "support/Command.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/Script.h"

#include <gtest/gtest.h>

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

// The build's install folders, relative to the prefix: bin or games, share/sprongle or
// share/games/sprongle, as the build was configured.
const fs::path kBinDir = SPRONGLE_INSTALL_BINDIR;
const fs::path kDataDir = SPRONGLE_INSTALL_DATADIR;
const fs::path kShareDir = SPRONGLE_INSTALL_SHAREDIR;
const fs::path kManDir = SPRONGLE_INSTALL_MANDIR;
const fs::path kDocDir = SPRONGLE_INSTALL_DOCDIR;
const char* const kMetainfo = "metainfo/org.sprongle.sprongle.metainfo.xml";

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command; its exit status and what it printed (both streams).
int runCommand(const std::string& command, std::string& output) {
    const support::Outcome outcome = support::Command::run(command, true);
    output = outcome.out;
    return outcome.exitCode;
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
        if (!support::BuiltGame::present())
            GTEST_SKIP() << "the game and its content are not built";
        for (const fs::path& dir : {kBinDir, kDataDir, kShareDir, kManDir, kDocDir})
            if (dir.is_absolute())
                GTEST_SKIP() << dir << " is an absolute install folder: an install into a test prefix would write there";
        std::string log;
        int status = runCommand(std::string(SPRONGLE_CMAKE) + " --install " + quoted(kBuild) + " --prefix " +
                                    quoted(prefix),
                                log);
        ASSERT_EQ(status, 0) << log;
    }

    fs::path program() const { return prefix / kBinDir / "sprongle"; }
    fs::path manualPage() const { return prefix / kManDir / "man6/sprongle.6"; }

    const support::FreshFolder prefixFolder{"prefix"};
    const fs::path prefix = prefixFolder.path();
};

// Output lines of appstreamcli that are findings (errors, warnings, infos, pedantic hints).
std::string findings(const std::string& out)
{
    std::string found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && std::string("EWIP").find(line[0]) != std::string::npos && line[1] == ':')
            found += line + "\n";
    return found;
}

TEST_F(Installed, EveryFileLandsWhereTheDesktopLooksForIt) {
    const fs::path files[] = {
        kBinDir / "sprongle",
        kDataDir / "SprongleRes.zip",
        kDataDir / "difficulty.bin",
        kShareDir / "applications/org.sprongle.sprongle.desktop",
        kShareDir / kMetainfo,
        kManDir / "man6/sprongle.6",
        kShareDir / "icons/hicolor/scalable/apps/org.sprongle.sprongle.svg",
        kShareDir / "icons/hicolor/symbolic/apps/org.sprongle.sprongle-symbolic.svg",
        kDocDir / "README.md",
        kDocDir / "LICENSE",
        kDocDir / "NEWS",
    };
    for (const fs::path& file : files) EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // The test language is the tests' own: neither its pictures nor its texts go out.
    EXPECT_FALSE(fs::exists(prefix / kDataDir / "lang/qps"));
    // A zip file's names stand in it as they are.
    const std::string entries = readText(prefix / kDataDir / "SprongleRes.zip");
    EXPECT_NE(entries.find("lang/de/"), std::string::npos) << "the languages are gone too";
    EXPECT_EQ(entries.find("lang/qps/"), std::string::npos);
    fs::perms mode = fs::status(program()).permissions();
    EXPECT_NE(mode & fs::perms::others_exec, fs::perms::none);

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::path icon = prefix / kShareDir / "icons/hicolor" / name / "apps/org.sprongle.sprongle.png";
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(icon, w, h)) << icon;
        EXPECT_EQ(w, size) << icon;
        EXPECT_EQ(h, size) << icon;
    }
}

TEST_F(Installed, TheDesktopEntryAndTheMetainfoPassTheirValidators) {
    fs::path entry = prefix / kShareDir / "applications/org.sprongle.sprongle.desktop";
    fs::path metainfo = prefix / kShareDir / kMetainfo;
    std::string out;
    if (!onPath("desktop-file-validate") || !onPath("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
    EXPECT_EQ(runCommand("desktop-file-validate " + quoted(entry), out), 0) << out;
    EXPECT_EQ(out, "") << "warnings or hints";
    EXPECT_EQ(runCommand("appstreamcli validate --no-net --pedantic " + quoted(metainfo), out), 0) << out;
    EXPECT_EQ(findings(out), "") << "not even a pedantic hint";

    // What the entry names must be what was installed.
    std::string text = readText(entry);
    EXPECT_NE(text.find("\nExec=sprongle\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=org.sprongle.sprongle\n"), std::string::npos);
    EXPECT_NE(text.find("\nStartupNotify=true\n"), std::string::npos);
    EXPECT_NE(text.find("\nCategories=Game;LogicGame;\n"), std::string::npos);
    EXPECT_NE(readText(metainfo).find("<launchable type=\"desktop-id\">org.sprongle.sprongle.desktop</launchable>"),
              std::string::npos);
}

// What a software centre shows beside the description: the release it installs, with
// notes, every screenshot with its caption, and where to go on the web.
TEST_F(Installed, TheMetainfoCarriesThisReleaseScreenshotsWithCaptionsAndTheWebAddresses) {
    const std::string text = readText(prefix / kShareDir / kMetainfo);
    const std::string release =
        std::string("<release version=\"") + SPRONGLE_VERSION + "\" date=\"" + SPRONGLE_RELEASE_DATE + "\">";
    const size_t newest = text.find("<release ");
    ASSERT_NE(newest, std::string::npos) << "no release";
    EXPECT_EQ(text.compare(newest, release.size(), release), 0) << "the newest release is not " << release;
    EXPECT_NE(text.find("<li>", newest), std::string::npos) << "the release has no notes";

    // The English caption, then its translations.
    const std::regex screenshot("<screenshot( type=\"default\")?>\\s*<caption>[^<]+</caption>\\s*"
                                "(<caption xml:lang=\"[^\"]+\">[^<]+</caption>\\s*)*"
                                "<image type=\"source\" width=\"640\" height=\"480\">https?://[^<]+\\.png</image>\\s*"
                                "</screenshot>");
    const auto shots = std::distance(std::sregex_iterator(text.begin(), text.end(), screenshot), std::sregex_iterator());
    size_t opened = 0;
    for (size_t at = text.find("<screenshot"); at != std::string::npos; at = text.find("<screenshot", at + 1))
        opened += text.compare(at, 12, "<screenshots") != 0;
    EXPECT_GE(shots, 3);
    EXPECT_EQ(size_t(shots), opened) << "a screenshot without a caption or a full-size picture";
    EXPECT_NE(text.find("<screenshot type=\"default\">"), std::string::npos);
    for (const char* url : {"<url type=\"homepage\">http", "<url type=\"bugtracker\">http", "<url type=\"help\">http",
                            "<url type=\"translate\">http", "<update_contact>", "<color type=\"primary\"",
                            "<display_length compare=\"ge\">480</display_length>"})
        EXPECT_NE(text.find(url), std::string::npos) << url;
}

// What a software centre's catalogue makes of the installed tree: every language the game
// is translated into, with its share, and the release notes in each; not the test language.
TEST_F(Installed, TheCatalogueListsEveryLanguageWithItsShareAndItsReleaseNotes) {
    if (!onPath("appstreamcli") || !fs::exists("/usr/libexec/appstreamcli-compose"))
        GTEST_SKIP() << "appstreamcli compose is not installed";
    // compose reads a root with usr/share: the prefix's share folder is linked there.
    const fs::path root = prefix / "root", result = prefix / "catalogue";
    fs::create_directories(root / "usr");
    fs::create_directory_symlink(prefix / kShareDir, root / "usr/share");
    std::string out;
    ASSERT_EQ(runCommand("appstreamcli compose --no-net --origin=sprongle --result-root=" + quoted(result) + " " +
                             quoted(root),
                         out),
              0)
        << out;
    std::string catalogue;
    ASSERT_EQ(runCommand("zcat " + quoted(result / "usr/share/swcatalog/xml/sprongle.xml.gz"), catalogue), 0);
    std::ifstream linguas(fs::path(SPRONGLE_SOURCE_DIR) / "po/LINGUAS");
    int languages = 0;
    const std::string metainfo = readText(prefix / kShareDir / kMetainfo);
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = metainfo.find(what); at != std::string::npos; at = metainfo.find(what, at + 1)) ++n;
        return n;
    };
    const int notes = count("<li>");
    for (std::string language; std::getline(linguas, language);) {
        if (language.empty() || language[0] == '#') continue;
        ++languages;
        EXPECT_TRUE(std::regex_search(catalogue, std::regex("<lang percentage=\"([1-9][0-9]?|100)\">" + language +
                                                            "</lang>")))
            << language << " is not in the catalogue's languages";
        EXPECT_EQ(count("<li xml:lang=\"" + language + "\">"), notes) << language << ": release notes untranslated";
    }
    EXPECT_GE(languages, 7);
    EXPECT_EQ(catalogue.find(">qps<"), std::string::npos) << "the test language is no language to offer";
}

// Every option --help lists is in the manual page, and the manual names no option the
// program would refuse.
TEST_F(Installed, TheManualPageAndTheProgramAgreeOnTheOptions) {
    std::string help;
    ASSERT_EQ(runCommand(quoted(program()) + " --help", help), 0) << help;
    std::string page = readText(manualPage());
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
        EXPECT_EQ(runCommand("groff -man -Tutf8 -ww -z " + quoted(manualPage()), warnings), 0);
        EXPECT_EQ(warnings, "") << warnings;
    }
}

// The page's heading dates it and names the version, both of the newest release in NEWS,
// in a form that man-db's groff and mandoc both read; its FILES name the data folder of
// this install's layout.
TEST_F(Installed, TheManualPageIsDatedNamesTheVersionAndTheDataFolder) {
    const std::string page = readText(manualPage());
    const std::string heading =
        std::string(".TH SPRONGLE 6 ") + SPRONGLE_RELEASE_DATE + " \"Sprongle " + SPRONGLE_VERSION + "\" \"Games\"\n";
    EXPECT_EQ(page.compare(0, heading.size(), heading), 0) << page.substr(0, page.find('\n'));
    EXPECT_NE(page.find(kDataDir.string() + "/SprongleRes.zip"), std::string::npos) << "the page names another folder";
    if (!onPath("mandoc"))
        GTEST_SKIP() << "mandoc is not installed";
    std::string out;
    // Warnings and worse only (a date it cannot read is one): mandoc's style notes on long
    // source lines are not faults.
    EXPECT_EQ(runCommand("mandoc -Tlint -Wwarning " + quoted(manualPage()), out), 0) << out;
    EXPECT_EQ(out, "");
}

// The prefix is not the one the build was configured for, so the program finds its data
// from where it lies itself: the archive in the data folder as seen from the program's
// folder, and the image pack beside it.
TEST_F(Installed, TheInstalledGamePlaysFromItsPrefixWithoutBeingToldWhereItsDataIs) {
    fs::path run = prefix / "run";
    fs::create_directories(run);
    // A game started with the new-game button's keys, then one dump.
    support::GameRun game;
    game.program = program();
    game.home = run / "home";
    game.options = {"--seed", "7"};
    game.script = support::Script().at(5, "key Tab").at(6, "key Enter").at(10, "dump").at(11, "quit");
    // Started from a folder with nothing of the game's in it, as a menu would, and
    // looking for its installed data as a player's copy does.
    game.workDir = run;
    game.unset = {"SPRONGLE_INSTALLED_DATA"};
    const support::GameOutcome played = game.run();
    const std::string said = played.out + played.err;
    EXPECT_TRUE(played.exitedWith(0)) << played;
    EXPECT_NE(played.out.find("\"state\":1,"), std::string::npos) << said;
    EXPECT_EQ(said.find("not found"), std::string::npos) << said;
    EXPECT_EQ(said.find("difficulty.bin"), std::string::npos) << said;

    std::string out;
    int status = 0;
    // Everything the data file names is there, the loose pack included.
    status = runCommand("cd " + quoted(run) + " && env -u SPRONGLE_INSTALLED_DATA " + quoted(program()) +
                            " --check-data +datfile",
                        out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("difficulty.bin"), std::string::npos) << "the data file names the pack: " << out;
}

// The Debian package's own files, which a release must keep in step with the rest.
std::string firstLine(const fs::path& p) {
    const std::string text = readText(p);
    return text.substr(0, text.find('\n'));
}

TEST(DebianPackage, TheChangelogIsAtTheVersionOfNews) {
    const fs::path changelog = fs::path(SPRONGLE_SOURCE_DIR) / "debian/changelog";
    std::smatch entry;
    const std::string head = firstLine(changelog);
    ASSERT_TRUE(std::regex_match(head, entry, std::regex("sprongle \\(([^)]+)\\) [a-z-]+; urgency=[a-z]+")))
        << changelog << ": " << head;
    EXPECT_EQ(entry[1].str(), SPRONGLE_VERSION) << "debian/changelog needs an entry for the version NEWS gives";
}

// A fresh machine gets its packages from debian-packages.txt alone, and dpkg-buildpackage
// refuses to start while a build dependency is missing.
TEST(DebianPackage, EveryBuildDependencyIsInThePackageList) {
    std::set<std::string> listed;
    std::istringstream list(readText(fs::path(SPRONGLE_SOURCE_DIR) / "debian-packages.txt"));
    for (std::string line; std::getline(list, line);) {
        line = std::regex_replace(line, std::regex("#.*|\\s+"), "");
        if (!line.empty()) listed.insert(line);
    }
    const std::string control = readText(fs::path(SPRONGLE_SOURCE_DIR) / "debian/control");
    std::smatch field;
    ASSERT_TRUE(std::regex_search(control, field, std::regex("\nBuild-Depends:((?:[^\n]|\n )*)")));
    const std::string depends = field[1];
    // A name, then its version and build profiles up to the next comma.
    const std::regex dependency("([a-z0-9][a-z0-9+.-]*)[^,]*");
    int named = 0;
    for (std::sregex_iterator it(depends.begin(), depends.end(), dependency), end; it != end; ++it, ++named) {
        std::string name = (*it)[1];
        if (name == "debhelper-compat") name = "debhelper";
        EXPECT_TRUE(listed.count(name)) << name << " is a build dependency but not in debian-packages.txt";
    }
    EXPECT_GT(named, 10);
}

}  // namespace
