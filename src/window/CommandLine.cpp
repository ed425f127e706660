/*
 * Turns the program's arguments into the public fields of CommandLine and holds the help text. The
 * parser walks the arguments once from left to right: flags set a bool, options with a value take
 * the next argument through small lambdas, and rules about combinations are tested after the walk.
 * It stops at the first mistake with a message in error, and fields set before that keep their
 * values, so they are meant to be read after a successful parse. The help text is written by hand,
 * so an option added to the parser has to be added there too.
 */
#include "window/CommandLine.h"

#include "platform/WindowSystem.h"
#include "resources/LanguageChoice.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Reads text as a decimal number from low to high, both included, and writes out only on success.
// The whole text has to be the number: "12x" is refused because strtoll stops at the x and *end is
// not the final null.
bool toWhole(const std::string& text, long long low, long long high, long long& out)
{
    // strtoll reads an empty text as 0 and leaves end at the final null, so without this test it
    // would pass as 0 wherever the range includes 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error left
    // there would make a good number fail.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    out = v;
    return true;
}

} // namespace

std::string CommandLine::usage()
{
    // The ranges quoted here, such as 1 to 16 for --scale, stand again in parse's checks and
    // messages; changing one means changing all three.
    return "usage: sprongle [options]\n"
           "  --windowed             play in a window this time\n"
           "  --fullscreen           play full screen this time\n"
           "  --scale N              window size as N times 640 x 480 (1 to 16)\n"
           "  --scale-mode MODE      sharp: whole factors only; fill: as large as fits, by any\n"
           "                         factor (sharp where it can be, smooth for the rest)\n"
           "  --present HOW          how the picture reaches the screen: gpu (the renderer\n"
           "                         scales it), surface (only changed parts are scaled and\n"
           "                         sent) or auto (gpu where the renderer is accelerated,\n"
           "                         the default; SPRONGLE_PRESENT says the same)\n"
           "  --verbose              say on standard error how the picture is shown\n"
           "  --data DIR             look for SprongleRes.zip in DIR first\n"
           "  --lang CODE            play in this language this time (de, fr, pt_BR, en, ...);\n"
           "                         otherwise LANGUAGE, LC_ALL, LC_MESSAGES or LANG decides,\n"
           "                         and English where the game has no translation\n"
           "  --seed N               start the game's random numbers from N\n"
           "  --headless             no window and no sound, no loading-screen wait\n"
           "  --script FILE          run an automation script (implies --headless)\n"
           "  --window               with --script: show the window all the same\n"
           "  --timedemo N           let the game play by itself for N frames as fast as it\n"
           "                         can and print what the frames cost; with --script FILE,\n"
           "                         the script's input is posted all the while, over and over\n"
           "  --check-data FILE      read a data file, print its lists as JSON, say what\n"
           "                         keeps the game from starting and name what the\n"
           "                         resource archive lacks; exits 1 for either\n"
           "  --convert-image IN OUT decode IN (GIF, PNG or JPEG) and write OUT as PNG\n"
           "  --help                 this text\n"
           "  --version              the program's version\n"
           "\n"
           "A script has lines \"FRAME COMMAND ARGS\" in frame order ('#' starts a comment):\n"
           "  press X Y [right], release X Y [right], click X Y, move X Y, clickcell C H,\n"
           "  key K (a character, or Escape Enter Backspace Space Tab Shift+Tab F1 F2 F3 Left Right Up Down),\n"
           "  type TEXT, dump, shot PATH, minimise, restore, hold (no more frames until the\n"
           "  window is closed some other way), quit. The run ends after the last line.\n"
           "The input of frame F is handled before the game's step F; a dump or shot of\n"
           "frame F shows the game before that input, wherever it stands among F's lines.\n"
           "With --timedemo, a script holds input only: a command for frame F goes out once\n"
           "the game has stepped F frames since the script began, without waiting for it to\n"
           "arrive, and the script begins again after its last frame.\n";
}

