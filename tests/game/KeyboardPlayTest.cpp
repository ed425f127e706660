// The game played without a mouse, through --script: the keyboard cursor on the board,
// Tab and Enter on the buttons, Backspace out of a panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameProgram.h"
#include "game/KeyCursor.h"

namespace {

class KeyboardPlay : public GameProgram {
protected:
    static std::string focus(const Dump& dump) { return dump.text("focus"); }
    static bool cursorShown(const Dump& dump) { return dump.json.find("\"cursor\":null") == std::string::npos; }

    // The arrow keys that take the cursor from where it is to (c, h), worked out with the
    // game's own cursor so that the zigzag of sideways steps is followed exactly.
    static std::vector<std::string> keysTo(KeyCursor& cursor, int c, int h) {
        std::vector<std::string> keys;
        while ((cursor.column() != c || cursor.halfRow() != h) && keys.size() < 100) {
            if (cursor.column() < c) {
                cursor.right();
                keys.push_back("Right");
            } else if (cursor.column() > c) {
                cursor.left();
                keys.push_back("Left");
            } else if (cursor.halfRow() < h) {
                cursor.up();
                keys.push_back("Up");
            } else {
                cursor.down();
                keys.push_back("Down");
            }
        }
        return keys;
    }

    // Tab to the new-game button and Enter: a game started with the keys alone.
    Script startWithKeys() { return Script().at(5, "key Tab").at(6, "key Enter"); }
};

TEST_F(KeyboardPlay, AMoveMadeWithTheKeysScoresAsTheSameMoveWithTheMouse) {
    Script mouse = startGame();
    Dump start = started(mouse);
    std::vector<int> hint = start.list("hint");
    ASSERT_EQ(hint.size(), 4u);
    mouse.clickCell(10, hint[0], hint[1]).clickCell(12, hint[2], hint[3]).at(400, "dump").at(401, "quit");
    std::vector<Dump> byMouse = run(mouse);
    ASSERT_EQ(byMouse.size(), 1u);
    ASSERT_GT(byMouse[0].number("score"), 0);

    // The same seed gives the same board whichever way the game was started.
    Script keys = startWithKeys().at(8, "dump");
    int frame = 10;
    KeyCursor cursor(title.number("columns"), title.number("halfRows"));
    // The first arrow shows the cursor where it stands.
    keys.at(frame++, "key Up");
    for (const std::string& key : keysTo(cursor, hint[0], hint[1])) keys.at(frame++, "key " + key);
    keys.at(frame++, "key Space");
    keys.at(frame++, "dump");
    for (const std::string& key : keysTo(cursor, hint[2], hint[3])) keys.at(frame++, "key " + key);
    keys.at(frame++, "key Enter");
    keys.at(frame + 388, "dump");
    keys.at(frame + 389, "quit");
    std::vector<Dump> byKeys = run(keys);
    ASSERT_EQ(byKeys.size(), 3u);
    EXPECT_EQ(byKeys[0].number("state"), 1);
    EXPECT_EQ(byKeys[0].list("hint"), hint);
    EXPECT_FALSE(cursorShown(byKeys[0]));
    // Space took the ball under the cursor as a click would.
    EXPECT_EQ(byKeys[1].list("selected"), std::vector<int>({hint[0], hint[1]}));
    EXPECT_EQ(byKeys[1].list("cursor"), std::vector<int>({hint[0], hint[1]}));
    EXPECT_EQ(byKeys[2].number("state"), 1);
    EXPECT_EQ(byKeys[2].number("score"), byMouse[0].number("score"));
    EXPECT_EQ(byKeys[2].number("ballsToClear"), byMouse[0].number("ballsToClear"));
}

TEST_F(KeyboardPlay, TabVisitsTheButtonsAPressWouldReachAndEnterPressesTheFocusedOne) {
    Script script;
    // The title screen: new game, then the row below as it stands, options, help, menu
    // (the web link is off in this build unless it names an address), then the sound
    // switch, and round again.
    for (int i = 0; i < 6; ++i) script.at(5 + 2 * i, "key Tab").at(6 + 2 * i, "dump");
    std::vector<Dump> dumps = run(script.at(20, "quit"));
    ASSERT_EQ(dumps.size(), 6u);
    EXPECT_EQ(focus(dumps[0]), "newGame");
    EXPECT_EQ(dumps[0].button("newGame").state, 2);
    EXPECT_EQ(focus(dumps[1]), "options");
    EXPECT_EQ(dumps[1].button("newGame").state, 1);
    EXPECT_EQ(dumps[1].button("options").state, 2);
    EXPECT_EQ(focus(dumps[2]), "instructions");
    EXPECT_EQ(focus(dumps[3]), "menu");
    // left to right along the row
    EXPECT_LT(dumps[1].button("options").x, dumps[2].button("instructions").x);
    EXPECT_LT(dumps[2].button("instructions").x, dumps[3].button("menu").x);
    std::vector<std::string> cycle;
    for (const Dump& d : dumps) cycle.push_back(focus(d));
    // However many buttons there are, the cycle comes back to the first.
    auto again = std::find(cycle.begin() + 1, cycle.end(), "newGame");
    ASSERT_NE(again, cycle.end());
    size_t period = again - cycle.begin();
    for (size_t i = period; i < 6; ++i) EXPECT_EQ(cycle[i], cycle[i - period]);

    // In a game: Tab reaches the pause button first; Enter pauses; the paused screen's
    // any key, an arrow here, resumes as it always has.
    Script game = startWithKeys();
    game.at(10, "key Tab").at(11, "dump").at(12, "key Enter").at(13, "dump").at(14, "key Left").at(15, "dump");
    std::vector<Dump> play = run(game.at(16, "quit"));
    ASSERT_EQ(play.size(), 3u);
    EXPECT_EQ(focus(play[0]), "pause");
    EXPECT_EQ(play[1].number("state"), 8);
    EXPECT_EQ(play[2].number("state"), 1);
    EXPECT_FALSE(cursorShown(play[2])) << "the key that resumed did not also move the cursor";
}

TEST_F(KeyboardPlay, BackspaceLeavesTheMenuAndThePlayGoesOn) {
    Script script = startWithKeys();
    // pause, auto move, options, help, menu
    for (int i = 0; i < 5; ++i) script.at(10 + i, "key Tab");
    script.at(15, "dump").at(16, "key Enter").at(17, "dump").at(18, "key Backspace").at(19, "dump");
    std::vector<Dump> dumps = run(script.at(20, "quit"));
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(focus(dumps[0]), "menu");
    EXPECT_EQ(dumps[1].number("state"), 9);
    EXPECT_EQ(dumps[2].number("state"), 1);
}

// Escape backs out of the menu and the help as Backspace does, the game that was running
// running on; the table's own close button closes it.
TEST_F(KeyboardPlay, EscapeClosesTheMenuAndTheHelpAndTheTableHasItsCloseButton) {
    struct Case {
        const char* what;
        Script script;
        const char* opened;
        int state;
    };
    Script menuInGame = startWithKeys();
    // pause, auto move, options, help, menu
    for (int i = 0; i < 5; ++i) menuInGame.at(10 + i, "key Tab");
    menuInGame.at(16, "key Enter").at(18, "dump").at(20, "key Escape");
    Script helpOnTitle = Script().at(4, "key Tab").at(5, "key Tab").at(6, "key Tab").at(7, "key Enter");
    helpOnTitle.at(18, "dump").at(20, "key Escape");
    Script menuOnTitle = Script().at(4, "key Tab").at(5, "key Tab").at(6, "key Tab").at(7, "key Tab");
    menuOnTitle.at(8, "key Enter").at(18, "dump").at(20, "key Escape");
    // A game ended from the menu shows the table; the seventh Tab on the title reaches
    // its close button (new game, options, help, menu, sound, clear, close).
    Script table = startWithKeys();
    for (int i = 0; i < 5; ++i) table.at(8 + i, "key Tab");
    table.at(13, "key Enter").at(14, "key Tab").at(15, "key Tab").at(16, "key Enter");
    for (int i = 0; i < 7; ++i) table.at(30 + i, "key Tab");
    table.at(38, "dump").at(40, "key Enter");
    // The title's cases first: the game the menu's case leaves is kept, and the title after
    // it has Continue in its Tab ring.
    const Case cases[] = {
        {"the help on the title", helpOnTitle, "help", 0},
        {"the menu on the title", menuOnTitle, "menu", 0},
        {"the menu over a game", menuInGame, "menu", 1},
        {"the table's close button", table, "scores", 0},
    };
    for (const Case& tc : cases) {
        std::vector<Dump> dumps = run(Script(tc.script).at(42, "dump").at(43, "quit"));
        ASSERT_EQ(dumps.size(), 2u) << tc.what;
        EXPECT_EQ(dumps[0].text("panelOpen"), tc.opened) << tc.what;
        EXPECT_EQ(dumps[1].text("panelOpen"), "null") << tc.what;
        EXPECT_EQ(dumps[1].number("state"), tc.state) << tc.what;
    }
    // The close button is the table's last stop for the keys.
    std::vector<Dump> focused = run(Script(table).at(39, "quit"));
    ASSERT_EQ(focused.size(), 1u);
    EXPECT_EQ(focus(focused[0]), "closeScores");
}

// On the paused screen Tab and Shift+Tab go round its buttons (resume, options, help,
// menu) and Enter presses the focused one; any other key resumes.
TEST_F(KeyboardPlay, ThePausedScreensButtonsAreReachedWithTab) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        const char* focus;
        int state;
        const char* panel;
    };
    const Case cases[] = {
        {"Tab", {"Tab"}, "resume", 8, "null"},
        {"Tab twice", {"Tab", "Tab"}, "options", 8, "null"},
        {"Shift+Tab, from the end", {"Shift+Tab"}, "menu", 8, "null"},
        {"Tab and back", {"Tab", "Tab", "Shift+Tab"}, "resume", 8, "null"},
        {"round the ring", {"Tab", "Tab", "Tab", "Tab", "Tab"}, "resume", 8, "null"},
        {"Enter on help", {"Tab", "Tab", "Tab", "Enter"}, "instructions", 8, "help"},
        {"Enter on the menu", {"Shift+Tab", "Enter"}, "menu", 9, "menu"},
        {"Enter on resume", {"Tab", "Enter"}, "resume", 1, "null"},
        {"Enter with nothing focused", {"Enter"}, "null", 1, "null"},
        {"another key", {"Tab", "x"}, "resume", 1, "null"},
    };
    for (const Case& tc : cases) {
        Script script = startWithKeys().at(10, "key p");
        for (size_t i = 0; i < tc.keys.size(); ++i) script.at(12 + int(i), "key " + tc.keys[i]);
        std::vector<Dump> dumps = run(script.at(20, "dump").at(21, "quit"));
        ASSERT_EQ(dumps.size(), 1u) << tc.what;
        EXPECT_EQ(dumps[0].number("state"), tc.state) << tc.what;
        EXPECT_EQ(dumps[0].text("panelOpen"), tc.panel) << tc.what;
        if (tc.state == 8) {
            EXPECT_EQ(focus(dumps[0]), tc.focus) << tc.what;
        }
    }
}

