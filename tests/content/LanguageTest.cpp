// The game started in each of its languages through the environment, as a desktop
// starts it: the title, the three help pages, the options and the high scores are shot
// into <build>/language-screenshots/<language> for people to look at, and checked to
// show that language's pictures (the very pixels the builder drew for it) and its
// texts.

#include "BuiltContent.h"
#include "Shot.h"

#include <map>

namespace {

using namespace content;

struct Language {
    std::string code;                 // the archive's folder
    std::vector<std::string> unset;   // how the player's desktop says it: variables it leaves out
    std::map<std::string, std::string> set;  // and those it gives
};

// Each of the four variables is used by some language, the others unset so that the
// one given decides.
const Language kLanguages[] = {
    {"en", {}, {{"LANGUAGE", "en"}}},
    {"de", {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}, {{"LANG", "de_DE.UTF-8"}}},
    {"fr", {"LANGUAGE"}, {{"LC_ALL", "fr_FR.UTF-8"}}},
    {"es", {"LANGUAGE", "LC_ALL"}, {{"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "C"}}},
    {"it", {}, {{"LANGUAGE", "it_IT:en"}, {"LANG", "C.UTF-8"}}},
    {"nl", {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}, {{"LANG", "nl_NL"}}},
    {"pl", {}, {{"LANGUAGE", "pl_PL.UTF-8"}}},
    {"pt_BR", {}, {{"LANGUAGE", "pt_BR:pt"}}},
    {"ru", {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}, {{"LANG", "ru_RU.UTF-8"}}},
    {"uk", {}, {{"LANGUAGE", "uk_UA:ru"}}},
    {"el", {}, {{"LANGUAGE", "el_GR:el"}}},
    {"tr", {"LANGUAGE"}, {{"LC_ALL", "tr_TR.UTF-8"}}},
    {"cs", {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}, {{"LANG", "cs_CZ.UTF-8"}}},
    {"sv", {}, {{"LANGUAGE", "sv_SE.UTF-8"}}},
    {"hu", {"LANGUAGE", "LC_ALL"}, {{"LC_MESSAGES", "hu_HU.UTF-8"}, {"LANG", "C"}}},
    {"da", {"LANGUAGE"}, {{"LC_ALL", "da_DK.UTF-8"}}},
    {"qps", {}, {{"LANGUAGE", "qps"}}},
};

// Beside the other screenshots, which their own test clears and takes afresh.
const fs::path kShots = kBuildDir / "language-screenshots";

constexpr int kPages = 3;

struct Screens {
    RunResult run;
    std::map<std::string, int> frames;
};

class Languages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!gameBuilt())
            return;
        lists = readBuiltDataFile();
        const PanelPlaces places(lists.params);
        const FreshFolder runs("languages");
        const fs::path folder = runs.path();
        const Dump title = runGame(folder, Script().at(1, "dump").at(2, "quit"), 1).at(1);
        const int helpX = lists.params[places.helpPanelAt], helpY = lists.params[places.helpPanelAt + 1];
        const int helpRows = lists.params[places.helpNextAt - PanelPlaces::kRowsBeforePlace],
                  closeRows = lists.params[places.helpCloseAt - PanelPlaces::kRowsBeforePlace];
        const auto [optionsX, optionsY] = optionsPanelPlace(lists, places);
        // Every screen before the demo would start by itself.
        Script script;
        script.at(1, "shot title.png")
            .at(2, title.clickCentreOf("instructions"))
            .at(4, "shot help-1.png")
            .at(5, clickButton(lists, places.helpNext, helpRows, places.helpNextAt, helpX, helpY))
            .at(7, "shot help-2.png")
            .at(8, clickButton(lists, places.helpNext, helpRows, places.helpNextAt, helpX, helpY))
            .at(10, "shot help-3.png")
            .at(11, clickButton(lists, places.helpClose, closeRows, places.helpCloseAt, helpX, helpY))
            .at(13, title.clickCentreOf("options"))
            .at(15, "shot options.png")
            .at(16, clickButton(lists, places.optionsScores, 2, places.optionsScoresAt, optionsX, optionsY))
            .at(19, "shot scores.png");
        // The clear button, centred at the foot of the table, asks its question in the
        // game's own panel.
        lang::Ref<Image> clear = archivePicture("scores-clear.png");
        const int panelX = lists.params[places.scoresPanelAt], panelY = lists.params[places.scoresPanelAt + 1];
        const int panelW = lists.params[places.scoresSizeAt], panelH = lists.params[places.scoresSizeAt + 1];
        script.at(21, clickAt(panelX + panelW / 2, panelY + panelH - 10 - clear->getHeight() / 4))
            .at(24, "shot confirm.png")
            .at(25, "dump")
            .at(26, "quit");
        for (const Language& language : kLanguages) {
            const fs::path shots = kShots / language.code;
            fs::remove_all(shots);
            fs::create_directories(shots);
            // The script names its shots relative to the game's folder: the language's own.
            support::GameRun game;
            game.workDir = shots;
            game.unset = language.unset;
            game.set = language.set;
            screens[language.code] = runGame(folder, script, 1, game);
        }
        // A game left in a home of its own: every language's title then offers it.
        const FreshFolder keeping("languages-kept");
        runGame(keeping.path(), Script().at(3, title.clickCentreOf("newGame")).at(5, "quit"), 1);
        for (const Language& language : kLanguages) {
            support::GameRun game;
            game.workDir = kShots / language.code;
            game.unset = language.unset;
            game.set = language.set;
            kept[language.code] =
                runGame(keeping.path(), Script().at(1, "shot title-continue.png").at(2, "quit"), 1, game);
        }
    }

    void SetUp() override
    {
        if (!gameBuilt())
            GTEST_SKIP() << "the game and its content are not built";
    }

    static Shot shot(const std::string& language, const std::string& name)
    {
        return Shot(kShots / language / (name + ".png"));
    }

    // The language's own copy of an archive picture, else the English one, read by its
    // entry name (not through the game's choice of language, which is what is tested).
    static lang::Ref<Image> picture(const std::string& language, const std::string& entry)
    {
        if (language != "en") {
            lang::Ref<Image> own = archivePicture("lang/" + language + "/" + entry);
            if (own->isLoaded())
                return own;
        }
        return archivePicture(entry);
    }

    // Pixels of the shot in the rectangle (x, y, w, h) that differ from the picture's
    // pixels at (px, py), skipping the rectangles in `covered` (screen coordinates).
    static int differences(const Shot& s, int x, int y, int w, int h, Image& p, int px, int py,
                           const std::vector<std::array<int, 4>>& covered = {})
    {
        int differ = 0;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) {
                bool skip = false;
                for (const auto& c : covered)
                    skip |= col >= c[0] && col < c[0] + c[2] && row >= c[1] && row < c[1] + c[3];
                if (skip)
                    continue;
                const uint32_t want = p.getPixels()[(py + row - y) * p.getWidth() + px + col - x] | 0xFF000000u;
                differ += s.pixel(row * kWidth + col) != want;
            }
        return differ;
    }

