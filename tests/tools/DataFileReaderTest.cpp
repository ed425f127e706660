#include "DataFileReader.h"

#include <gtest/gtest.h>

namespace {

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(DataFileReader, TheSourceReadsWithItsLineFeedsAsTheGameReadsIt)
{
    // Its comments hold digits: each must end at its line's end for the lists to be right.
    const std::string text = "2 ; 2 images\n\"+a.png\" ; 0\n\"+b.png\" ; 1\n0 1 42 ; the 42\n0\n";
    const DataFileLists lists = DataFileReader::read(bytes(text));
    EXPECT_EQ(lists.imageNames, (std::vector<std::string>{"+a.png", "+b.png"}));
    EXPECT_EQ(lists.params, std::vector<int>{42});
}

TEST(DataFileReader, AFileThatEndsInsideAListStopsTheBuild)
{
    try {
        DataFileReader::read(bytes("3 \"+a.png\" \"+b.png\""));
        ADD_FAILURE() << "a list one name short was read";
    } catch (const BuildError& e) {
        EXPECT_NE(std::string(e.what()).find("data file"), std::string::npos) << e.what();
    }
}

} // namespace
