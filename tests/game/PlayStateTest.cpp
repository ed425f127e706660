// The play state on its own: no sprites, no canvas.

#include "game/PlayState.h"
#include "game/SaveRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Cell = PlayState::Cell;
using Panel = PlayState::Panel;
using Button = PlayState::Button;

// withSelection takes this cell in hand, and the table of selection endings names it again as the
// ball swapped or falling. {2, 6} stands there for a different ball.
constexpr Cell kSelected{2, 4};

// Builds a running game by the steps the tests share: the time limit, then loaded, which leads to
// the title, then startGame. Passing true starts the demo instead of a player's game. It returns
// by value, so a test can change its copy without touching another case.
PlayState gameOn(bool demo = false) {
    PlayState play;
    play.setTimeLimit(60);
    play.loaded(false);
    play.startGame(demo, false);
    return play;
}

// The player has a ball in hand on a board waiting for a move.
PlayState withSelection() {
    PlayState play = gameOn();
    play.select(kSelected);
    return play;
}

// Only a player's game that has not ended is kept; it comes back paused in the state it
// stood in, under no panel, with its numbers, and resuming goes on from that state.
TEST(PlayState, AGameIsKeptPausedWhereItStood) {
    // make is a function rather than a finished state, so each situation is built when its turn in
    // the loop comes. runsOnIn holds the state expected after resuming, not the state right after
    // reading, which is kPaused for every kept game.
    struct Case {
        const char* what;
        std::function<PlayState()> make;
        int runsOnIn;  // -1: not kept
    };
    const Case cases[] = {
        {"the title", [] { PlayState p; p.loaded(false); return p; }, -1},
        {"the demo", [] { return gameOn(true); }, -1},
        {"a game over",
         [] {
             PlayState p = gameOn();
             p.gameOver();
             return p;
         },
         -1},
        {"a game waiting for a move", [] { return withSelection(); }, PlayState::kWaiting},
        {"a cascade",
         [] {
             PlayState p = gameOn();
             p.beginCascade();
             return p;
         },
         PlayState::kCascading},
        {"a paused swap",
         [] {
             PlayState p = gameOn();
             // Pausing in the middle of a swap hides kSwapping behind kPaused. The record
             // therefore has to carry the state under the pause, or the game would resume as if no
             // swap were under way.
             p.beginSwap({0, 0}, {1, 1});
             p.togglePause();
             return p;
         },
         PlayState::kSwapping},
        {"the options over a paused game, with the help open",
         [] {
             // Two panels are opened in a row over the pause, with rememberReturn between them.
             // None of that may survive the record: the game read back has no panel open and
             // resumes in kWaiting, where it stood before the pause.
             PlayState p = gameOn();
             p.togglePause();
             p.openPanel(Panel::kHelp);
             p.rememberReturn();
             p.openPanel(Panel::kOptions);
             return p;
         },
         PlayState::kWaiting},
    };
    // read leaves the bounds of the board to its caller. Here columns run from 0 to 7 and half
    // rows from 0 to 17, so {1, 1} of the paused swap passes, while {8, 0} or {0, 18} would be
    // refused.
    const auto onBoard = [](Cell cell) { return cell.c >= 0 && cell.c < 8 && cell.h >= 0 && cell.h < 18; };
    for (const Case& tc : cases) {
        PlayState left = tc.make();
        // The score is added after make, so every kept case has a known number to find again. The
        // demo would score nothing, but its case leaves the loop before scores are compared.
        left.addScore(1234);
        // The sign of runsOnIn alone tells kept from not kept, so this table needs the state
        // constants it names to be zero or more.
        EXPECT_EQ(left.keepable(), tc.runsOnIn >= 0) << tc.what;
        if (tc.runsOnIn < 0) continue;
        SaveRecord out;
        left.write(out);
        // The reader is built from the framed bytes, not from the writer, so the test goes through
        // the same framing that a stored entry has.
        SaveRecord in(out.framed());
        // This state has been neither loaded nor started, so the score and level found in it later
        // come from read. The offer is set beforehand so that its being cleared by read can be
        // seen.
        PlayState back;
        back.offerKeptGame(true);
        ASSERT_TRUE(back.read(in, onBoard)) << tc.what;
        // finished holds when nothing is left over, so this catches a write that puts more into
        // the record than read takes out. A value added to one must be added to the other.
        EXPECT_TRUE(in.finished()) << tc.what;
        EXPECT_EQ(back.state(), PlayState::kPaused) << tc.what;
        EXPECT_EQ(back.openPanel(), Panel::kNone) << tc.what;
        // The case waiting for a move was left with a ball in hand. The selection is dropped on
        // the way, just as an ordinary pause drops it.
        EXPECT_FALSE(back.selected()) << tc.what;
        EXPECT_FALSE(back.keptGameOffered()) << tc.what << ": it is no longer offered once taken";
        EXPECT_EQ(back.score(), 1234) << tc.what;
        EXPECT_EQ(back.level(), left.level()) << tc.what;
        EXPECT_EQ(back.timeLeft(), left.timeLeft()) << tc.what;
        EXPECT_EQ(back.ballsToClear(), left.ballsToClear()) << tc.what;
        EXPECT_TRUE(back.enabled(Button::kResume)) << tc.what;
        // Resuming shows which state was stored under the pause: the cascade goes from kPaused to
        // kCascading, and the options case to kWaiting.
        back.togglePause();
        EXPECT_EQ(back.state(), tc.runsOnIn) << tc.what;
    }
}

