// The question before the high scores are cleared, through the real program: asked
// inside the game's screen, answered with the mouse or the keys, nothing else usable
// meanwhile, and never a word on standard error.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameProgram.h"
#include "store/User.h"

namespace {

class ConfirmProgram : public GameProgram {
protected:
    // A game with one move, ended from the menu; the name is taken; then the keys reach
    // the table's clear button (after new game, options, help, menu and the sound
    // switch) and press it at frame 80.
    Script tableWithOneRow() {
        Script script = startGame();
        std::vector<int> hint = started(script).list("hint");
        EXPECT_EQ(hint.size(), 4u);
        Rect menu = title.button("menu");
        script.clickCell(10, hint[0], hint[1]).clickCell(12, hint[2], hint[3]);
        script.at(60, "click " + std::to_string(menu.centreX()) + " " + std::to_string(menu.centreY()));
        script.at(62, "key Tab").at(63, "key Tab").at(64, "key Enter").at(66, "type Ann").at(67, "key Enter");
        for (int i = 0; i < 6; ++i) script.at(70 + i, "key Tab");
        return script.at(78, "dump").at(80, "key Enter").at(82, "dump");
    }
    static std::string focus(const Dump& dump) { return dump.text("focus"); }
    int storedRows() {
        setenv("SPRONGLE_HOME", home.c_str(), 1);
        auto store = lang::make<User>();
        store->open("Sprongle");
        int rows = 0;
        while (rows < User::kTableSize && store->getScore(rows) >= 0) ++rows;
        return rows;
    }
};

}  // namespace

TEST_F(ConfirmProgram, ItIsAnsweredByMouseAndKeysAndOnlyYesClears) {
    // Where the answers are, from a first run.
    std::vector<Dump> asked = run(tableWithOneRow().at(83, "quit"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(focus(asked[0]), "clearScores");
    ASSERT_TRUE(asked[1].flag("confirm"));
    EXPECT_EQ(focus(asked[1]), "no") << "the question opens on the safe answer";
    EXPECT_TRUE(asked[1].flag("scores"));
    Rect yes = asked[1].button("yes"), no = asked[1].button("no");
    ASSERT_GT(yes.width, 0);
    EXPECT_LT(yes.x, no.x) << "Yes, then No, as they are read";
    EXPECT_TRUE(errors.find("clear the high-score") == std::string::npos) << errors;
    auto at = [](const Rect& r) { return std::to_string(r.centreX()) + " " + std::to_string(r.centreY()); };

    struct Case {
        const char* what;
        std::vector<std::string> answer;
        bool clears;
    };
    const Case cases[] = {
        {"Y", {"key y"}, true},
        {"N", {"key N"}, false},
        {"Enter, on No where it opens", {"key Enter"}, false},
        {"Space, on No where it opens", {"key Space"}, false},
        {"Escape", {"key Escape"}, false},
        {"Backspace (a controller's B)", {"key Backspace"}, false},
        {"Tab to Yes, Enter", {"key Tab", "key Enter"}, true},
        {"Tab to Yes and back to No, Enter", {"key Tab", "key Tab", "key Enter"}, false},
        {"a click on Yes", {"click " + at(yes)}, true},
        {"a click on No", {"click " + at(no)}, false},
    };
    for (const Case& c : cases) {
        Script script = tableWithOneRow();
        // While it asks nothing else answers: not the new-game button, not 'p', not a
        // press beside the panel; and the frames run on.
        script.at(84, "click " + at(title.button("newGame"))).at(85, "key p").at(86, "click 20 20").at(87, "dump");
        for (size_t i = 0; i < c.answer.size(); ++i) script.at(90 + int(i), c.answer[i]);
        script.at(95, "dump").at(96, "quit");
        std::vector<Dump> dumps = run(script);
        ASSERT_EQ(dumps.size(), 4u) << c.what;
        const Dump& during = dumps[2];
        EXPECT_TRUE(during.flag("confirm")) << c.what;
        EXPECT_EQ(during.number("state"), 0) << c.what;
        EXPECT_GT(during.number("frame"), dumps[1].number("frame")) << c.what;
        const Dump& after = dumps[3];
        EXPECT_FALSE(after.flag("confirm")) << c.what;
        EXPECT_TRUE(after.flag("scores")) << c.what << ": the table stays on show";
        EXPECT_EQ(after.number("state"), 0) << c.what;
        EXPECT_TRUE(errors.find("clear the high-score") == std::string::npos) << c.what << ": " << errors;

        // The table as the store keeps it for the next run.
        EXPECT_EQ(c.clears, storedRows() == 0) << c.what;
        fs::remove_all(home);
        fs::create_directories(home);
    }
}

// In German the question also answers to J and N, whatever the case, and Y stays Yes;
// it opens on No all the same.
TEST_F(ConfirmProgram, ItAnswersToTheLanguagesOwnLetters) {
    struct Case {
        const char* key;
        bool clears;
    };
    for (const Case& c : {Case{"j", true}, Case{"J", true}, Case{"y", true}, Case{"n", false}, Case{"Enter", false}}) {
        std::vector<Dump> dumps = run(tableWithOneRow().at(90, std::string("key ") + c.key).at(95, "dump").at(96, "quit"),
                                      42, "de");
        ASSERT_EQ(dumps.size(), 3u) << c.key;
        EXPECT_EQ(focus(dumps[1]), "no") << c.key;
        EXPECT_FALSE(dumps[2].flag("confirm")) << c.key;
        EXPECT_EQ(c.clears, storedRows() == 0) << c.key;
        fs::remove_all(home);
        fs::create_directories(home);
    }
}
