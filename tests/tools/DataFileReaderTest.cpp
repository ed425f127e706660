#include "DataFileReader.h"

#include <gtest/gtest.h>

namespace {

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Images, sounds, numbers and texts as the game's tokenizer reads them.
struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> images;
    std::vector<int> params;
};

class DataFileReading : public testing::TestWithParam<Case> {};

TEST_P(DataFileReading, ReadsTheListsAsTheGameDoes)
{
    const Case& c = GetParam();
    const DataFileLists lists = DataFileReader::read(bytes(c.text));
    EXPECT_EQ(lists.imageNames, c.images) << c.what;
    EXPECT_EQ(lists.params, c.params) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileReading,
    testing::Values(
        Case{"quoted names keep spaces", "2 \"+a b.png\" \"@c.jpg\" 0 1 7 0", {"+a b.png", "@c.jpg"}, {7}},
        Case{"a comment ends at a carriage return", "1 ; note\r\n\"+x.png\" 0 1 5 0", {"+x.png"}, {5}},
        // With line feeds only, the comment swallows the rest of the file.
        Case{"a comment does not end at a line feed", "1 ; note\n\"+x.png\" 0 1 5 0", {""}, {}},
        Case{"numbers are cut toward zero", "0 0 3 12.7 -3.9 -0.5 0", {}, {12, -3, 0}},
        Case{"an unquoted name stops at its dot", "2 +ball.png 0 0 0", {"+ball", "+ball"}, {}},
        Case{"a word where a number belongs reads as 0", "0 0 2 x 4 0", {}, {0, 4}},
        Case{"a byte of 255 ends the input", "0 0 2 1 \xff 2 0", {}, {1, 0}}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(DataFileReader, TheArchivedCopyEndsEveryLineWithCarriageReturnAndLineFeed)
{
    EXPECT_EQ(DataFileReader::withCarriageReturns(bytes("a\nb\r\nc\n")), bytes("a\r\nb\r\nc\r\n"));
    // The real data file only parses as intended in that form: its comments hold digits.
    const std::string text = "2 ; 2 images\n\"+a.png\" ; 0\n\"+b.png\" ; 1\n0 1 42 ; the 42\n0\n";
    EXPECT_EQ(DataFileReader::read(DataFileReader::withCarriageReturns(bytes(text))).params, std::vector<int>{42});
}

} // namespace
