// Whole seeded games, checked at every frame: what the screen draws is what the play
// state says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameProgram.h"

namespace {

// Every frame's agreement between the state and the picture, and what one frame's change
// of the state must have put on the screen.
void checkFrame(const Dump& d, const Dump* before, const std::string& where) {
    const int state = d.number("state");
    EXPECT_EQ(d.value("selectionShown"), d.value("selected")) << where;

    const std::string hints = d.value("hintShown");
    if (hints != "[]") {
        const std::vector<int> h = d.list("hint");
        ASSERT_EQ(h.size(), 4u) << where;
        EXPECT_EQ(hints, "[[" + std::to_string(h[0]) + "," + std::to_string(h[1]) + "],[" + std::to_string(h[2]) +
                             "," + std::to_string(h[3]) + "]]")
            << where;
        EXPECT_TRUE(d.flag("demo")) << where << ": a player's game shows no hint";
    }
    if (state == 11) {
        EXPECT_NE(hints, "[]") << where << ": the demo shows the move it is about to make";
    }

    // The numbers of a game on show (a panel over it or the title aside).
    if (state != 0 && state != 9 && state != 10) {
        EXPECT_EQ(d.text("score"), std::to_string(d.number("shown"))) << where;
        EXPECT_EQ(d.text("level"), std::to_string(d.number("level"))) << where;
        EXPECT_EQ(d.text("toClear"), std::to_string(d.number("ballsToClear"))) << where;
        // The moves counted on a board in play; game over hides them.
        const int moves = d.number("moveCount");
        const std::string shown = d.text("moves");
        if (state == 7) {
            EXPECT_EQ(shown, "") << where;
        } else if (state != 8) {
            EXPECT_EQ(shown, std::to_string(moves)) << where;
        }
    }

    const std::string panel = d.text("panelOpen");
    EXPECT_EQ(panel == "menu", state == 9) << where << " " << panel;
    EXPECT_EQ(panel == "options", state == 10) << where << " " << panel;
    EXPECT_EQ(panel == "confirm", d.flag("confirm")) << where;
    if (panel == "help") {
        EXPECT_GE(d.number("help"), 0) << where;
    }
    if (panel == "null") {
        EXPECT_FALSE(d.flag("scores") || d.number("help") >= 0) << where;
    }
    if (d.flag("pressKey")) {
        EXPECT_EQ(panel, "null") << where;
    }

    if (!before) return;
    // A line of four or more made by a move, and every cascade, shows its points.
    const int removed = before->number("ballsToClear") - d.number("ballsToClear");
    if (before->number("state") == 2 && state == 4 && removed >= 4) {
        EXPECT_EQ(d.number("popups"), 1) << where << ": a line of " << removed;
    }
    if (d.number("chain") > before->number("chain")) {
        EXPECT_EQ(d.number("popups"), 1) << where << ": a cascade";
    }
}

struct Game {
    const char* what;
    int seed;
    Script script;
};

// A player's clicks: now a ball and a neighbour, now the same ball twice, now one far
// away; the automatic move, a pause; until the time runs out.
Script clicks(const Dump& title, int frames) {
    Script s;
    s.at(5, title.clickCentreOf("newGame"));
    unsigned next = 12345;
    auto roll = [&](unsigned n) {
        next = next * 1103515245u + 12345u;
        return (next >> 16) % n;
    };
    for (int f = 20; f < frames - 200; f += 7 + static_cast<int>(roll(20))) {
        const int c = static_cast<int>(roll(7)), h = 2 + static_cast<int>(roll(6)) * 2 + c % 2;
        s.clickCell(f, c, h);
        switch (roll(4)) {
        case 0: s.clickCell(f + 2, c, h); break;
        case 1: s.clickCell(f + 2, c + 1, h + 1); break;
        case 2: s.clickCell(f + 2, c, h + 2); break;
        default: s.clickCell(f + 2, (c + 4) % 8, h); break;
        }
    }
    s.at(700, title.clickCentreOf("autoMove"));
    s.at(1200, "key p").at(1230, "key x");
    return s;
}

class ScreenFollowsState : public GameProgram {};

}  // namespace

