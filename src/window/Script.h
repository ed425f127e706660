#pragma once

#include <istream>
#include <string>
#include <vector>

// An automation script: what to do before which logic step. Lines are
// "FRAME COMMAND ARGS", in frame order; '#' at the start of a word begins a
// comment that runs to the end of the line.
class Script {
public:
    enum class Kind { Press, Release, Click, Move, ClickCell, Key, Type, Dump, Shot, Minimise, Restore, Quit };

    struct Command {
        int line = 0;
        int frame = 0;
        Kind kind = Kind::Quit;
        int x = 0; // or the cell's column
        int y = 0; // or the cell's half-row
        bool right = false;
        std::string text; // key name or character, typed text, or shot path
    };

    // False with error naming the source and line ("name:line: what is wrong").
    bool parse(std::istream& in, const std::string& sourceName, std::string& error);
    bool load(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};
