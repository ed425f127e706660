/*
 * Checks how script text becomes a list of commands, and that a malformed line stops the parse
 * with a message naming the source, the line and the fault. Both tests go through parse(), which
 * wraps a string in a stream and passes the name run.txt, so each expected message starts with
 * that name.
 */
#include "window/Script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

bool parse(const std::string& text, Script& script, std::string& error)
{
    std::istringstream in(text);
    return script.parse(in, "run.txt", error);
}

} // namespace

TEST(ScriptTest, ReadsEveryCommand)
{
    Script s;
    std::string error;
    ASSERT_TRUE(parse("# a comment line\n"
                      "\n"
                      "0 press 10 20\n"
                      "0 release 10 20 right   # trailing comment\n"
                      "3 click -5 7\n"
                      "3 move 1 2\n"
                      "4 clickcell 2 4\n"
                      "5 key Escape\n"
                      "5 key a\n"
                      "6 type hello world\n"
                      "7 dump\n"
                      "8 shot out/frame8.png\n"
                      "9 quit\n",
                      s, error))
        << error;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, Script::Kind::Press);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_FALSE(c[0].right);
    EXPECT_EQ(c[1].kind, Script::Kind::Release);
    EXPECT_TRUE(c[1].right);
    EXPECT_EQ(c[2].frame, 3);
    EXPECT_EQ(c[2].x, -5);
    EXPECT_EQ(c[4].kind, Script::Kind::ClickCell);
    EXPECT_EQ(c[4].y, 4);
    EXPECT_EQ(c[5].text, "Escape");
    EXPECT_EQ(c[6].text, "a");
    // The rest of the line belongs to the text, inner space included, where other commands split
    // at spaces.
    EXPECT_EQ(c[7].text, "hello world");
    EXPECT_EQ(c[9].text, "out/frame8.png");
    EXPECT_EQ(c[10].kind, Script::Kind::Quit);
}

TEST(ScriptTest, MalformedLinesAreNamed)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 dump\nx dump\n", "run.txt:2: 'x' is not a frame number"},
        {"-1 dump\n", "run.txt:1: '-1' is not a frame number"},
        {"5 dump\n4 dump\n", "run.txt:2: frame 4 comes after frame 5"},
        {"0\n", "run.txt:1: a command is missing after the frame number"},
        {"0 jump\n", "run.txt:1: unknown command 'jump'"},
        {"0 click 10\n", "run.txt:1: click wants 2 whole numbers"},
        {"0 click 10 ten\n", "run.txt:1: click wants 2 whole numbers"},
        {"0 click 10 20 right\n", "run.txt:1: unexpected 'right' after click"},
        {"0 dump now\n", "run.txt:1: unexpected 'now' after dump"},
        {"0 key\n", "run.txt:1: key wants a key"},
        {"0 key Hyper\n", "run.txt:1: unknown key 'Hyper'"},
        {"0 shot\n", "run.txt:1: shot wants a file name"},
        {"0 press 99999999999 1\n", "run.txt:1: press wants 2 whole numbers"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(parse(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