// A record that names a cell off the board is refused, and the state it was read into
// stays as it was.
TEST(PlayState, AKeptGameNamingACellOffTheBoardIsRefused) {
    PlayState left = gameOn();
    // The check passed to read below accepts columns under 4. The swap's first cell, in column 3,
    // passes and its second, in column 4, does not, so a read that checked just the first cell
    // would fail this test.
    left.beginSwap({3, 5}, {4, 6});
    left.togglePause();
    SaveRecord out;
    left.write(out);
    SaveRecord in(out.framed());
    PlayState back;
    // loaded puts the state on the title, which differs from the kPaused that a successful read
    // leaves. A refused read that had already changed the state would show up in the last check.
    back.loaded(false);
    EXPECT_FALSE(back.read(in, [](Cell cell) { return cell.c < 4; }));
    EXPECT_EQ(back.state(), PlayState::kTitle);
}

}  // namespace

// Each action runs on its own fresh game with kSelected in hand. The table pairs actions that must
// drop the selection with near misses that must not: ballLeft ends it for {2, 4} but leaves it for
// {2, 6}.
TEST(PlayState, EveryWayASelectionEnds) {
    struct Case {
        const char* what;
        std::function<void(PlayState&)> act;
        bool stays;
    };
    const Case cases[] = {
        {"a swap", [](PlayState& p) { p.beginSwap(kSelected, {2, 6}); }, false},
        {"the automatic move", [](PlayState& p) { p.beginSwap({5, 1}, {6, 2}); }, false},
        {"a second click on it", [](PlayState& p) { p.clearSelection(); }, false},
        {"its ball falls away", [](PlayState& p) { p.ballLeft(kSelected); }, false},
        {"another ball falls", [](PlayState& p) { p.ballLeft({2, 6}); }, true},
        {"the level ends", [](PlayState& p) { p.beginLevelEnd(); }, false},
        {"the time runs out", [](PlayState& p) { p.gameOver(); }, false},
        {"the game ends", [](PlayState& p) { p.endGame(true); }, false},
        {"a new game", [](PlayState& p) { p.startGame(false, false); }, false},
        {"a pause", [](PlayState& p) { p.togglePause(); }, false},
        {"the menu opens", [](PlayState& p) { p.openPanel(Panel::kMenu); }, false},
        {"the options open", [](PlayState& p) { p.openPanel(Panel::kOptions); }, false},
        {"the help opens", [](PlayState& p) { p.openPanel(Panel::kHelp); }, false},
        {"the clock ticks", [](PlayState& p) { p.clockStep(); }, true},
        {"lines fly out elsewhere", [](PlayState& p) { p.beginCascade(); }, true},
    };
    for (const Case& tc : cases) {
        PlayState play = withSelection();
        tc.act(play);
        EXPECT_EQ(play.selected(), tc.stays) << tc.what;
        // The cell is compared just where the selection should last. Once a selection has ended,
        // this test expects nothing of what selection() returns.
        if (tc.stays) {
            EXPECT_EQ(play.selection(), kSelected) << tc.what;
        }
    }
}

