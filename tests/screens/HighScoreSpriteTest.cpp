#include "screens/HighScoreSprite.h"

#include "engine/ButtonSprite.h"
#include "engine/NumberSprite.h"
#include "engine/TextSprite.h"
#include "platform/CodePage.h"
#include "platform/KeyCode.h"
#include "runtime/StringArray.h"
#include "screens/ScreenFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kPanelX = 100;
constexpr int kPanelY = 40;

class HighScoreSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* words[] = {"", "Name", "Level", "Score", "A new high score!", "Type your name"};
        texts = lang::make<lang::StringArray>(6);
        for (int i = 0; i < 6; i++) {
            strings.push_back(lang::make<lang::String>(words[i]));
            texts->set(i, strings.back().get());
        }
        pictures.add(150, 20);  // digits
        pictures.add(80, 40);   // clear button, two frames
        ImageArray* images = pictures.array();
        scoreDigits = lang::make<NumberSprite>();
        scoreDigits->setImage(images->get(0));
        clearButton = lang::make<ButtonSprite>(images->get(1), 1, 2);
        panel = makePanel<HighScoreSprite>();
    }

    template <class Panel>
    lang::Ref<HighScoreSprite> makePanel() {
        lang::Ref<HighScoreSprite> made = lang::make<Panel>(store.get(), 400, 360, texts.get(), nullptr);
        made->setLocation(kPanelX, kPanelY);
        made->setScoreSprite(scoreDigits.get());
        made->setClearButton(clearButton.get());
        made->setVisible(false);
        return made;
    }

    void type(const std::string& keys) {
        for (char c : keys) panel->keyTyped(keyOf(static_cast<unsigned char>(c)).get());
    }

    void fillTable(int count) {
        for (int i = 0; i < count; i++) store.get()->addScore(("P" + std::to_string(i)).c_str(), i + 1, 100 * (i + 1), 0);
    }

    // The table's text rows below their headings, column by column from the left.
    std::vector<std::vector<std::string>> columns() {
        std::map<int, std::vector<std::pair<int, std::string>>> byX;
        for (int i = 0; i < panel->getChildCount(); i++) {
            SpriteBase* child = panel->getChild(i);
            if (!child->instanceOf("TextSprite")) continue;
            auto* text = static_cast<TextSprite*>(child);
            byX[text->getX()].push_back({text->getY(), text->getText().c_str()});
        }
        std::vector<std::vector<std::string>> result;
        for (auto& [x, rows] : byX) {
            std::sort(rows.begin(), rows.end());
            std::vector<std::string> column;
            for (std::size_t r = 1; r < rows.size(); r++) column.push_back(rows[r].second);
            result.push_back(column);
        }
        return result;
    }

    TemporaryStore store{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::vector<lang::Ref<lang::String>> strings;
    lang::Ref<lang::StringArray> texts;
    PictureList pictures;
    lang::Ref<NumberSprite> scoreDigits;
    lang::Ref<ButtonSprite> clearButton;
    lang::Ref<HighScoreSprite> panel;
};

TEST_F(HighScoreSpriteTest, AScoreEntersOnlyWhenItBeatsARow) {
    struct Case {
        int entries;
        int score;
        bool enters;
    } cases[] = {
        {10, 100, false},  // equal to the lowest of a full table
        {10, 101, true},
        {0, 0, false},     // nothing scored, even with room in the table
        {3, 1, true},      // a short table takes any positive score
    };
    for (const Case& c : cases) {
        store.get()->clearAllScores();
        fillTable(c.entries);
        panel->newHighScore(4, c.score);
        panel->setVisible(true);
        EXPECT_EQ(panel->isEnteringName(), c.enters) << c.entries << " entries, score " << c.score;
        panel->setVisible(false);
    }
    // The last full-table case saved its entry in the bottom row.
    store.get()->clearAllScores();
    fillTable(10);
    panel->newHighScore(7, 101);
    type("Zed");
    panel->keyTyped(keyOf(kEnter).get());
    EXPECT_EQ(store.get()->getScore(9), 101);
    EXPECT_STREQ(store.get()->getScoreName(9).c_str(), "Zed");
    EXPECT_EQ(store.get()->getScoreLevel(9), 7);
}

