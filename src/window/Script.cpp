/*
 * Turns script text into a list of commands whose syntax has been checked. load turns away
 * unsuitable files and reads the text into memory, then hands it to parse, which cuts each line
 * into a frame, a command word and arguments. One table says what may follow a command word, and
 * it also serves to turn a kind back into its word. The first bad line ends the parse, with its
 * number in the error.
 */
#include "window/Script.h"

#include "platform/SdlInput.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Syntax {
    const char* name;
    Script::Kind kind;
    int numbers;      // whole-number arguments
    bool mayBeRight;  // an optional "right" after them
    bool wantsText;   // one more argument: the rest of the line
};

// A new command needs a row here: parse knows no other words, and nameOf answers "?" for a kind
// without one. The words must differ, since parse keeps the last row that matches.
constexpr Syntax kSyntax[] = {
    {"press", Script::Kind::Press, 2, true, false},   {"release", Script::Kind::Release, 2, true, false},
    {"click", Script::Kind::Click, 2, false, false},  {"move", Script::Kind::Move, 2, false, false},
    {"clickcell", Script::Kind::ClickCell, 2, false, false},
    {"key", Script::Kind::Key, 0, false, true},       {"type", Script::Kind::Type, 0, false, true},
    {"dump", Script::Kind::Dump, 0, false, false},    {"shot", Script::Kind::Shot, 0, false, true},
    {"minimise", Script::Kind::Minimise, 0, false, false},
    {"restore", Script::Kind::Restore, 0, false, false},
    {"hold", Script::Kind::Hold, 0, false, false},
    {"quit", Script::Kind::Quit, 0, false, false},
};

// strtol stops at the first character it cannot use, so that must be the end of the word: "12"
// gives 12, "12x" is refused. On failure out is left untouched.
bool wholeNumber(const std::string& word, int& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
        return false;
    out = int(v);
    return true;
}

// The line without its comment and without trailing blanks.
std::string stripComment(const std::string& line)
{
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word is kept: "shot a#1.png" names the file a#1.png, while "type a #b"
        // types only "a".
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            break;
        out += line[i];
    }
    // '\r' goes too, so that a file with Windows line ends parses the same; "right\r" would not
    // match "right" in parse.
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace

const char* Script::nameOf(Kind kind)
{
    for (const Syntax& s : kSyntax)
        if (s.kind == kind)
            return s.name;
    return "?";
}

bool Script::load(const std::string& path, std::string& error)
{
    // Only a regular file of a sensible size: a FIFO or a terminal may never end, a
    // device such as /dev/zero never ends and would be read into memory, and a folder
    // reads as an empty script that runs nothing. Opened without waiting, so that not
    // even the opening of a FIFO blocks.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the script " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    std::string text;
    bool whole = fstat(fd, &info) == 0;
    if (!whole)
        error = "cannot read the script " + path + ": " + std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) {
        error = "the script " + path + " is not a regular file";
        whole = false;
    } else if (info.st_size > kMaxSize) {
        error = "the script " + path + " holds " + std::to_string(info.st_size) + " bytes; a script may hold at most " +
                std::to_string(kMaxSize);
        whole = false;
    } else {
        // One byte more than the limit tells a file that grew since it was looked at.
        char buffer[65536];
        // A read cut short by a signal is tried again, and a read of 0 bytes is the end of the
        // file. The size is tested before each append, so text never grows past 16,777,216 bytes.
        for (ssize_t got; whole && (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = "cannot read the script " + path + ": " + std::strerror(errno);
                whole = false;
            } else if (text.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(kMaxSize)) {
                error = "the script " + path + " holds more than " + std::to_string(kMaxSize) +
                        " bytes; a script may hold at most that";
                whole = false;
            } else
                text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (!whole)
        return false;
    std::istringstream in(text);
    return parse(in, path, error);
}

bool Script::parse(std::istream& in, const std::string& sourceName, std::string& error)
{
    // A failed parse keeps the commands of the lines before the bad one, so the list is the whole
    // script only after true.
    commands_.clear();
    std::string raw;
    int lineNumber = 0;
    int lastFrame = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            error = sourceName + ":" + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        std::string line = stripComment(raw);
        std::istringstream words(line);
        std::string frameWord, name;
        if (!(words >> frameWord))
            continue;
        Command c;
        c.line = lineNumber;
        if (!wholeNumber(frameWord, c.frame) || c.frame < 0)
            return fail("'" + frameWord + "' is not a frame number");
        // Equal frames are allowed and keep their order in the file. ScriptRunner walks the list
        // once from the front, so "5 quit" after "10 dump" is refused.
        if (c.frame < lastFrame)
            return fail("frame " + frameWord + " comes after frame " + std::to_string(lastFrame));
        if (!(words >> name))
            return fail("a command is missing after the frame number");
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (name == s.name)
                syntax = &s;
        if (!syntax)
            return fail("unknown command '" + name + "'");
        c.kind = syntax->kind;
        for (int i = 0; i < syntax->numbers; ++i) {
            std::string word;
            if (!(words >> word) || !wholeNumber(word, i == 0 ? c.x : c.y))
                return fail(name + " wants " + std::to_string(syntax->numbers) + " whole numbers");
        }
        // Taken whole, not word by word, so that blanks inside a text survive; only those before
        // it are dropped.
        std::string rest;
        std::getline(words, rest);
        rest.erase(0, rest.find_first_not_of(" \t"));
        // Clearing rest lets the line pass the leftover test below; "press 10 20 left" keeps its
        // last word and is refused there.
        if (syntax->mayBeRight && rest == "right") {
            c.right = true;
            rest.clear();
        }
        if (syntax->wantsText) {
            if (rest.empty())
                return fail(name + " wants " + (c.kind == Kind::Shot ? "a file name" : c.kind == Kind::Key ? "a key" : "some text"));
            // Program loads the script before it starts the window system, so a misspelled key is
            // reported before the game opens.
            if (c.kind == Kind::Key && !platform::SdlInput::isKey(rest))
                return fail("unknown key '" + rest + "'");
            c.text = rest;
        } else if (!rest.empty()) {
            return fail("unexpected '" + rest + "' after " + name);
        }
        lastFrame = c.frame;
        commands_.push_back(c);
    }
    return true;
}
