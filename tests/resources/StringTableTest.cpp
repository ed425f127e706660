/*
 * Parses small string tables from memory and checks the texts by id together with the list of
 * problems, where each bad line is named by its number.
 */
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace {

StringTable parse(const std::string& text, std::vector<std::string>& problems)
{
    return StringTable::parse(std::vector<unsigned char>(text.begin(), text.end()), problems);
}

TEST(StringTable, ReadsTextsWithEscapesAndNamesBadLines)
{
    std::vector<std::string> problems;
    const StringTable table = parse("1\tplain\n"
                                    "2\ttab\\there, back\\\\slash, \\x stays\r\n"
                                    "no tab here\n"
                                    "x3\tbad id\n"
                                    "\tno id\n"
                                    "1\tsecond one\n"
                                    "4\t\n"
                                    "5\tlast line without an end",
                                    problems);
    EXPECT_EQ(table.get(1), "plain");
    EXPECT_EQ(table.get(2), "tab\there, back\\slash, \\x stays");
    EXPECT_EQ(table.get(4), "");
    EXPECT_EQ(table.get(5), "last line without an end");
    EXPECT_EQ(table.get(6), "");
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].rfind("line 3:", 0), 0u);
    EXPECT_EQ(problems[1].rfind("line 4:", 0), 0u);
    EXPECT_EQ(problems[2].rfind("line 5:", 0), 0u);
    EXPECT_EQ(problems[3].rfind("line 6:", 0), 0u);
}

TEST(StringTable, CutsLongTextsToTheBufferTheGameHad)
{
    std::vector<std::string> problems;
    const StringTable table = parse("7\t" + std::string(5000, 'a') + "\n", problems);
    // A text of 5000 characters is cut to kMaxText without being reported.
    EXPECT_EQ(table.get(7), std::string(StringTable::kMaxText, 'a'));
    EXPECT_TRUE(problems.empty());
}

}  // namespace
