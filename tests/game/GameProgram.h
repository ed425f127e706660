#pragma once

// Whole-program runs of the built game through --script: headless, seeded, unpaced.
// What a test needs to write a script, run the game with it and read its dumps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameRules.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "support/BuiltGame.h"
#include "support/Dump.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

namespace fs = std::filesystem;
using support::Dump;
using support::Rect;
using support::Script;

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!support::BuiltGame::present()) GTEST_SKIP() << "the game and its content are not built";
        fs::create_directories(home);
        std::vector<Dump> probe = run(Script().at(1, "dump").at(2, "quit"));
        ASSERT_EQ(probe.size(), 1u);
        if (probe[0].json.find("\"state\":") == std::string::npos)
            GTEST_SKIP() << "the program does not run the game's canvas yet";
        title = probe[0];
    }

    // Runs the game with the script (in English unless `language` is given) and answers
    // its dumps, in order.
    std::vector<Dump> run(const Script& script, int seed = 42, const std::string& language = "en") {
        dropKeptGame();
        support::GameRun game;
        game.home = home;
        game.options = {"--seed", std::to_string(seed), "--lang", language};
        game.script = script;
        support::GameOutcome outcome = game.run();
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;
        errors = outcome.err;
        return outcome.dumps;
    }

    // Each run starts on a fresh title. A run that quits during a game keeps it in the
    // store, and the next title would offer it in place of the demo.
    void dropKeptGame() {
        const fs::path store = home / "user.db";
        if (!fs::exists(store)) return;
        platform::SqliteDatabase db(store.string());
        platform::SqliteStatement(db, "DELETE FROM entries WHERE name LIKE 'SAVEDGAME%'").run();
    }

    // A script that starts a game with the new-game button at frame 5.
    Script startGame() {
        EXPECT_EQ(title.button("newGame").state, 1);
        return Script().at(5, title.clickCentreOf("newGame"));
    }
    // The first dump after the game has started.
    Dump started(Script script) {
        std::vector<Dump> dumps = run(script.at(8, "dump").at(9, "quit"));
        EXPECT_EQ(dumps.size(), 1u);
        return dumps.empty() ? Dump() : dumps[0];
    }

    const support::FreshFolder folder{"game"};
    const fs::path home = folder / "home";
    // What the last run wrote on standard error.
    std::string errors;
    // The first frame's dump: the title screen.
    Dump title;
};

}  // namespace