TEST_F(ScreenFollowsState, InWholeGamesAtEveryFrame) {
    std::vector<Game> games;
    // The demo, and the game a click on its board starts.
    games.push_back({"demo", 1, Script().at(1500, "click 200 200").dumpEvery(1, 1700).at(1701, "quit")});
    // A played game to its end and the name asked for.
    Script played = clicks(title, 3100);
    played.dumpEvery(1, 3100).at(3101, "quit");
    games.push_back({"clicks", 5, played});
    // The keyboard's cursor, Space to select and swap, Tab and Enter for the buttons.
    Script keys = Script().at(5, "key Tab").at(6, "key Enter");
    const char* moves[] = {"Left", "Space", "Up", "Space", "Right", "Down", "Space", "Space", "Up", "Space"};
    for (int f = 20, i = 0; f < 1400; f += 3, ++i) keys.at(f, std::string("key ") + moves[i % 10]);
    keys.at(700, "key Tab").at(701, "key Tab").at(702, "key Enter").at(900, "key p").at(930, "key Escape");
    keys.at(940, "key Backspace").at(950, "key x").dumpEvery(1, 1500).at(1501, "quit");
    games.push_back({"keys", 7, keys});

    for (const Game& game : games) {
        std::vector<Dump> dumps = run(game.script, game.seed);
        ASSERT_GT(dumps.size(), 1000u) << game.what;
        for (size_t i = 0; i < dumps.size(); ++i) {
            checkFrame(dumps[i], i ? &dumps[i - 1] : nullptr,
                       std::string(game.what) + " frame " + std::to_string(dumps[i].number("frame")));
            if (HasFailure()) return;
        }
    }
}

// The demo keeps its caption's promise: a click on its board or a key starts a game at
// once, whenever it comes; Escape leaves a fresh title with an empty side panel; S only
// switches the sound. A player's game ended from the menu leaves its own numbers.
TEST_F(ScreenFollowsState, TheDemosKeysAndTheTitleAfterIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> input;
        int state;
        bool demo;
        const char* score;
        bool sound;
    };
    const Rect menu = title.button("menu");
    const std::string menuClick = "click " + std::to_string(menu.centreX()) + " " + std::to_string(menu.centreY());
    const Case cases[] = {
        {"a click on the demo's board", {{150, "click 200 200"}}, 1, false, "0", true},
        {"a key", {{150, "key x"}}, 1, false, "0", true},
        {"Enter", {{150, "key Enter"}}, 1, false, "0", true},
        // P at frames in the demo's wait and in its moves alike.
        {"P, early", {{131, "key p"}}, 1, false, "0", true},
        {"P, later", {{147, "key p"}}, 1, false, "0", true},
        {"P, later still", {{158, "key p"}}, 1, false, "0", true},
        {"Escape", {{150, "key Escape"}}, 0, false, "", true},
        {"S", {{150, "key s"}}, -1, true, "0", false},
        {"a player's game ended from the menu",
         {{5, title.clickCentreOf("newGame")}, {20, menuClick}, {22, "key Tab"}, {23, "key Tab"}, {24, "key Enter"}},
         0, false, "0", true},
    };
    for (const Case& tc : cases) {
        Script script;
        for (const auto& [frame, command] : tc.input) script.at(frame, command);
        std::vector<Dump> dumps = run(script.at(160, "dump").at(161, "quit"));
        ASSERT_EQ(dumps.size(), 1u) << tc.what;
        const Dump& d = dumps[0];
        if (tc.state >= 0) {
            EXPECT_EQ(d.number("state"), tc.state) << tc.what;
        } else {
            EXPECT_NE(d.number("state"), 0) << tc.what;
        }
        EXPECT_EQ(d.flag("demo"), tc.demo) << tc.what;
        EXPECT_EQ(d.flag("sound"), tc.sound) << tc.what;
        EXPECT_EQ(d.text("score"), tc.score) << tc.what << d.json;
        // A fresh title shows no numbers at all; a game shows its own.
        for (const char* field : {"level", "toClear", "moves"}) {
            EXPECT_EQ(d.text(field).empty(), std::string(tc.score).empty()) << tc.what << " " << field;
        }
    }
}

// The demo waits while a panel is open on the title, and for its whole time once the
// panel closes.
TEST_F(ScreenFollowsState, NoDemoStartsBehindAPanel) {
    for (const char* panel : {"instructions", "options"}) {
        std::vector<Dump> dumps = run(Script()
                                          .at(50, title.clickCentreOf(panel))
                                          .at(300, "dump")
                                          .at(301, "key Backspace")
                                          .at(690, "dump")
                                          .at(710, "dump")
                                          .at(711, "quit"));
        ASSERT_EQ(dumps.size(), 3u) << panel;
        EXPECT_FALSE(dumps[0].flag("demo")) << panel;
        EXPECT_NE(dumps[0].text("panelOpen"), "null") << panel;
        EXPECT_EQ(dumps[1].text("panelOpen"), "null") << panel;
        EXPECT_FALSE(dumps[1].flag("demo")) << panel;
        EXPECT_TRUE(dumps[2].flag("demo")) << panel;
    }
}

