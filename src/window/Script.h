#pragma once

#include <istream>
#include <string>
#include <vector>

// An automation script: what to do before which logic step. Lines are
// "FRAME COMMAND ARGS", in frame order; '#' at the start of a word begins a
// comment that runs to the end of the line.
class Script {
public:
    enum class Kind { Press, Release, Click, Move, ClickCell, Key, Type, Dump, Shot, Minimise, Restore, Hold, Quit };

    struct Command {
        int line = 0;
        int frame = 0;
        Kind kind = Kind::Quit;
        int x = 0; // or the cell's column
        int y = 0; // or the cell's half-row
        bool right = false;
        std::string text; // key name or character, typed text, or shot path
    };

    // Far more than any script a test or a person writes (a line typing 40,000
    // characters is 40 kB), and small enough to read whole at once.
    static constexpr long long kMaxSize = 16LL << 20;

    // False with error naming the source and line ("name:line: what is wrong").
    bool parse(std::istream& in, const std::string& sourceName, std::string& error);
    // The command's word in a script.
    static const char* nameOf(Kind kind);
    // False with error naming the file when it is not a regular file of at most
    // kMaxSize bytes, cannot be read, or does not parse.
    bool load(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};
