/*
 * Checks that a build stops when a font face is not installed, first by calling FontCheck::require
 * directly and then by running the content builder as a separate process. The second test gives
 * the builder its own fontconfig setup with a few chosen fonts, so that the result depends on the
 * case and not on whatever else the machine has. It judges the run by its exit status, the text on
 * standard error and the lack of an archive. Both tests need real font files on the machine:
 * DejaVu for both, Liberation for the second.
 */
#include "BuiltContent.h"
#include "FontCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

TEST(FontCheck, AFaceThatIsNotInstalledIsNamedWithItsPackage)
{
    try {
        FontCheck::require({{"DejaVu Sans", true, "fonts-dejavu-core"}, {"Sprongle Nowhere Sans", false, "fonts-nowhere"}});
        FAIL() << "a face that is not installed passed";
    } catch (const BuildError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"Sprongle Nowhere Sans\" (Debian package fonts-nowhere)"), std::string::npos) << what;
        EXPECT_EQ(what.find("fonts-dejavu-core"), std::string::npos) << "only the missing face is named: " << what;
    }
}

// The builder on a system with only some of the fonts: fontconfig would hand cairo
// others for the faces that are missing. The build stops before it makes anything,
// naming what is missing and nothing else.
TEST(FontCheck, TheBuilderStopsWhenAFaceOfTheArtIsMissing)
{
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
    struct Case {
        const char* name;
        std::vector<fs::path> fonts;
        std::vector<std::string> missing;
        // Matched as plain substrings, like the list above. The opening bracket in "DejaVu Sans
        // Condensed" ( picks out the regular face, since the bold one has the word bold between
        // its name and the bracket.
        std::vector<std::string> present;
    } cases[] = {
        {"only Liberation", {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
         {"\"DejaVu Sans\" (Debian package fonts-dejavu-core)", "\"DejaVu Sans\" bold (Debian package fonts-dejavu-core)",
          "\"DejaVu Sans Condensed\" (Debian package fonts-dejavu-extra)"},
         {}},
        {"DejaVu without its extra faces", {dejavu / "DejaVuSans.ttf", dejavu / "DejaVuSans-Bold.ttf"},
         {"\"DejaVu Sans Condensed\" (Debian package fonts-dejavu-extra)",
          "\"DejaVu Sans Condensed\" bold (Debian package fonts-dejavu-extra)"},
         {"fonts-dejavu-core"}},
        {"condensed without bold", {dejavu / "DejaVuSans.ttf", dejavu / "DejaVuSans-Bold.ttf", dejavu / "DejaVuSansCondensed.ttf"},
         {"\"DejaVu Sans Condensed\" bold (Debian package fonts-dejavu-extra)"},
         {"fonts-dejavu-core", "\"DejaVu Sans Condensed\" ("}},
    };
    for (const Case& c : cases) {
        const fs::path dir = fs::path(SPRONGLE_BUILD_DIR) / "tests/tools/font-check";
        // All cases use the same folder. A font link or cache left by the case before could make a
        // missing face look installed.
        fs::remove_all(dir);
        fs::create_directories(dir / "cache");
        fs::create_directories(dir / "fonts");
        for (const fs::path& font : c.fonts) {
            // A link to a file that is not there would make the face missing for the wrong reason,
            // so the test ends here instead.
            ASSERT_TRUE(fs::exists(font)) << font;
            fs::create_symlink(font, dir / "fonts" / font.filename());
        }
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before the builder reads it.
        std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                             "<fontconfig><dir>" << (dir / "fonts").string() << "</dir><cachedir>"
                                          << (dir / "cache").string() << "</cachedir></fontconfig>\n";
        const fs::path out = dir / "out";
        const std::string command = "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' '" +
                                    SPRONGLE_CONTENT_BUILDER + "' '" + SPRONGLE_CONTENT_DIR + "' '" + out.string() +
                                    "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, which holds an exit code only if the process ended by
        // itself. The code must be exactly 1, because the shell gives 127 for a command it cannot
        // find.
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        std::ifstream in(dir / "err");
        const std::string said(std::istreambuf_iterator<char>(in), {});
        for (const std::string& named : c.missing)
            EXPECT_NE(said.find(named), std::string::npos) << c.name << ": " << said;
        for (const std::string& named : c.present)
            EXPECT_EQ(said.find(named), std::string::npos) << c.name << ": " << said;
        EXPECT_FALSE(fs::exists(out / "SprongleRes.zip")) << c.name;
    }
}
