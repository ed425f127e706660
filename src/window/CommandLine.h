#pragma once

#include "platform/SdlPresenter.h"

#include <optional>
#include <string>

// The program's options. Without any, the game starts as a player expects;
// the rest are for people who want a different window and for automation.
class CommandLine {
public:
    // False when the arguments are wrong; error then says which and why.
    bool parse(int argc, const char* const* argv, std::string& error);

    static std::string usage();

    bool help = false;
    bool version = false;
    bool windowed = false;
    bool fullScreen = false;
    int scale = 0;
    platform::PresentPath present = platform::PresentPath::Automatic;
    std::optional<platform::ScaleMode> scaleMode;
    bool verbose = false;
    std::string dataDirectory;
    // A locale name (de, pt_BR) for this run's language instead of the environment's.
    std::string language;
    std::optional<int> seed;
    bool headless = false;
    bool window = false;
    std::string scriptFile;
    int timedemoFrames = 0;
    std::string checkDataFile;
    std::string convertIn;
    std::string convertOut;

    // A timing run with a script has the script's input posted while it runs.
    bool postsInput() const { return timedemoFrames > 0 && !scriptFile.empty(); }

    // Scripts run without a window unless --window asks for one; timing runs always do.
    bool runsHeadless() const { return headless || timedemoFrames > 0 || (!scriptFile.empty() && !window); }
};