    static DataLists lists;
    static std::map<std::string, RunResult> screens;
    // The title's runs with a game kept.
    static std::map<std::string, RunResult> kept;
};

DataLists Languages::lists;
std::map<std::string, RunResult> Languages::screens;
std::map<std::string, RunResult> Languages::kept;

TEST_F(Languages, EveryRunEndsCleanlyWithEveryScreenShot)
{
    for (const Language& language : kLanguages) {
        const RunResult& run = screens.at(language.code);
        EXPECT_EQ(run.exitCode, 0) << language.code << ": " << run.err;
        EXPECT_EQ(run.err, "") << language.code;
        for (const char* name : {"title", "help-1", "help-2", "help-3", "options", "scores", "confirm"})
            EXPECT_TRUE(shot(language.code, name).ok()) << language.code << " " << name;
    }
}

// The instructions panel shows each page picture whole at its place, under its three
// buttons: the shot is that language's picture to the pixel, and not the English one.
TEST_F(Languages, TheHelpPagesAreTheLanguagesOwnPictures)
{
    const PanelPlaces places(lists.params);
    const int x = lists.params[places.helpPanelAt], y = lists.params[places.helpPanelAt + 1];
    std::vector<std::array<int, 4>> buttons;
    for (int at : {places.helpCloseAt, places.helpNextAt, places.helpNextAt + 7}) {
        lang::Ref<Image> strip = archivePicture(lists.images.at(at == places.helpCloseAt ? places.helpClose
                                                                 : at == places.helpNextAt ? places.helpNext
                                                                                           : places.helpNext + 1));
        const int rows = lists.params[at - PanelPlaces::kRowsBeforePlace];
        buttons.push_back({x + lists.params[at], y + lists.params[at + 1], strip->getWidth(), strip->getHeight() / rows});
    }
    for (const Language& language : kLanguages)
        for (int page = 1; page <= kPages; ++page) {
            SCOPED_TRACE(language.code + " page " + std::to_string(page));
            const std::string entry = "help-page" + std::to_string(page) + ".png";
            lang::Ref<Image> own = picture(language.code, entry), english = archivePicture(entry);
            ASSERT_TRUE(own->isLoaded());
            const Shot s = shot(language.code, "help-" + std::to_string(page));
            ASSERT_TRUE(s.ok());
            const int w = own->getWidth(), h = own->getHeight();
            EXPECT_EQ(differences(s, x, y, w, h, *own, 0, 0, buttons), 0);
            if (language.code != "en") {
                EXPECT_GT(differences(s, x, y, w, h, *english, 0, 0, buttons), w * h / 100);
            }
        }
}