TEST_F(KeyboardPlay, TheHelpIsReadWithTabAndEnterAndClosedWithBackspace) {
    // new game, options, help: Enter opens the help on its first page
    Script script = Script().at(4, "key Tab").at(5, "key Tab").at(6, "key Tab").at(7, "key Enter").at(9, "dump");
    script.at(10, "key Tab").at(11, "dump").at(12, "key Enter").at(14, "dump");
    script.at(15, "key Backspace").at(17, "dump");
    std::vector<Dump> dumps = run(script.at(18, "quit"));
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0].number("help"), 0);
    EXPECT_EQ(focus(dumps[1]), "helpNext") << "within the help, Tab reaches only its own buttons";
    EXPECT_EQ(dumps[2].number("help"), 1);
    EXPECT_EQ(dumps[3].number("help"), -1);
    EXPECT_EQ(dumps[3].number("state"), 0);
}

TEST_F(KeyboardPlay, EveryOptionIsReachedWithTabInReadingOrderAndWorkedWithTheKeys) {
    // new game, options: Enter opens the options panel
    Script close = Script().at(5, "key Tab").at(6, "key Tab").at(8, "key Enter").at(10, "dump");
    close.at(11, "key Tab").at(12, "dump").at(13, "key Enter").at(15, "dump");
    std::vector<Dump> closed = run(close.at(16, "quit"));
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(closed[0].number("state"), 10);
    EXPECT_EQ(focus(closed[1]), "optionsClose") << "within the options, Tab reaches only their own controls";
    EXPECT_EQ(closed[2].number("state"), 0);
    EXPECT_FALSE(closed[2].flag("scores"));

    // Round the panel: each control once, top to bottom and left to right, then round
    // again. Left moves the effects knob; Enter on Easy chooses it; Enter on High
    // scores leaves for the table.
    const char* order[] = {"optionsClose",  "optionsFullScreen", "optionsScaleToFit", "optionsEffects", "optionsMusic",
                           "optionsNormal", "optionsEasy",       "optionsScores",     "optionsClose"};
    Script round = Script().at(5, "key Tab").at(6, "key Tab").at(8, "key Enter");
    for (int i = 0; i < 9; ++i) round.at(10 + 2 * i, "key Tab").at(11 + 2 * i, "dump");
    round.at(30, "key Tab").at(31, "key Tab").at(32, "key Tab").at(33, "key Left").at(34, "key Left");  // effects
    round.at(35, "key Tab").at(36, "key Tab").at(37, "key Tab").at(38, "key Enter");                    // easy
    round.at(39, "key Tab").at(40, "key Enter").at(42, "dump");                                         // high scores
    round.at(43, "key Backspace").at(44, "click " + std::to_string(title.button("newGame").centreX()) + " " +
                                                std::to_string(title.button("newGame").centreY()));
    round.at(46, "dump");
    std::vector<Dump> shown = run(round.at(47, "quit"));
    ASSERT_EQ(shown.size(), 11u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(focus(shown[i]), order[i]) << i;
    EXPECT_EQ(shown[9].number("state"), 0);
    EXPECT_TRUE(shown[9].flag("scores")) << "the scores are shown over the title";
    // the choice of Easy was stored: the next game is an easy one
    EXPECT_TRUE(shown[10].flag("easy"));
}

TEST_F(KeyboardPlay, TheCursorShowsOnTheFirstArrowAndHidesWhenTheMouseMoves) {
    Script script = startWithKeys();
    script.at(10, "dump").at(11, "key Right").at(12, "dump").at(13, "key Right").at(14, "dump");
    script.at(15, "move 100 100").at(16, "dump").at(17, "key Down").at(18, "dump");
    std::vector<Dump> dumps = run(script.at(19, "quit"));
    ASSERT_EQ(dumps.size(), 5u);
    KeyCursor cursor(title.number("columns"), title.number("halfRows"));
    EXPECT_FALSE(cursorShown(dumps[0]));
    EXPECT_EQ(dumps[1].list("cursor"), std::vector<int>({cursor.column(), cursor.halfRow()}));
    cursor.right();
    EXPECT_EQ(dumps[2].list("cursor"), std::vector<int>({cursor.column(), cursor.halfRow()}));
    EXPECT_FALSE(cursorShown(dumps[3]));
    // Shown again where it was left, not moved.
    EXPECT_EQ(dumps[4].list("cursor"), std::vector<int>({cursor.column(), cursor.halfRow()}));
}

TEST_F(KeyboardPlay, AnArrowDuringTheDemoStartsAGameWithoutMovingACursor) {
    // Left alone, the title turns into the demo after 100 frames.
    std::vector<Dump> dumps = run(Script().at(149, "dump").at(150, "key Left").at(151, "dump").at(152, "quit"));
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(dumps[0].flag("demo"));
    EXPECT_TRUE(dumps[0].flag("demoCaption"));
    EXPECT_EQ(dumps[1].number("state"), 1);
    EXPECT_FALSE(dumps[1].flag("demo"));
    EXPECT_FALSE(dumps[1].flag("demoCaption"));
    EXPECT_FALSE(cursorShown(dumps[1]));
}

}  // namespace
