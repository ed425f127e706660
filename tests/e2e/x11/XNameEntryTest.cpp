// A player's name in their own letters, typed on their own keyboard layout through the X
// server into the real program's window (French: é and è on their own keys; Polish: ł
// with AltGr), stored, and shown in the table when the game is started again.

#include "platform/CodePage.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "store/User.h"

#include "support/BuiltGame.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/WaitFor.h"
#include "support/XDisplay.h"
#include "support/XWindowInfo.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using support::Dump;
using support::Script;
using support::XDisplay;
using support::XWindowInfo;

template <class Condition>
bool waitFor(Condition done, int timeoutMs)
{
    return support::waitFor(done, std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(20));
}

class XNameEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        if (!support::BuiltGame::present())
            GTEST_SKIP() << "the game and its content are not built";
    }
    // The other tests on this server type on the layout it started with.
    void TearDown() override { XDisplay::setLayout("us"); }

    support::GameRun run(const std::string& language, const Script& script) const
    {
        support::GameRun game;
        game.home = home;
        game.options = {"--seed", "42", "--lang", language};
        game.script = script;
        return game;
    }

    // A game whose one move the game makes itself, ended from the menu: the score enters
    // the table and the name is asked for by frame 70.
    Script toNameEntry(const std::string& language) const
    {
        const Dump title = run(language, Script().at(1, "dump").at(2, "quit")).run().at(1);
        EXPECT_FALSE(title.json.empty()) << "no dump on the title screen";
        return Script()
            .at(3, title.clickCentreOf("newGame"))
            .at(8, title.clickCentreOf("autoMove"))
            .at(60, title.clickCentreOf("menu"))
            .at(62, "key Tab")
            .at(63, "key Tab")
            .at(64, "key Enter")
            .at(70, "dump");
    }

    // The name of the table's first row, read as the game reads it in a language's page.
    std::string storedName(int page) const
    {
        setenv("SPRONGLE_HOME", home.c_str(), 1);
        const int before = platform::CodePage::current();
        platform::CodePage::set(page);
        auto store = lang::make<User>();
        store->open(lang::String("Sprongle"));
        std::string name = store->getScoreName(0).c_str();
        platform::CodePage::set(before);
        return name;
    }

    const support::FreshFolder folder{"x-name"};
    const fs::path home = folder / "home";
};

}  // namespace

TEST_F(XNameEntryTest, ANameInTheLanguagesOwnLettersIsTypedStoredAndShownAfterARestart)
{
    struct Case {
        const char* language;
        const char* layout;
        std::vector<unsigned long> keys;
        int page;
        const char* eightBit;  // the name in the language's code page
        const char* utf8;      // as the table shows it
    };
    const Case cases[] = {
        {"fr", "fr", {XK_H, XK_eacute, XK_l, XK_egrave, XK_n, XK_e}, platform::CodePage::kWestern,
         "H\xE9l\xE8ne", "Hélène"},
        {"pl", "pl", {XK_Lstroke, XK_u, XK_k, XK_a, XK_s, XK_z}, platform::CodePage::kCentral, "\xA3ukasz",
         "Łukasz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        fs::remove_all(home);
        fs::create_directories(home);
        const Script script = toNameEntry(c.language);
        ASSERT_TRUE(XDisplay::setLayout(c.layout)) << "setxkbmap " << c.layout;

        // In a window this time; the script stops giving input at the question, and the
        // name comes from the X server's keyboard.
        support::GameRun typed = run(c.language, Script(script).at(100000000, "quit"));
        typed.options.push_back("--window");
        typed.unset = {"SDL_VIDEODRIVER"};
        typed.set = {{"SDL_AUDIODRIVER", "dummy"}};
        bool asked = false, stored = false, closed = false;
        std::string heard;
        typed.watch = [&](pid_t, const std::string& output) {
            heard += output;
            if (asked || heard.find("\"frame\":70") == std::string::npos)
                return false;
            asked = true;
            const XWindowInfo window = XWindowInfo::named("Sprongle");
            if (!window.viewable())
                return true;
            XDisplay x;
            x.focus(window.id());
            for (unsigned long key : c.keys)
                EXPECT_TRUE(x.type(window.id(), key)) << "the " << c.layout << " layout has no key for " << key;
            x.key(window.id(), XK_Return);
            stored = waitFor([&] { return storedName(c.page) == c.eightBit; }, 30000);
            closed = x.close(window.id());
            return !closed;
        };
        const support::GameOutcome outcome = typed.run();
        ASSERT_TRUE(asked) << "the name was never asked for: " << outcome;
        EXPECT_TRUE(stored) << "stored: \"" << storedName(c.page) << "\"";
        EXPECT_TRUE(closed);
        EXPECT_TRUE(outcome.exitedWith(0)) << outcome;

        // Started again: a second game ends the same way and enters after the first; the
        // table then shows the name typed in the first run.
        const support::GameOutcome again =
            run(c.language, Script(script).at(72, "key Enter").at(74, "dump").at(75, "quit")).run();
        ASSERT_TRUE(again.exitedWith(0)) << again;
        const std::string shown = again.at(74).json;
        EXPECT_NE(shown.find(std::string("\"names\":[\"") + c.utf8 + "\""), std::string::npos) << shown;
    }
}