// The menu shows End this game only over a game; without it, Return and Quit close up
// to the distance the three buttons keep between them.
TEST_F(ScreenFollowsState, TheMenuClosesUpWithoutItsHiddenButton) {
    const std::string menu = title.clickCentreOf("menu");
    std::vector<Dump> inGame = run(startGame().at(20, menu).at(22, "dump").at(23, "quit"));
    std::vector<Dump> onTitle = run(Script().at(20, menu).at(22, "dump").at(23, "quit"));
    ASSERT_EQ(inGame.size(), 1u);
    ASSERT_EQ(onTitle.size(), 1u);
    const Rect gameReturn = inGame[0].button("return"), gameEnd = inGame[0].button("endGame"),
               gameQuit = inGame[0].button("quit");
    EXPECT_NE(gameEnd.state, 0);
    const int step = gameEnd.y - gameReturn.y;
    EXPECT_EQ(gameQuit.y - gameEnd.y, step);
    const Rect titleReturn = onTitle[0].button("return"), titleQuit = onTitle[0].button("quit");
    EXPECT_EQ(onTitle[0].button("endGame").state, 0);
    EXPECT_EQ(titleQuit.y - titleReturn.y, step);
    EXPECT_EQ(titleReturn.y + titleQuit.y, gameReturn.y + gameQuit.y) << "round the same middle";
}

// A button that does nothing where the player stands is drawn disabled: greyed in its
// place, deaf to the pointer and passed over by Tab; a press on it changes nothing.
TEST_F(ScreenFollowsState, ButtonsThatDoNothingAreDrawnDisabled) {
    struct Case {
        const char* what;
        int seed;
        Script script;
        int at;                 // a frame of the situation
        const char* state;      // the dump's state there, kept through the presses
        const char* disabled;   // the dump's list of the buttons drawn disabled
        const char* pressed;    // a disabled button moved over and pressed
    };
    const std::string newGame = title.clickCentreOf("newGame"), menu = title.clickCentreOf("menu");
    // Seed 3's first level cleared by these moves: the level ends at frame 708.
    Script cleared = Script().at(5, newGame);
    const int moves[][5] = {{9, 1, 15, 1, 17},    {34, 6, 14, 7, 15},   {83, 2, 14, 3, 13},  {147, 3, 15, 4, 14},
                            {184, 5, 13, 6, 12},  {227, 4, 14, 5, 15},  {276, 4, 14, 5, 15}, {304, 4, 12, 5, 11},
                            {344, 4, 14, 5, 15},  {408, 4, 14, 5, 13},  {472, 1, 9, 1, 11},  {515, 0, 12, 1, 11},
                            {564, 3, 15, 4, 14},  {592, 5, 9, 5, 11}};
    for (const auto& m : moves) cleared.clickCell(m[0], m[1], m[2]).clickCell(m[0] + 1, m[3], m[4]);
    const Case cases[] = {
        {"a game waiting for a move", 3, Script().at(5, newGame), 30, "1", "[]", nullptr},
        {"paused", 3, Script().at(5, newGame).at(40, "key p"), 60, "8", "[\"autoMove\"]", "autoMove"},
        {"the menu over the pause", 3, Script().at(5, newGame).at(40, "key p").at(50, menu), 60, "9",
         "[\"resume\",\"autoMove\",\"instructions\",\"options\",\"menu\"]", "resume"},
        {"the help over the title", 3, Script().at(5, title.clickCentreOf("instructions")), 30, "0",
         "[\"newGame\",\"instructions\",\"options\",\"menu\"]", "newGame"},
        {"the demo", 3, Script(), 300, nullptr, "[\"autoMove\"]", "autoMove"},
        {"level cleared", 3, cleared, 720, "5", "[\"pause\",\"autoMove\",\"instructions\",\"options\",\"menu\"]",
         "menu"},
        {"game over", 3, Script().at(5, newGame), 2470, "7",
         "[\"pause\",\"autoMove\",\"instructions\",\"options\",\"menu\"]", "pause"},
    };
    for (const Case& tc : cases) {
        Script script = tc.script;
        std::string move, click;
        if (tc.pressed) {
            const Rect b = title.button(tc.pressed);
            // Every button stands where the title says (pause and resume in new game's spot).
            const std::string at = std::to_string(b.centreX()) + " " + std::to_string(b.centreY());
            script.at(tc.at + 1, "move " + at).at(tc.at + 2, "dump").at(tc.at + 3, "click " + at);
        }
        script.at(tc.at, "dump").at(tc.at + 4, "dump").at(tc.at + 5, "quit");
        std::vector<Dump> dumps = run(script, tc.seed);
        ASSERT_EQ(dumps.size(), tc.pressed ? 3u : 2u) << tc.what;
        for (const Dump& d : dumps) {
            if (tc.state) {
                EXPECT_EQ(d.value("state"), tc.state) << tc.what << " frame " << d.number("frame");
            }
            EXPECT_EQ(d.value("disabled"), tc.disabled) << tc.what << " frame " << d.number("frame");
            EXPECT_EQ(d.value("panelOpen"), dumps[0].value("panelOpen")) << tc.what;
        }
        if (tc.pressed) {
            // Under the pointer a disabled button stays as it is drawn.
            EXPECT_EQ(dumps[1].button(tc.pressed).state, 0) << tc.what;
            EXPECT_EQ(dumps[1].value("focus"), "null") << tc.what;
        }
    }
}
