#include "graphics/Image.h"
#include "runtime/String.h"
#include "window/DataCheck.h"
#include "window/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string contents(std::FILE* f)
{
    std::rewind(f);
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
        out.append(buffer, n);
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
    EXPECT_EQ(DataCheck::run((dir / "game.dat").string(), out, err), 1);
    EXPECT_EQ(contents(out), "{\"images\":[\"here.png\",\"*gone.png\",\"\"],\"sounds\":[\"gone.wav\"],"
                             "\"params\":[10,-3],\"texts\":[\"Say hi\",\"caf\\u00e9\"]}\n");
    std::string report = contents(err);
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
    Image back{lang::String((dir / "out.png").c_str())};
    ASSERT_TRUE(back.isLoaded());
    EXPECT_EQ(back.getPixels()[0] & 0xFFFFFF, 0x123456u);

    EXPECT_EQ(ImageFile::convert((dir / "out.png").string() + ".none", (dir / "x.png").string(), err), 1);
    std::ofstream(dir / "text.gif") << "not a picture";
    EXPECT_EQ(ImageFile::convert((dir / "text.gif").string(), (dir / "x.png").string(), err), 1);
    EXPECT_NE(contents(err).find("text.gif"), std::string::npos);
    std::fclose(err);
}