// The options panel's title band and the new-game button of the title screen.
TEST_F(Languages, TheOptionsAndTheButtonsAreTheLanguagesOwnPictures)
{
    const PanelPlaces places(lists.params);
    const auto [optionsX, optionsY] = optionsPanelPlace(lists, places);
    const int closeX = optionsX + lists.params[places.optionsCloseAt];
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.code);
        lang::Ref<Image> options = picture(language.code, "options.png");
        const Shot panel = shot(language.code, "options");
        ASSERT_TRUE(panel.ok() && options->isLoaded());
        // Above the first control, left of the close button.
        EXPECT_EQ(differences(panel, optionsX + 10, optionsY + 10, closeX - optionsX - 20, 46, *options, 10, 10), 0);

        lang::Ref<Image> buttons = picture(language.code, "button-game.png");
        const Shot titleShot = shot(language.code, "title");
        const int bx = lists.params[places.gameButtonsAt], by = lists.params[places.gameButtonsAt + 1];
        // The button's inside, clear of its soft rounded edge over the background.
        EXPECT_EQ(differences(titleShot, bx + 8, by + 8, buttons->getWidth() - 16, buttons->getHeight() / 6 - 16,
                              *buttons, 8, 8),
                  0);
    }
}

// With a game kept, the title's Continue button is the language's own picture, where a
// game has its automatic move.
TEST_F(Languages, TheTitleOffersAKeptGameInTheLanguagesOwnButton)
{
    const int bx = lists.params[PlayLayout::kAutoMoveButton], by = lists.params[PlayLayout::kAutoMoveButton + 1];
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.code);
        EXPECT_TRUE(kept[language.code].exitedWith(0)) << kept[language.code];
        lang::Ref<Image> button = picture(language.code, "button-continue.png");
        const Shot titleShot = shot(language.code, "title-continue");
        ASSERT_TRUE(titleShot.ok() && button->isLoaded());
        // The button's inside, clear of its soft rounded edge over the background.
        EXPECT_EQ(differences(titleShot, bx + 8, by + 8, button->getWidth() - 16, button->getHeight() / 2 - 16,
                              *button, 8, 8),
                  0);
    }
}

// The clear-scores question's answers are the language's pictures, at the places the
// run's dump gives them.
TEST_F(Languages, TheQuestionsAnswersAreTheLanguagesOwnPictures)
{
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.code);
        const RunResult& run = screens.at(language.code);
        const Dump asked = run.at(25);
        ASSERT_FALSE(asked.json.empty()) << run.err;
        const Shot s = shot(language.code, "confirm");
        ASSERT_TRUE(s.ok());
        for (const char* answer : {"yes", "no"}) {
            const Rect at = asked.button(answer);
            lang::Ref<Image> strip = picture(language.code, std::string("confirm-") + answer + ".png");
            ASSERT_TRUE(strip->isLoaded()) << answer;
            EXPECT_EQ(at.width, strip->getWidth()) << answer;
            // No is asked with the focus on it: its highlighted frame, the strip's second.
            const int frameTop = std::string(answer) == "no" ? at.height : 0;
            EXPECT_EQ(differences(s, at.x + 8, at.y + 8, at.width - 16, at.height - 16, *strip, 8, frameTop + 8), 0)
                << answer;
        }
    }
}

// The high-score panel's headings are the game's own texts, from the language's data
// file: two languages show the same heading row exactly when their headings read the
// same, and every translation's differ from English's.
TEST_F(Languages, TheHighScoreHeadingsAreTheLanguagesTexts)
{
    const PanelPlaces places(lists.params);
    const int panelX = lists.params[places.scoresPanelAt], panelY = lists.params[places.scoresPanelAt + 1];
    const int panelW = lists.params[places.scoresSizeAt];
    lang::Ref<Image> logo = archivePicture("scores-logo.png");
    // The headings' line: 40 pixels below the logo, 14 pixels high with the underline.
    const int top = panelY + logo->getHeight() + 40 - 18, height = 24;
    std::map<std::string, std::vector<std::string>> headings;
    std::map<std::string, std::vector<uint32_t>> bands;
    for (const Language& language : kLanguages) {
        DataLists own;
        if (language.code == "en")
            own = lists;
        else {
            lang::StringArray images, sounds, texts;
            lang::IntArray params;
            ResourceLibrary::setDataDirectory(kBuildDir.string());
            DataFile::read(lang::String(kBuildDir.c_str()), lang::String(("+lang/" + language.code + "/datfile").c_str()),
                           images, sounds, params, texts);
            // The arrays hold what the reader made; taking the strings releases them.
            own.images = takeStrings(images);
            own.sounds = takeStrings(sounds);
            own.texts = takeStrings(texts);
        }
        ASSERT_GE(own.texts.size(), 4u) << language.code;
        headings[language.code] = {own.texts[1], own.texts[2], own.texts[3]};
        const Shot s = shot(language.code, "scores");
        ASSERT_TRUE(s.ok()) << language.code;
        for (int row = top; row < top + height; ++row)
            for (int col = panelX; col < panelX + panelW; ++col)
                bands[language.code].push_back(s.pixel(row * kWidth + col));
    }
    for (const Language& a : kLanguages)
        for (const Language& b : kLanguages)
            if (a.code < b.code) {
                EXPECT_EQ(bands[a.code] == bands[b.code], headings[a.code] == headings[b.code])
                    << a.code << " and " << b.code;
            }
    EXPECT_NE(headings["pl"][0], headings["en"][0]);
}

} // namespace