// A name takes the plain letters, digits and a few marks, and the letters of the code page
// the language's texts are drawn in; every character it refuses is said to be refused (the
// game then plays its refusal), other keys are passed over in silence.
TEST_F(HighScoreSpriteTest, NameKeysFollowTheNameRules) {
    constexpr int kWestern = platform::CodePage::kWestern, kCentral = platform::CodePage::kCentral;
    constexpr int kShift = 16, kNotInPage = platform::KeyCode::kNotInPage, kF1 = platform::KeyCode::kF1;
    struct Case {
        int page;
        std::vector<int> keys;
        const char* name;
        int refused;
    } cases[] = {
        {kWestern, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFG", 1},  // the eighth is refused
        {kWestern, {kBackspace, 'x'}, "x", 0},
        {kWestern, {'a', '!', 'b', '*', 0xD7, 0x80, 'c'}, "abc", 4},
        {kWestern, {' ', '-', '.', '_', '9', 'z', 'Q'}, " -._9zQ", 0},
        {kWestern, {'a', 'b', kBackspace, kBackspace, kBackspace, 'c'}, "c", 0},
        {kWestern, {'Z', 'o', 0xE9, ' ', 'N', 'o', 0xEB}, "Zo\xE9 No\xEB", 0},
        {kWestern, {kNotInPage, 'u', 'k', kShift, kF1, 'a'}, "uka", 1},
        {kCentral, {0xA3, 'u', 'k', 'a', 's', 'z', 0xBF}, "\xA3ukasz\xBF", 0},
        {kCentral, {0xAB, 0xB0, 'x'}, "x", 2},  // guillemet and degree sign: not letters
    };
    const int before = platform::CodePage::current();
    int level = 1;
    for (const Case& c : cases) {
        platform::CodePage::set(c.page);
        panel->newHighScore(level, 1000 * level);
        panel->setVisible(true);
        // The field keeps the last name: clear it first.
        for (int i = 0; i < HighScoreSprite::kMaxNameLength; i++) panel->keyTyped(keyOf(kBackspace).get());
        int refused = 0;
        for (int key : c.keys) refused += panel->keyTyped(keyOf(key).get()) ? 0 : 1;
        EXPECT_STREQ(panel->getName().c_str(), c.name);
        EXPECT_EQ(refused, c.refused) << c.name;
        panel->keyTyped(keyOf(kEnter).get());
        EXPECT_FALSE(panel->isEnteringName());
        EXPECT_STREQ(store.get()->getScoreName(0).c_str(), c.name);
        level++;
    }
    platform::CodePage::set(before);
}

TEST_F(HighScoreSpriteTest, AnEntryWithoutANameGetsTheLastNameUsedOrADefault) {
    // Enter at once: no name typed yet in this run.
    panel->newHighScore(2, 500);
    panel->setVisible(true);
    panel->keyTyped(keyOf(kEnter).get());
    EXPECT_EQ(store.get()->getScore(0), 500);
    const std::string firstName = store.get()->getScoreName(0).c_str();
    EXPECT_FALSE(firstName.empty());
    // Keys outside name entry change nothing.
    type("abc");
    EXPECT_EQ(store.get()->getScore(1), -1);

    panel->newHighScore(3, 600);
    type("Al");
    panel->keyTyped(keyOf(kEnter).get());
    // The name erased, then the panel hidden before anything is typed: the last name.
    panel->newHighScore(4, 700);
    type("\b\b");
    panel->setVisible(false);
    EXPECT_STREQ(store.get()->getScoreName(0).c_str(), "Al");
    EXPECT_EQ(store.get()->getScore(0), 700);
    for (int row = 0; row < 3; row++) EXPECT_NE(store.get()->getScoreName(row).length(), 0) << row;
}

TEST_F(HighScoreSpriteTest, TheUnderlineIsAsWideAsTheWidestName) {
    panel->newHighScore(1, 100);
    panel->setVisible(true);
    type("WWWWWWW");
    TextSprite* underline = nullptr;
    TextSprite* name = nullptr;
    for (int i = 0; i < panel->getChildCount(); i++) {
        SpriteBase* child = panel->getChild(i);
        if (!child->instanceOf("TextSprite")) continue;
        auto* text = static_cast<TextSprite*>(child);
        if (text->getText().startsWith("___")) underline = text;
        if (text->getText().equals("WWWWWWW")) name = text;
    }
    ASSERT_NE(underline, nullptr);
    ASSERT_NE(name, nullptr);
    name->setCaretVisible(false);
    EXPECT_GE(underline->getBounds().width, name->getBounds().width);
}

TEST_F(HighScoreSpriteTest, EachEntryIsSavedExactlyOnce) {
    // Hidden during entry: saved with the name so far, once.
    panel->newHighScore(3, 300);
    panel->setVisible(true);
    type("Al");
    panel->setVisible(false);
    panel->setVisible(false);
    panel->setVisible(true);
    panel->setVisible(false);
    EXPECT_STREQ(store.get()->getScoreName(0).c_str(), "Al");
    EXPECT_EQ(store.get()->getScore(1), -1);
    // Enter, then hidden: still once; and the next entry starts with the same name.
    panel->newHighScore(5, 600);
    panel->setVisible(true);
    EXPECT_STREQ(panel->getName().c_str(), "Al");
    type("x");
    panel->keyTyped(keyOf(kEnter).get());
    panel->setVisible(false);
    EXPECT_STREQ(store.get()->getScoreName(0).c_str(), "Alx");
    EXPECT_EQ(store.get()->getScore(0), 600);
    EXPECT_EQ(store.get()->getScore(2), -1);
    // Reread from the store: the saved table survives a restart.
    EXPECT_EQ(store.reopen()->getScore(1), 300);
}

TEST_F(HighScoreSpriteTest, TableShowsTenNamesAndOnlyTheFilledRows) {
    fillTable(3);
    panel->setVisible(true);
    const auto table = columns();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].size(), 10u);
    EXPECT_EQ(std::count(table[0].begin(), table[0].end(), ""), 7);
    EXPECT_EQ(table[0][0], "P2");  // best first
    EXPECT_EQ(table[1], (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(table[2], (std::vector<std::string>{"300", "200", "100"}));
    // The clear button sits at the bottom, centred, and lights up under the pointer.
    EXPECT_EQ(clearButton->getState(), ButtonSprite::kNormal);
    EXPECT_EQ(clearButton->getX(), (400 - 80) / 2);
    EXPECT_EQ(clearButton->getY(), 360 - 10 - 20);
    EXPECT_TRUE(panel->mouseMoved(mouseAt(Event::MOUSE_MOVE, kPanelX + 200, kPanelY + 340).get()));
    EXPECT_EQ(clearButton->getState(), ButtonSprite::kHighlighted);
    EXPECT_FALSE(panel->mouseMoved(mouseAt(Event::MOUSE_MOVE, kPanelX + 5, kPanelY + 5).get()));
    EXPECT_EQ(clearButton->getState(), ButtonSprite::kNormal);
}

TEST_F(HighScoreSpriteTest, OnlyAPressOnTheClearButtonAsksAndOnlyClearTableClears) {
    fillTable(3);
    const int buttonX = kPanelX + 200;
    const int buttonY = kPanelY + 340;
    panel->setVisible(true);
    EXPECT_EQ(panel->mouseClicked(mouseAt(Event::MOUSE_DOWN, buttonX, buttonY).get()), HighScoreSprite::kClear);
    EXPECT_EQ(panel->mouseClicked(mouseAt(Event::MOUSE_DOWN, kPanelX + 5, kPanelY + 5).get()), HighScoreSprite::kMissed)
        << "a click beside the button";
    // Asking clears nothing: the owner clears once the player has said yes.
    EXPECT_EQ(store.get()->getScore(2), 100);
    // During name entry the button is hidden and does nothing.
    panel->newHighScore(1, 50);
    EXPECT_EQ(panel->mouseClicked(mouseAt(Event::MOUSE_DOWN, buttonX, buttonY).get()), HighScoreSprite::kMissed);
    panel->keyTyped(keyOf(kEnter).get());
    EXPECT_EQ(store.get()->getScore(3), 50);

    panel->clearTable();
    EXPECT_EQ(store.get()->getScore(0), -1);
    const auto table = columns();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(std::count(table[0].begin(), table[0].end(), ""), 10);
    EXPECT_TRUE(table[1].empty());
    EXPECT_TRUE(table[2].empty());
}

TEST_F(HighScoreSpriteTest, WorksWithoutAStore) {
    lang::Ref<HighScoreSprite> alone = lang::make<HighScoreSprite>(nullptr, 400, 360, texts.get(), nullptr);
    alone->newHighScore(1, 100);
    alone->setVisible(true);
    EXPECT_TRUE(alone->isEnteringName());
    alone->keyTyped(keyOf(kEnter).get());
    EXPECT_FALSE(alone->isEnteringName());
    // Kept for this run only: headings, ten names, and the level and score of the one entry.
    EXPECT_EQ(alone->getChildCount(), 3 + 10 + 2);
}

}  // namespace