TEST(PlayState, TheHintShowsOnlyInTheDemoUntilItsMoveIsMade) {
    struct Case {
        const char* what;
        bool demo;
        std::function<void(PlayState&)> act;
        bool shown;
    };
    // The hinted move. The case that begins it captures these cells by reference, so they have to
    // be declared before the table and stay alive while it is run.
    const Cell first{1, 3}, second{1, 5};
    const Case cases[] = {
        {"a player's board", false, [](PlayState&) {}, false},
        {"the demo's board", true, [](PlayState&) {}, true},
        {"its move begins", true, [&](PlayState& p) { p.beginSwap(first, second); }, false},
        {"the board has no move", true, [](PlayState& p) { p.movesCounted(0); }, false},
        {"the board has moves", true, [](PlayState& p) { p.movesCounted(4); }, true},
        {"lines fly out", true, [](PlayState& p) { p.hideHint(); }, false},
        {"the demo ends", true, [](PlayState& p) { p.endGame(false); }, false},
    };
    for (const Case& tc : cases) {
        PlayState play = gameOn(tc.demo);
        // Both kinds of game are handed the same hint, so a player's board shows none because of
        // the kind of game and not for want of a move to show.
        play.waitForMove(first, second);
        // waitForMove picks the waiting state by the kind of game: kDemoWait for the demo,
        // kWaiting for a player. This is checked before the action, which may change the state.
        EXPECT_EQ(play.state(), tc.demo ? PlayState::kDemoWait : PlayState::kWaiting) << tc.what;
        tc.act(play);
        EXPECT_EQ(play.hintShown(), tc.shown) << tc.what;
        if (tc.shown) {
            // Index 1 is the second cell of the pair given to waitForMove, here {1, 5}.
            EXPECT_EQ(play.hint(1), second) << tc.what;
        }
    }
}

