#pragma once

// A whole game of the real program that ends by asking for a name: the seeded game,
// started with its new-game button and played with the move its hint offers, which
// scores.

#include "ReliabilityRun.h"

#include <string>
#include <vector>

namespace reliability {

constexpr int kNameFrame = 2700;  // the game has ended and asks for a name by then
constexpr int kSeed = 11;

// The script lines that start the seeded game and make the hinted move, learnt from
// two short runs of the game in `game`'s home. The second leaves its game, which is kept,
// and the play's New game drops it again, so the score runs find the store as it was.
// Empty (with a failure) when the title is not as expected.
inline Script seededPlay(GameRun game)
{
    game.options = {"--seed", std::to_string(kSeed)};
    // Where the new-game button is and which move the hint offers at the start.
    game.script = Script().at(1, "dump");
    const Dump title = Dump::ofFrame(runGame(game).out, 1);
    if (title.button("newGame").width <= 0) {
        ADD_FAILURE() << "no new-game button on the title: " << title.json.substr(0, 300);
        return {};
    }
    const Script start = Script().at(5, title.clickCentreOf("newGame"));
    game.script = Script().at(1, "dump").add(start).at(8, "dump").at(9, "quit");
    const std::vector<int> hint = Dump::ofFrame(runGame(game).out, 8).list("hint");
    if (hint.size() != 4u) {
        ADD_FAILURE() << "no hint in the new game";
        return {};
    }
    return Script(start).clickCell(10, hint[0], hint[1]).clickCell(12, hint[2], hint[3]);
}

// The seeded game played to its end, the name typed at kNameFrame and entered on the
// next frame, a dump on the frame after that and every `dumpEvery` frames to
// `quitFrame`, where the game quits.
inline Script nameEntryScript(const Script& play, const std::string& name, int quitFrame, int dumpEvery = 0)
{
    Script script = Script(play).at(kNameFrame, "dump").at(kNameFrame, "type " + name).at(kNameFrame + 1, "key Enter");
    for (int frame = kNameFrame + 2; frame < quitFrame; frame += dumpEvery > 0 ? dumpEvery : quitFrame)
        script.at(frame, "dump");
    return script.at(quitFrame, "quit");
}

}  // namespace reliability
