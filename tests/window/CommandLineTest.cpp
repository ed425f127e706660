/*
 * Runs argument lists through the parser and checks the resulting options, or the exact text of
 * the complaint. Besides single values it covers what follows from combinations: whether a run is
 * headless, whether it posts input, and which options exclude or require each other. Each list is
 * parsed into a fresh object, so no option carries over from one to the next.
 */
#include "window/CommandLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Puts a program name in front, as in a real argument vector, so that the tests list only the
// options. The vector is taken by value, which leaves the caller's list as it was for later use.
bool parse(std::vector<const char*> args, CommandLine& out, std::string& error)
{
    args.insert(args.begin(), "sprongle");
    return out.parse(int(args.size()), args.data(), error);
}

} // namespace

TEST(CommandLineTest, OptionsAreRead)
{
    CommandLine c;
    std::string error;
    // The value -7 starts with a dash and must still be read as the seed, not as another option.
    ASSERT_TRUE(parse({"--windowed", "--scale", "3", "--data", "/opt/data", "--seed", "-7", "--script", "s.txt",
                       "--window", "--lang", "pt_BR"},
                      c, error))
        << error;
    EXPECT_TRUE(c.windowed);
    EXPECT_EQ(c.scale, 3);
    EXPECT_EQ(c.dataDirectory, "/opt/data");
    EXPECT_EQ(c.seed, -7);
    EXPECT_EQ(c.scriptFile, "s.txt");
    EXPECT_EQ(c.language, "pt_BR");
    EXPECT_FALSE(c.runsHeadless()) << "--window keeps the window of a scripted run";

    // An empty list shows the defaults; this object is looked at again further down, beside one
    // with the display options set.
    CommandLine plain;
    ASSERT_TRUE(parse({}, plain, error));
    EXPECT_FALSE(plain.runsHeadless());
    EXPECT_FALSE(plain.seed.has_value());

    // A seed is any 32 bits, written signed or not.
    const struct {
        // Values above INT_MAX keep their 32 bits and turn negative: 4294967295 is 2^32 - 1 and
        // becomes -1, and 2147483648 becomes INT_MIN, the same seed as -2147483648.
        const char* given;
        int seed;
    } seeds[] = {{"4294967295", -1}, {"2147483648", INT_MIN}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX}};
    for (const auto& s : seeds) {
        CommandLine seeded;
        ASSERT_TRUE(parse({"--seed", s.given}, seeded, error)) << error;
        EXPECT_EQ(seeded.seed, s.seed) << s.given;
    }

    CommandLine scripted;
    ASSERT_TRUE(parse({"--script", "s.txt"}, scripted, error));
    EXPECT_TRUE(scripted.runsHeadless());

    // A timed run is headless by itself but posts input only when a script is given too, as the
    // next case shows.
    CommandLine timing;
    ASSERT_TRUE(parse({"--timedemo", "500"}, timing, error));
    EXPECT_EQ(timing.timedemoFrames, 500);
    EXPECT_TRUE(timing.runsHeadless());
    EXPECT_FALSE(timing.postsInput());

    CommandLine timingWithInput;
    ASSERT_TRUE(parse({"--timedemo", "500", "--script", "clicks.txt"}, timingWithInput, error)) << error;
    EXPECT_EQ(timingWithInput.timedemoFrames, 500);
    EXPECT_EQ(timingWithInput.scriptFile, "clicks.txt");
    EXPECT_TRUE(timingWithInput.postsInput());
    EXPECT_TRUE(timingWithInput.runsHeadless());

    CommandLine shown;
    ASSERT_TRUE(parse({"--present", "surface", "--scale-mode", "fill", "--verbose"}, shown, error)) << error;
    EXPECT_EQ(shown.present, platform::PresentPath::Surface);
    EXPECT_EQ(shown.scaleMode, platform::ScaleMode::Fill);
    EXPECT_TRUE(shown.verbose);
    EXPECT_EQ(plain.present, platform::PresentPath::Automatic);
    EXPECT_FALSE(plain.scaleMode.has_value()) << "left to the stored choice and the screen";

    // This option takes two values, input first and output second.
    CommandLine convert;
    ASSERT_TRUE(parse({"--convert-image", "in.gif", "out.png"}, convert, error));
    EXPECT_EQ(convert.convertIn, "in.gif");
    EXPECT_EQ(convert.convertOut, "out.png");
}

TEST(CommandLineTest, WrongArgumentsAreNamed)
{
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The range cases sit right at the limits: 4294967296 and -2147483649 are each one step
    // outside what a seed may be. A number with text behind it, such as 2x, is refused as a whole
    // and not read as 2, and names like fill must match in case. The later entries include options
    // that are well formed alone but wrong together.
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast' (--help lists them)"},
        {{"--scale"}, "option --scale needs a value"},
        {{"--scale", "0"}, "--scale wants a whole number from 1 to 16, not '0'"},
        {{"--scale", "2x"}, "--scale wants a whole number from 1 to 16, not '2x'"},
        {{"--seed", "99999999999"}, "--seed wants a whole number from -2147483648 to 4294967295, not '99999999999'"},
        {{"--seed", "4294967296"}, "--seed wants a whole number from -2147483648 to 4294967295, not '4294967296'"},
        {{"--seed", "-2147483649"}, "--seed wants a whole number from -2147483648 to 4294967295, not '-2147483649'"},
        {{"--present", "opengl"}, "--present wants auto, gpu or surface, not 'opengl'"},
        {{"--scale-mode", "Fill"}, "--scale-mode wants sharp or fill, not 'Fill'"},
        {{"--convert-image", "in.gif"}, "option --convert-image needs a value"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen cannot both be given"},
        {{"--window"}, "--window only goes with --script"},
        {{"--lang", "../de"}, "--lang wants a language code such as de or pt_BR, not '../de'"},
        {{"--timedemo", "0"}, "--timedemo wants a number of frames from 1 to 10000000, not '0'"},
        {{"--timedemo", "5", "--script", "s.txt", "--window"},
         "--timedemo runs without a window; --window does not go with it"},
    };
    for (const Case& c : cases) {
        CommandLine out;
        std::string error;
        EXPECT_FALSE(parse(c.args, out, error)) << c.error;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(error, c.error);
    }
}