// Which buttons do something, from the one table of each state's buttons, and which keep
// their places doing nothing, to be drawn disabled. Pause, the panels' buttons and the
// menu's stay usable through the short swaps of play, so that they do not flicker.
TEST(PlayState, ButtonsThatWorkInEachSituation) {
    // A button belongs in enabled if it works, in disabled if it is shown but does nothing, and in
    // neither list if it is hidden. While paused, for example, kResume is enabled, kAutoMove is
    // disabled and kPause is in neither, so it must not be shown.
    struct Case {
        const char* what;
        std::function<PlayState()> make;
        std::vector<Button> enabled;
        std::vector<Button> disabled;
    };
    const std::vector<Button> panels = {Button::kOptions, Button::kHelp, Button::kMenu};
    // Joins two lists and keeps their order, which matters because the lists are compared as whole
    // vectors. {kResume} with panels gives kResume, kOptions, kHelp, kMenu. The first list is
    // taken by value, so the append changes a copy.
    auto with = [](std::vector<Button> first, const std::vector<Button>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    using Change = std::function<void(PlayState&)>;
    // The situation a change makes of the title, a player's game or the demo.
    auto from = [](std::function<PlayState()> start, Change change) {
        // The returned function holds copies of start and change, so it can outlive this call and
        // itself serve as a start, as paused does for the options case. Each call builds a new
        // state.
        return [start, change] {
            PlayState p = start();
            change(p);
            return p;
        };
    };
    auto title = [] {
        PlayState p;
        p.loaded(false);
        return p;
    };
    auto game = [] { return gameOn(); };
    auto demo = [] { return gameOn(true); };
    auto paused = from(game, [](PlayState& p) { p.togglePause(); });
    // The order matters: rememberReturn has to see the game still running. Were the pause to come
    // first, the game would be remembered as already paused, and closing the menu would not report
    // that it should run on.
    auto menuOver = [](PlayState& p) {
        p.rememberReturn();
        if (p.playing()) p.togglePause();
        p.openPanel(Panel::kMenu);
    };
    const Case cases[] = {
        {"the title after loading", title, with({Button::kNewGame}, panels), {}},
        {"a game waiting for a move", game, with({Button::kPause, Button::kAutoMove}, panels), {}},
        {"a swap gliding", from(game, [](PlayState& p) { p.beginSwap({2, 4}, {2, 6}); }),
         with({Button::kPause}, panels), {Button::kAutoMove}},
        {"a swap gliding back",
         from(game,
              [](PlayState& p) {
                  p.beginSwap({2, 4}, {2, 6});
                  p.swapBack();
              }),
         with({Button::kPause}, panels), {Button::kAutoMove}},
        {"a cascade", from(game, [](PlayState& p) { p.beginCascade(); }), with({Button::kPause}, panels),
         {Button::kAutoMove}},
        {"the automatic move used", from(game, [](PlayState& p) { p.useAutoMove(); }), with({Button::kPause}, panels),
         {}},
        {"the next level gives it back",
         from(game,
              [](PlayState& p) {
                  p.useAutoMove();
                  p.nextLevel();
              }),
         with({Button::kPause, Button::kAutoMove}, panels), {}},
        {"paused", paused, with({Button::kResume}, panels), {Button::kAutoMove}},
        {"the menu over a running game", from(game, menuOver), {Button::kQuit, Button::kReturn, Button::kEndGame},
         with({Button::kResume, Button::kAutoMove}, panels)},
        {"the menu over the title", from(title, menuOver), {Button::kQuit, Button::kReturn},
         with({Button::kNewGame}, panels)},
        {"the help over the title", from(title, [](PlayState& p) { p.openPanel(Panel::kHelp); }), {},
         with({Button::kNewGame}, panels)},
        {"the options over a paused game",
         from(paused,
              [](PlayState& p) {
                  p.rememberReturn();
                  p.openPanel(Panel::kOptions);
              }),
         {}, with({Button::kResume, Button::kAutoMove}, panels)},
        {"the high scores over the title", from(title, [](PlayState& p) { p.openPanel(Panel::kScores); }),
         with({Button::kNewGame}, panels), {}},
        {"the demo", demo, with({Button::kNewGame}, panels), {Button::kAutoMove}},
        {"the menu over the demo", from(demo, menuOver), {Button::kQuit, Button::kReturn},
         with({Button::kNewGame, Button::kAutoMove}, panels)},
        {"level cleared", from(game, [](PlayState& p) { p.beginLevelEnd(); }), {},
         with({Button::kPause, Button::kAutoMove}, panels)},
        {"game over", from(game, [](PlayState& p) { p.gameOver(); }), {},
         with({Button::kPause, Button::kAutoMove}, panels)},
        {"a game ended", from(game, [](PlayState& p) { p.endGame(true); }), with({Button::kNewGame}, panels), {}},
        {"the title with a game kept from a run before", from(title, [](PlayState& p) { p.offerKeptGame(true); }),
         with({Button::kNewGame, Button::kContinue}, panels), {}},
        {"the menu over the title with a game kept", from(title, [menuOver](PlayState& p) {
             p.offerKeptGame(true);
             menuOver(p);
         }),
         {Button::kQuit, Button::kReturn}, with({Button::kNewGame, Button::kContinue}, panels)},
    };
    // The order here is the order in which the lists are gathered, so the lists in the table have
    // to follow it. A button left out of this array would not be checked in any situation.
    const Button all[] = {Button::kNewGame, Button::kContinue, Button::kPause, Button::kResume, Button::kAutoMove, Button::kOptions,
                          Button::kHelp,    Button::kMenu,  Button::kQuit,   Button::kReturn,   Button::kEndGame};
    for (const Case& tc : cases) {
        const PlayState play = tc.make();
        std::vector<Button> enabled, disabled;
        for (Button button : all) {
            if (play.enabled(button)) {
                // Enabled has to imply shown. Without this check, a button that works while hidden
                // would land in the enabled list and pass unnoticed.
                EXPECT_TRUE(play.shown(button)) << tc.what << ": a button that works is shown";
                enabled.push_back(button);
            } else if (play.shown(button)) {
                disabled.push_back(button);
            }
        }
        EXPECT_EQ(enabled, tc.enabled) << tc.what;
        EXPECT_EQ(disabled, tc.disabled) << tc.what;
    }
}

// Follows a panel from opening to closing: remember where it was opened, pause a running game,
// open, close. closePanel leaves the game paused in each case and answers whether it was running
// before, so going on is a separate step.
TEST(PlayState, PanelsGoBackToWhereTheyWereOpened) {
    struct Case {
        const char* what;
        bool fromPause;
        Panel panel;
        int afterClose;
        bool runsOn;
    };
    const Case cases[] = {
        {"menu over a running game", false, Panel::kMenu, PlayState::kPaused, true},
        {"options over a running game", false, Panel::kOptions, PlayState::kPaused, true},
        {"menu over the paused screen", true, Panel::kMenu, PlayState::kPaused, false},
    };
    for (const Case& tc : cases) {
        PlayState play = gameOn();
        if (tc.fromPause) play.togglePause();
        play.rememberReturn();
        // A case that starts on the paused screen skips this, as a second togglePause would resume
        // the game instead.
        if (play.playing()) play.togglePause();
        play.openPanel(tc.panel);
        EXPECT_EQ(play.openPanel(), tc.panel) << tc.what;
        EXPECT_FALSE(play.pressKeyShown()) << tc.what << ": a panel covers the pause's keys";
        EXPECT_EQ(play.closePanel(tc.panel), tc.runsOn) << tc.what;
        EXPECT_EQ(play.state(), tc.afterClose) << tc.what;
        EXPECT_EQ(play.openPanel(), Panel::kNone) << tc.what;
        EXPECT_TRUE(play.pressKeyShown()) << tc.what;
        if (tc.runsOn) {
            // togglePause answers false here because the call ends the pause, and the game is back
            // in kWaiting with its board shown.
            EXPECT_FALSE(play.togglePause()) << tc.what;
            EXPECT_EQ(play.state(), PlayState::kWaiting) << tc.what;
            EXPECT_TRUE(play.boardShown()) << tc.what;
        }
    }
    // Scores shown from the options keep a running game paused under them; resuming
    // closes every panel.
    PlayState play = gameOn();
    play.rememberReturn();
    play.togglePause();
    play.openPanel(Panel::kOptions);
    // The answer that the game should run on is ignored here, and so it stays paused. That lets
    // the scores open over a game whose clock is not left running.
    play.closePanel(Panel::kOptions);
    play.openPanel(Panel::kScores);
    EXPECT_EQ(play.state(), PlayState::kPaused);
    EXPECT_EQ(play.openPanel(), Panel::kScores);
    // Opening the help while the scores are up makes openPanel report the help. The togglePause
    // that follows then has to leave kNone, not bring the scores back.
    play.openPanel(Panel::kHelp);
    EXPECT_EQ(play.openPanel(), Panel::kHelp);
    play.togglePause();
    EXPECT_EQ(play.openPanel(), Panel::kNone);
}

// Runs the same 120 points through both kinds of game: a player's score becomes 120 and the demo's
// stays 0. At the start a player has 50 balls to clear and the demo 5000.
TEST(PlayState, TheDemoScoresNothingAndShowsItsCaption) {
    struct Case {
        bool demo;
        int score;
    };
    for (const Case& tc : {Case{false, 120}, Case{true, 0}}) {
        PlayState play = gameOn(tc.demo);
        play.addScore(120);
        EXPECT_EQ(play.score(), tc.score) << tc.demo;
        EXPECT_EQ(play.demoCaptionShown(), tc.demo) << tc.demo;
        EXPECT_EQ(play.ballsToClear(), tc.demo ? 5000 : 50) << tc.demo;
    }
    // the demo's caption goes on the title and under the menu
    PlayState demo = gameOn(true);
    demo.rememberReturn();
    demo.openPanel(Panel::kMenu);
    EXPECT_FALSE(demo.demoCaptionShown());
    demo.closePanel(Panel::kMenu);
    EXPECT_TRUE(demo.demoCaptionShown());
    demo.endGame(false);
    EXPECT_FALSE(demo.demoCaptionShown());
    EXPECT_FALSE(demo.demo()) << "the title is no demo";
    // the title after a demo shows none of its numbers; after a player's game, its own
    EXPECT_FALSE(demo.sidePanelFilled());
    PlayState played = gameOn();
    played.endGame(true);
    EXPECT_TRUE(played.sidePanelFilled());
}

// A key in the demo starts a new game, which drops a kept game: while one is offered the
// title waits for the player, and the demo comes once the offer is gone.
TEST(PlayState, NoDemoWhileAKeptGameIsOffered) {
    // Counts idle steps until idleStep first answers true and returns that frame, or 0 if 2000
    // steps pass without it. Frames count from 1, so 0 cannot be mistaken for a frame.
    auto framesToDemo = [](PlayState& play) {
        for (int frame = 1; frame <= 2000; ++frame)
            if (play.idleStep(false)) return frame;
        return 0;
    };
    PlayState plain;
    plain.loaded(false);
    EXPECT_GT(framesToDemo(plain), 0);
    PlayState offered;
    offered.loaded(false);
    offered.offerKeptGame(true);
    EXPECT_EQ(framesToDemo(offered), 0);
    // The same state is used again after its 2000 fruitless steps, so this shows that withdrawing
    // the offer is enough for the demo to come, with no reload.
    offered.offerKeptGame(false);
    EXPECT_GT(framesToDemo(offered), 0) << "the offer taken by another copy";
}

TEST(PlayState, GameOverShowsItsBannersInTurnAndHidesTheClock) {
    PlayState play = gameOn();
    play.gameOver();
    EXPECT_FALSE(play.clockShown());
    EXPECT_FALSE(play.movesShown());
    std::string seen;
    // 150 steps, each returning how many are left, from 149 down to 0. The banners are read after
    // the step, so the first sample already belongs to the count of 149.
    for (int left = 149; left >= 0; --left) {
        EXPECT_EQ(play.gameOverStep(), left);
        const std::string now = std::string(play.bannerShown(PlayState::Banner::kTimeUp) ? "T" : "") +
                                (play.bannerShown(PlayState::Banner::kGameOver) ? "G" : "");
        // Notes the banners just when they change, by comparing with what follows the last bar.
        // "T" gives "|T", a stretch with no banner adds "|", and "G" makes "|T||G". The test for
        // an empty string is needed so that a blank first stretch would be noted too.
        if (seen.empty() || seen.substr(seen.rfind('|') + 1) != now) seen += "|" + now;
    }
    // Time up shows from the first step, then neither banner, then game over to the last step. An
    // overlap would have left "TG" in the string.
    EXPECT_EQ(seen, "|T||G");
    play.endGame(true);
    EXPECT_FALSE(play.bannerShown(PlayState::Banner::kGameOver));
    EXPECT_EQ(play.openPanel(), Panel::kScores);
    // the next count of moves brings the counter back; a dead board shows none
    play.startGame(false, false);
    // gameOver hid the moves counter, and this count for the new game is what the test relies on
    // to bring it back.
    play.movesCounted(3);
    EXPECT_TRUE(play.movesShown());
    EXPECT_EQ(play.moves(), 3);
    play.movesCounted(0);
    EXPECT_EQ(play.moves(), 0);
}