bool CommandLine::parse(int argc, const char* const* argv, std::string& error)
{
    // Starts at 1 because argv[0] is by convention the program's name. An option with a value that
    // is given twice keeps the later value.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // i is captured by reference, so the loop skips the argument taken here: for "--scale
            // 3" at i = 1, i becomes 2 and the loop goes on at 3. The next argument is taken
            // whatever it looks like: "--data --headless" names a directory "--headless".
            out = argv[++i];
            return true;
        };
        // wanted completes the message: "--scale big" gives "--scale wants a whole number from 1
        // to 16, not 'big'".
        auto whole = [&](long long low, long long high, long long& out, const char* wanted) {
            std::string text;
            if (!value(text))
                return false;
            if (!toWhole(text, low, high, out)) {
                error = arg + " wants " + wanted + ", not '" + text + "'";
                return false;
            }
            return true;
        };
        auto number = [&](int low, int high, int& out, const char* wanted) {
            long long v = 0;
            if (!whole(low, high, v, wanted))
                return false;
            // Nothing is lost in the cast: v lies between low and high, which are ints themselves.
            out = int(v);
            return true;
        };
        long long seedValue = 0;
        if (arg == "--help" || arg == "-h") {
            // The walk goes on after this, so a wrong option further along still makes parse
            // return false.
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--windowed") {
            windowed = true;
        } else if (arg == "--fullscreen") {
            fullScreen = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--window") {
            window = true;
        } else if (arg == "--scale") {
            // The least value accepted is 1, so a scale of 0 keeps meaning that the option was not
            // given.
            if (!number(1, 16, scale, "a whole number from 1 to 16"))
                return false;
        } else if (arg == "--present") {
            std::string how;
            if (!value(how))
                return false;
            if (!platform::WindowSystem::parsePresentPath(how, present)) {
                error = "--present wants auto, gpu or surface, not '" + how + "'";
                return false;
            }
        } else if (arg == "--scale-mode") {
            std::string mode;
            if (!value(mode))
                return false;
            if (mode != "sharp" && mode != "fill") {
                error = "--scale-mode wants sharp or fill, not '" + mode + "'";
                return false;
            }
            // Without the option the optional stays empty, which lets a reader tell "not given"
            // from an explicit sharp.
            scaleMode = mode == "fill" ? platform::ScaleMode::Fill : platform::ScaleMode::Sharp;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--seed") {
            // Any 32 bits, written signed or not: 4294967295 is the seed -1.
            if (!whole(INT_MIN, UINT32_MAX, seedValue, "a whole number from -2147483648 to 4294967295"))
                return false;
            // Going through 32 unsigned bits wraps modulo 2^32, so -2147483648 and 2147483648 give
            // the same seed. Since seed is optional, 0 counts as a given seed.
            seed = static_cast<int>(static_cast<std::uint32_t>(seedValue));
        } else if (arg == "--timedemo") {
            if (!number(1, 10000000, timedemoFrames, "a number of frames from 1 to 10000000"))
                return false;
        } else if (arg == "--data") {
            if (!value(dataDirectory))
                return false;
        } else if (arg == "--lang") {
            if (!value(language))
                return false;
            if (!LanguageChoice::isLocaleName(language)) {
                error = "--lang wants a language code such as de or pt_BR, not '" + language + "'";
                return false;
            }
        } else if (arg == "--script") {
            if (!value(scriptFile))
                return false;
        } else if (arg == "--check-data") {
            if (!value(checkDataFile))
                return false;
        } else if (arg == "--convert-image") {
            // The left side runs first, so IN is taken before OUT; with one argument left, the
            // second call fails and sets error.
            if (!value(convertIn) || !value(convertOut))
                return false;
        } else {
            error = "unknown option '" + arg + "' (--help lists them)";
            return false;
        }
    }
    // Combinations are tested after the loop, so the order in which the options were typed does
    // not matter.
    if (windowed && fullScreen) {
        error = "--windowed and --fullscreen cannot both be given";
        return false;
    }
    if (window && scriptFile.empty()) {
        error = "--window only goes with --script";
        return false;
    }
    // runsHeadless() answers true for a timing run whatever window says, so without this test
    // --window would have no effect there.
    if (window && timedemoFrames > 0) {
        error = "--timedemo runs without a window; --window does not go with it";
        return false;
    }
    return true;
}
