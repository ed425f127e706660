#pragma once

// A whole game of the real program that ends by asking for a name: the seeded game,
// started with its new-game button and played with the move its hint offers, which
// scores. The dumps of a script are read back with the helpers here.

#include "GameRun.h"

#include <regex>
#include <string>
#include <vector>

namespace reliability {

constexpr int kNameFrame = 2700;  // the game has ended and asks for a name by then
constexpr int kSeed = 11;

inline int number(const std::string& json, const char* name)
{
    std::smatch m;
    if (!std::regex_search(json, m, std::regex(std::string("\"") + name + "\":(-?\\d+)")))
        return -1;
    return std::stoi(m[1]);
}

inline std::vector<int> list(const std::string& json, const char* name)
{
    std::smatch m;
    std::vector<int> values;
    if (!std::regex_search(json, m, std::regex(std::string("\"") + name + "\":\\[(-?\\d+(,-?\\d+)*)\\]")))
        return values;
    std::string text = m[1];
    for (std::size_t at = 0; at < text.size();) {
        std::size_t comma = text.find(',', at);
        values.push_back(std::stoi(text.substr(at, comma - at)));
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return values;
}

// The dump of that frame, or "".
inline std::string lineOfFrame(const std::string& out, int frame)
{
    const std::string start = "{\"frame\":" + std::to_string(frame) + ",";
    const std::size_t at = out.find(start);
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// The start of every dump of that frame, to look for in the output as it comes.
inline std::string frameMarker(int frame)
{
    return "{\"frame\":" + std::to_string(frame) + ",";
}

// The script lines that start the seeded game and make the hinted move, learnt from
// two short runs of the game in `game`'s home (which they leave as it was: nothing
// is stored before a game ends). "" (with a failure) when the title is not as expected.
inline std::string seededPlay(GameLaunch game)
{
    game.options = {"--seed", std::to_string(kSeed)};
    // Where the new-game button is and which move the hint offers at the start.
    game.script = "1 dump\n";
    const std::string title = lineOfFrame(runGame(game).out, 1);
    const std::vector<int> newGame = list(title, "newGame");
    if (newGame.size() != 5u) {
        ADD_FAILURE() << "no new-game button on the title: " << title.substr(0, 300);
        return "";
    }
    const std::string start = "5 click " + std::to_string(newGame[0] + newGame[2] / 2) + " " +
                              std::to_string(newGame[1] + newGame[3] / 2) + "\n";
    game.script = "1 dump\n" + start + "8 dump\n9 quit\n";
    const std::vector<int> hint = list(lineOfFrame(runGame(game).out, 8), "hint");
    if (hint.size() != 4u) {
        ADD_FAILURE() << "no hint in the new game";
        return "";
    }
    return start + "10 clickcell " + std::to_string(hint[0]) + " " + std::to_string(hint[1]) + "\n12 clickcell " +
           std::to_string(hint[2]) + " " + std::to_string(hint[3]) + "\n";
}

// The seeded game played to its end, the name typed at kNameFrame and entered on the
// next frame, a dump on the frame after that and every `dumpEvery` frames to
// `quitFrame`, where the game quits.
inline std::string nameEntryScript(const std::string& play, const std::string& name, int quitFrame,
                                   int dumpEvery = 0)
{
    std::string script = play + std::to_string(kNameFrame) + " dump\n" + std::to_string(kNameFrame) + " type " +
                         name + "\n" + std::to_string(kNameFrame + 1) + " key Enter\n";
    for (int frame = kNameFrame + 2; frame < quitFrame; frame += dumpEvery > 0 ? dumpEvery : quitFrame)
        script += std::to_string(frame) + " dump\n";
    return script + std::to_string(quitFrame) + " quit\n";
}

}  // namespace reliability
