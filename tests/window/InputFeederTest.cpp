#include "window/InputFeeder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

Script parsed(const std::string& text)
{
    Script script;
    std::istringstream in(text);
    std::string error;
    EXPECT_TRUE(script.parse(in, "clicks.txt", error)) << error;
    return script;
}

} // namespace

// A timing run posts input without stepping the game for it: what needs the
// stepping is refused before the run starts, with its line, so that nobody
// waits for a dump or a quit that would never come.
TEST(InputFeederTest, OnlyInputCanBePostedAndWhatIsNotIsNamedByItsLine)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"0 click 10 10\n# a comment\n5 dump\n", "clicks.txt:3: dump cannot be carried out while --timedemo runs; only input is posted"},
        {"0 shot a.png\n", "clicks.txt:1: shot cannot be carried out while --timedemo runs; only input is posted"},
        {"0 move 1 1\n4 key Tab\n9 quit\n", "clicks.txt:3: quit cannot be carried out while --timedemo runs; only input is posted"},
        {"# nothing but a comment\n", "clicks.txt: there is no input in it to post during --timedemo"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputFeeder::check(parsed(c.script), "clicks.txt", error)) << c.script;
        EXPECT_EQ(error, c.error);
    }

    std::string error;
    EXPECT_TRUE(InputFeeder::check(parsed("0 press 1 2 right\n1 release 1 2 right\n2 click 3 4\n3 move 5 6\n"
                                          "4 clickcell 1 1\n5 key Enter\n6 type ANNA\n"),
                                   "clicks.txt", error))
        << error;
}
