/*
 * Drives a whole SprongyCanvas without a window, threads or real pictures, and checks the rules of
 * play through its state, its sprites and its dump. A data file is written first, then a canvas
 * reads it and is handed blank pictures of matching count and sizes; its board exists only if the
 * file was accepted. From there a test acts by delivering presses, keys and action messages by
 * hand, and lets time pass by stepping frames one at a time. Sounds are recorded as a list of
 * indices, which tests empty and count. Most tests first step a new game until it waits for a
 * move, since clicks and clocks are judged from that state.
 */
#include "game/SprongyCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/NumberSprite.h"
#include "game/Board.h"
#include "game/GameRules.h"
#include "game/SprongySprite.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "graphics/Point.h"
#include "resources/PlayLayout.h"
#include "runtime/ObjectArray.h"
#include "store/User.h"
#include "window/Event.h"

namespace {

// A cell exists only where column plus half row is even, so each of the 8 columns holds 6 balls in
// its 12 half rows: column 0 at 0, 2, 4 and so on, column 1 at 1, 3, 5. Tests that name cells by
// number, such as (2, 6) or (3, 5), rely on these two sizes.
constexpr int kColumns = 8;
constexpr int kHalfRows = 12;
constexpr int kBoardX = 40;
constexpr int kBoardY = 20;
// Short enough that a test can step a whole level's time through to game over.
constexpr int kTimeLimit = 60;

// Every number the play screen is placed with, each put where the data file keeps it.
std::vector<int> layout(int columns, int kindLimit) {
    using L = PlayLayout;
    // The table grows as entries are put, in whatever order they come, and gaps are filled with 0.
    // Putting two values at entry 10 makes it at least 12 long and fills 10 and 11. The entry
    // number is the closure's own copy, so counting it up does not touch the caller's. A later put
    // on the same entry overwrites the earlier one.
    std::vector<int> p;
    auto put = [&](int entry, std::initializer_list<int> values) {
        if (p.size() < entry + values.size()) p.resize(entry + values.size(), 0);
        for (int v : values) p[static_cast<size_t>(entry++)] = v;
    };
    put(L::kPages, {1});  // first: the entries after it move with it
    put(L::kBallOrigin, {20, 400});
    put(L::kCellHeight, {40});
    put(L::kDisplaysRight, {520});
    put(L::kScoreY, {40});
    put(L::kLevelY, {80});
    put(L::kTimePerLevel, {kTimeLimit});
    put(L::kHalfRows, {kHalfRows});
    put(L::kColumns, {columns});
    put(L::kGameOverBanner, {50, 100});
    put(L::kLevelEndBanner, {50, 150});
    put(L::kFlightLeft, {-40});
    put(L::kFlightRight, {400});
    put(L::kPopupNumber, {300, 200});
    put(L::kBoardPanel, {kBoardX, kBoardY});
    put(L::kBoardPanelSize, {360, 450});
    put(L::kFlightFloor, {440});
    put(L::kKindLimit, {kindLimit});
    put(L::kTimeDisplay, {520, 300});
    put(L::kPopupBubble, {280, 180});
    put(L::kTimeBar, {40, 470});
    put(L::kTimeUpBanner, {100, 200});
    put(L::kAutoMoveButton, {520, 200});
    put(L::kEndGameButton, {250, 300});
    put(L::kNoMoveBanner, {60, 200});
    put(L::kBallsY, {120});
    put(L::kMovesY, {160});
    put(L::kPausePicture, {100, 100});
    put(L::kGameButtons, {520, 400});
    put(L::kOptionsButton, {520, 440});
    put(L::kInstructionsButton, {580, 440});
    put(L::kMenuButton, {460, 440});
    // The entries below have no constant place: they are asked of a PlayLayout made from the table
    // so far, so the page count must already be in it.
    const PlayLayout moving(p);
    put(moving.instructionsPanel(), {100, 50});
    put(moving.menuPicture(), {200, 150});
    put(moving.quitButton(), {250, 200});
    put(moving.returnButton(), {250, 250});
    put(moving.webLinkButton(), {600, 0});
    put(moving.highScoresPanel(), {100, 50});
    put(moving.highScoresSize(), {400, 350});
    // The options panel's entries are offsets from its own start, so they move along with it.
    const int options = moving.optionsPanel();
    put(options + L::kOptionsClose, {10, 10});
    put(options + L::kOptionsScores, {10, 40});
    put(options + L::kOptionsFullScreenMark, {10, 70});
    put(options + L::kOptionsEffectsSlider, {140, 100});
    put(options + L::kOptionsMusicSlider, {140, 130});
    put(options + L::kOptionsVersion, {300, 20});
    return p;
}

// The pictures, as opaque blanks of the sizes the play screen expects, each where the
// data file lists it.
std::vector<PlayLayout::Size> imageSizes() {
    using L = PlayLayout;
    // Only the slots are taken from this layout, not its numbers. The page count is 1 in every
    // data file written here, so the same slots hold for other column counts and kind limits.
    const PlayLayout moving(layout(kColumns, 7));
    const struct {
        int slot;
        PlayLayout::Size size;
    } pictures[] = {
        {L::kCornerImage, {40, 40}},
        {L::kBackgroundImage, {640, 480}},
        {L::kGameOverImage, {100, 40}},
        {L::kLevelEndImage, {100, 40}},
        {L::kPopupBubbleImage, {60, 30}},
        {L::kNoMoveImage, {100, 40}},
        {L::kTimeBarImage, {600, 10}},
        {L::kTimeUpImage, {100, 80}},
        {L::kTimeCapImage, {10, 40}},
        {L::kMarkerImage, {46, 276}},
        {L::kBallsImage, {180, 396}},
        {L::kDigitsImage, {150, 16}},
        {L::kAutoMoveImage, {40, 80}},
        {L::kPopupDigitsImage, {150, 16}},
        {L::kPauseImage, {200, 100}},
        {L::kGameButtonsImage, {80, 240}},
        {L::kOptionsButtonImage, {40, 80}},
        {L::kInstructionsButtonImage, {40, 80}},
        {L::kMenuButtonImage, {40, 80}},
        {moving.pageImage(0), {300, 300}},
        {moving.menuImage(L::kMenuPictureImage), {200, 200}},
        {moving.menuImage(L::kQuitImage), {40, 80}},
        {moving.menuImage(L::kReturnImage), {40, 80}},
        {moving.menuImage(L::kEndGameImage), {40, 80}},
        {moving.menuImage(L::kWebLinkImage), {40, 80}},
        {moving.menuImage(L::kScoresLogoImage), {100, 40}},
        {moving.menuImage(L::kClearScoresImage), {40, 80}},
        {moving.optionsImage(L::kOptionsPictureImage), {400, 300}},
        {moving.optionsImage(L::kOptionsCloseImage), {40, 80}},
        {moving.optionsImage(L::kOptionsScoresImage), {40, 80}},
        {moving.optionsImage(L::kOptionsMarkImage), {20, 20}},
        {moving.optionsImage(L::kOptionsKnobImage), {10, 20}},
    };
    // The slot one past the last options picture serves as the length of the whole list. Slots not
    // named above keep a default Size, so the list stays complete in length; every slot named
    // above must lie below that length.
    std::vector<PlayLayout::Size> sizes(static_cast<size_t>(moving.optionsImage(L::kOptionsImages)));
    for (const auto& picture : pictures) sizes[static_cast<size_t>(picture.slot)] = picture.size;
    return sizes;
}

// Writes a data file for one pair of sizes and returns its directory, not the file's path, because
// the canvas is given a directory. Each pair has a directory of its own, for instance data-8-7, so
// a test with odd settings does not disturb the file the others read.
std::string writeDataFile(int columns, int kindLimit) {
    auto dir = std::filesystem::path(SPRONGLE_BUILD_DIR) / "tests" / "game" /
               ("data-" + std::to_string(columns) + "-" + std::to_string(kindLimit));
    std::filesystem::create_directories(dir);
    // Tests run side by side, each writing this same file while others read it: the
    // file is written under a name of its own and then put in place whole.
    const auto part = dir / ("sprongy.dat." + std::to_string(getpid()));
    std::ofstream out(part);
    // The picture count written here and the row of pictures that loadCanvas hands over both come
    // from imageSizes, so they agree.
    const size_t images = imageSizes().size();
    out << images << "\n";
    for (size_t i = 0; i < images; ++i) out << "\"image" << i << "\"\n";
    out << PlayLayout::kSoundsNeeded << "\n";
    for (int i = 0; i < PlayLayout::kSoundsNeeded; ++i) out << "\"sound" << i << "\"\n";
    // After pictures and sounds come the layout numbers and then the texts, each group led by its
    // count. The order is part of the format.
    std::vector<int> p = layout(columns, kindLimit);
    out << p.size() << "\n";
    for (int v : p) out << v << "\n";
    out << "5\n\"Name\" \"Level\" \"Score\" \"Well done\" \"Your name\"\n";
    // Closed before the rename: text still in the stream's buffer would otherwise be missing from
    // the file when a neighbouring test opens it.
    out.close();
    // Both names lie in the same directory, so the rename replaces an older file in one step and a
    // reader gets either the old file or the new one, never half of one.
    std::filesystem::rename(part, dir / "sprongy.dat");
    return dir.string();
}

// A canvas under the test's control: input arrives by direct calls, frames pass when a test steps
// them, and inner parts such as the play state, the input queue and the focus are within reach.
class TestCanvas : public SprongyCanvas {
public:
    explicit TestCanvas(int seed) : SprongyCanvas(seed) {}

    // Indices in the order they were played. Tests clear the list to count from a known moment.
    // Looped and stopped sounds are left out, so they cannot upset an exact comparison.
    std::vector<int> sounds;
    void playSound(int index) override { sounds.push_back(index); }
    void loopSound(int) override {}
    void stopSound(int) override {}

    // Runs the event through the canvas's own handler at once, on the test's thread, so its effect
    // can be checked on the next line. The current event is set only for the length of that call.
    void deliver(int id, int x, int y) {
        auto e = lang::make<Event>(this, id, nullptr);
        e->x = x;
        e->y = y;
        currentEvent = e;
        handleEvent();
        currentEvent = nullptr;
    }
    void pressAt(int x, int y) { deliver(Event::MOUSE_DOWN, x, y); }
    void releaseAt(int x, int y) { deliver(Event::MOUSE_UP, x, y); }
    Point centre(int c, int h) {
        Point p;
        // The function returns a value, so it cannot use a fatal assertion. Asking for a cell that
        // does not exist marks the test as failed but goes on with the point as it was made.
        EXPECT_TRUE(cellCenter(c, h, p));
        return p;
    }
    // Leaves the mouse button down, for tests that release it somewhere else; clickCell does both
    // halves.
    void pressCell(int c, int h) {
        Point p = centre(c, h);
        pressAt(p.x, p.y);
    }
    void clickCell(int c, int h) {
        Point p = centre(c, h);
        pressAt(p.x, p.y);
        releaseAt(p.x, p.y);
    }
    // Delivers a named message such as STARTDEMO or AUTOMOVE directly, without waiting for the
    // frame step to post it.
    void action(const char* text) {
        auto e = lang::make<Event>(this, Event::ACTION_EVENT, lang::make<lang::String>(text).get());
        currentEvent = e;
        handleEvent();
        currentEvent = nullptr;
    }
    // One update of the sprites is one frame, the unit in which the limits in these tests are
    // counted.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) updateSprites();
    }
    // Steps until the condition holds; false when it did not within the limit.
    bool stepUntil(const std::function<bool()>& done, int limit = 2000) {
        // The condition is tested before each step and once more after the last. One that already
        // holds costs no frame, and a limit of 20 allows 20 steps and 21 looks.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            updateSprites();
        }
        return done();
    }
    // The cast is not checked: the slot must be one that holds a button.
    ButtonSprite* button(int slot) { return static_cast<ButtonSprite*>(getSprite(slot)); }
    // The board's balls that are flying off.
    int ballsInFlight() {
        // Slot 2 is the board's panel, with the balls among its children. A ball counts as flying
        // off when it has a horizontal velocity. The class is tested first, so a child of another
        // kind is passed over before the cast.
        auto* panel = static_cast<FancyContainer*>(getSprite(2));
        int flying = 0;
        for (int i = 0; i < panel->getChildCount(); ++i) {
            SpriteBase* child = panel->getChild(i);
            if (child->instanceOf("SprongySprite") && static_cast<SprongySprite*>(child)->getVelocityX() != 0)
                ++flying;
        }
        return flying;
    }

    // Keys are taken only once the canvas runs; its threads are not needed here.
    void markStarted() { started = true; }
    // The result tells whether the canvas took the key; false leaves it to whoever holds the
    // canvas.
    bool key(int k) { return keyDown(nullptr, k); }
    // Hands the clicks that keys queued to the game, as the input thread would.
    void deliverQueued() {
        // The size is read anew each round, so events queued while one is being handled are
        // delivered as well.
        while (inputQueue.size() > 0) {
            // Takes a reference of its own before the queue lets go of the event, which must stay
            // alive through handleEvent.
            lang::Ref<Event> e(static_cast<Event*>(inputQueue.elementAt(0)));
            inputQueue.removeElementAt(0);
            currentEvent = e;
            handleEvent();
            currentEvent = nullptr;
        }
    }

    // Lines fly out on the board as it stands, as if a move had just been made; with the
    // level's target met when `targetMet`.
    void cascadeFromHere(bool targetMet, bool fallFirst = false) {
        // Only sets the play state up; nothing on the board changes until the next step, so
        // callers step once before they look. The flag for balls having moved is true for the test
        // that empties a cell by hand and wants a fall, and false for those that start from a full
        // board.
        PlayState& play = flow.state();
        if (targetMet) play.takeFromBallsToClear(play.ballsToClear());
        play.setMoved(fallFirst);
        play.beginCascade();
    }
    std::string dump() {
        std::string json;
        appendDumpFields(json);
        return json;
    }

    using SprongyCanvas::input;
};

// A canvas that has read a data file and been handed blank pictures and no sounds.
lang::Ref<TestCanvas> loadCanvas(User* store, int columns = kColumns, int kindLimit = 7) {
    // The seed is the same for every canvas, so two canvases set up alike can be compared with
    // each other.
    auto canvas = lang::make<TestCanvas>(1234);
    canvas->setSize(640, 480);
    canvas->init(writeDataFile(columns, kindLimit).c_str(), store, "", -1);
    // A refused layout leaves no board. The canvas is returned without its pictures, and the
    // caller has to check getBoard before it plays.
    if (!canvas->getBoard()) return canvas;
    // The row holds no references: the pictures are kept here until the sprites take them.
    std::vector<lang::Ref<Image>> pictures;
    const std::vector<PlayLayout::Size> sizes = imageSizes();
    // As long as the picture list in the data file, with each picture at the slot the layout gives
    // it.
    auto images = lang::make<ImageArray>(static_cast<int>(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        pictures.push_back(lang::make<Image>(sizes[i].width, sizes[i].height, true));
        std::fill_n(pictures.back()->getPixels(), sizes[i].width * sizes[i].height, 0xFF808080u);
        images->set(static_cast<int>(i), pictures.back().get());
    }
    auto clips = lang::make<lang::ObjectArray>(PlayLayout::kSoundsNeeded);
    canvas->resourcesLoaded(images.get(), clips.get());
    return canvas;
}

// Gives each test a canvas of its own, loaded and on the title, with an empty store, so no score,
// selection or sound passes from one test to another.
class Play : public ::testing::Test {
protected:
    void SetUp() override {
        store = lang::make<User>();
        canvas = loadCanvas(store.get());
        // A fatal failure here keeps the test's body from running, which matters because board()
        // follows the pointer without a look.
        ASSERT_NE(canvas->getBoard(), nullptr);
    }

    // Brings a player's game to the point where it accepts a move. The sounds of the start are
    // dropped, so later counts begin at zero. The assertion leaves only this helper, not the
    // calling test, though it does mark that test as failed.
    void startSettledGame() {
        canvas->startGame(false);
        ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kWaiting; }));
        canvas->sounds.clear();
    }

    Board& board() { return *canvas->getBoard(); }

    // A swap of two different balls that makes no line.
    bool findSwapWithoutLine(int& ca, int& ha, int& cb, int& hb) {
        // Searches from the bottom up and tries only the ball directly above in the same column,
        // which is two half rows away. Stones and pairs of equal balls are skipped, as swapping
        // equals would change nothing. The results are set only when it returns true.
        for (int h = 0; h < kHalfRows; ++h) {
            for (int c = 0; c < kColumns; ++c) {
                if (!board().exists(c, h) || board().cell(c, h) == Board::kStone) continue;
                int nc = c, nh = h + 2;
                if (!board().exists(nc, nh) || board().cell(nc, nh) == Board::kStone ||
                    board().cell(nc, nh) == board().cell(c, h))
                    continue;
                // The swap is tried on a copy, so the board in play keeps its balls and gets no
                // marks from the line search.
                Board trial = board();
                int v = trial.cell(c, h);
                trial.setCell(c, h, trial.cell(nc, nh));
                trial.setCell(nc, nh, v);
                if (trial.detectLines(kHalfRows - 1, [](int, int) { return false; }) == 0) {
                    ca = c, ha = h, cb = nc, hb = nh;
                    return true;
                }
            }
        }
        return false;
    }

    // A board with no line and no move: neighbours in every direction differ, and the
    // only equal balls two apart lie along a rising-right line.
    void makeDeadBoard() {
        // Kinds run from 1 to 6. Going one cell straight up adds 2 to the sum, up and right adds
        // 3, down and right adds 1, so no neighbour is equal. For instance (2, 6) holds 5, while
        // (2, 8) holds 1, (3, 7) holds 2 and (3, 5) holds 6. Two cells up and right adds 6, which
        // is why (4, 8) holds 5 again.
        for (int c = 0; c < kColumns; ++c)
            for (int h = 0; h < kHalfRows; ++h)
                if (board().exists(c, h)) board().setCell(c, h, 1 + (2 * c + h) % 6);
    }

    // Counts from the last time the list was cleared, not from the start of the test.
    int count(int sound) { return static_cast<int>(std::count(canvas->sounds.begin(), canvas->sounds.end(), sound)); }

    // Declared before the canvas and so destroyed after it: the canvas was given a plain pointer
    // to this store.
    lang::Ref<User> store;
    lang::Ref<TestCanvas> canvas;
};

}  // namespace

TEST_F(Play, LoadingShowsTheTitleAndTheFirstDemoIsDue100FramesLater) {
    EXPECT_EQ(canvas->getState(), SprongyCanvas::kTitle);
    // On the title the new-game button (slot 28) can be pressed and the pause button (slot 29)
    // cannot, and the board's panel is hidden.
    EXPECT_EQ(canvas->button(28)->getState(), ButtonSprite::kNormal);
    EXPECT_EQ(canvas->button(29)->getState(), ButtonSprite::kDisabled);
    EXPECT_FALSE(canvas->getSprite(2)->isVisible());
    // the demo message is posted by the frame step; here it is delivered by hand
    canvas->action("AUTOMOVE");
    EXPECT_EQ(canvas->getState(), SprongyCanvas::kTitle);
    canvas->action("STARTDEMO");
    EXPECT_EQ(canvas->getState(), SprongyCanvas::kDemoWait);
    EXPECT_TRUE(canvas->isDemo());
    // A demo has a target of its own, far above what its moves clear here, so later tests can tell
    // progress by the number falling below 5000.
    EXPECT_EQ(canvas->getBallsToClear(), 5000);
    // a second start while a game runs is ignored
    canvas->action("STARTDEMO");
    EXPECT_EQ(canvas->getState(), SprongyCanvas::kDemoWait);
}

TEST_F(Play, AFreshBoardHasNoLineAndAMove) {
    // Several starts on one canvas, as each draws a new board and a single good one would prove
    // little.
    for (int game = 0; game < 5; ++game) {
        canvas->startGame(false);
        EXPECT_EQ(board().detectLines(kHalfRows - 1, [](int, int) { return false; }), 0);
        // The line search may leave marks on the board it looks at; they are wiped before the
        // moves are counted.
        board().clearMarks();
        lang::Random random;
        EXPECT_GT(board().countMoves(random), 0);
        for (int c = 0; c < kColumns; ++c)
            for (int h = 0; h < kHalfRows; ++h)
                if (board().exists(c, h)) {
                    EXPECT_GT(board().cell(c, h), 0) << c << "," << h;
                }
    }
}

TEST_F(Play, AMoveWithoutALineSwapsBackAndCostsNoTime) {
    startSettledGame();
    int ca, ha, cb, hb;
    ASSERT_TRUE(findSwapWithoutLine(ca, ha, cb, hb));
    int before = board().cell(ca, ha);
    int timeBefore = canvas->play().timeLeft();
    // The first click selects the ball and the second, on its neighbour, asks for the swap.
    canvas->clickCell(ca, ha);
    canvas->clickCell(cb, hb);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kSwapping);
    // The balls change cells as soon as the swap begins, while the pictures are still moving. The
    // swap back has to undo this, which the check after the second wait confirms.
    EXPECT_EQ(board().cell(cb, hb), before);
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kSwappingBack; }));
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kWaiting; }));
    EXPECT_EQ(board().cell(ca, ha), before);
    EXPECT_EQ(canvas->play().timeLeft(), timeBefore);
    EXPECT_EQ(canvas->getScore(), 0);
}

TEST_F(Play, AMoveWithALineScoresAndCountsItsBalls) {
    startSettledGame();
    // The board's own hint is a move that makes a line, so no search is needed. It is copied
    // before the clicks, since the move changes the board.
    int hc1 = board().hintC1(), hh1 = board().hintH1(), hc2 = board().hintC2(), hh2 = board().hintH2();
    canvas->clickCell(hc1, hh1);
    canvas->clickCell(hc2, hh2);
    ASSERT_EQ(canvas->play().state(), SprongyCanvas::kSwapping);
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kCascading; }));
    // The balls removed are worked out from the target: what level 1 asks for less what is still
    // to clear. A line has at least three.
    int removed = GameRules::ballsToClear(1, false, false) - canvas->play().ballsToClear();
    EXPECT_GE(removed, 3);
    // the line's own points, before any cascade
    EXPECT_EQ(canvas->play().score(), GameRules::linePoints(removed, 1, 1, false));
    EXPECT_EQ(count(PlayLayout::kLinesSound), 1);
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kWaiting; }));
    // No exact value here: balls that fall in afterwards may make further lines and add points.
    EXPECT_GE(canvas->play().score(), GameRules::linePoints(removed, 1, 1, false));
    // the shown score catches up
    canvas->step(40);
    // The number on the screen runs behind the real score, so it is compared only after some
    // frames without a move.
    EXPECT_EQ(static_cast<NumberSprite*>(canvas->getSprite(6))->getValue(), canvas->play().score());
}

TEST_F(Play, SelectionRules) {
    startSettledGame();
    int ca, ha, cb, hb;
    ASSERT_TRUE(findSwapWithoutLine(ca, ha, cb, hb));
    // pressing a ball and releasing off the board keeps it selected and refuses
    canvas->pressCell(ca, ha);
    canvas->releaseAt(5, 5);
    EXPECT_EQ(canvas->sounds, (std::vector<int>{PlayLayout::kSelectSound, PlayLayout::kRefusedSound}));
    // a ball that is not a neighbour drops the selection and is not selected itself
    int far = (ca + 4) % kColumns;
    // Moving four columns round a board of eight keeps the column odd or even, so the half row
    // stays valid as it is: from (1, 3) the click goes to (5, 3). The other branches pick the next
    // half row if the sum came out odd.
    int farH = (far + ha) % 2 == 0 ? ha : ha + 1 < kHalfRows ? ha + 1 : ha - 1;
    canvas->clickCell(far, farH);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);
    std::string dump;
    canvas->appendDumpFields(dump);
    EXPECT_NE(dump.find("\"selected\":null"), std::string::npos) << dump;
    // a stone always refuses
    board().setCell(ca, ha, Board::kStone);
    canvas->sounds.clear();
    canvas->clickCell(ca, ha);
    EXPECT_EQ(canvas->sounds, (std::vector<int>{PlayLayout::kRefusedSound}));
}

// What the player does with a ball in hand, and whether the ring stays on it.
TEST_F(Play, TheRingGoesWithTheSelectionWhateverEndsIt) {
    // Positions in the canvas's list of sprites. They must follow the order in which the canvas
    // adds them.
    constexpr int kAutoMoveSlot = 26;
    constexpr int kPauseSlot = 29;
    constexpr int kMenuSlot = 33;
    constexpr int kInstructionsSlot = 31;
    // A press a little inside the top left corner is enough, without a release: these buttons act
    // when the mouse goes down.
    auto pressButton = [&](int slot) {
        ButtonSprite* b = canvas->button(slot);
        canvas->pressAt(b->getX() + 5, b->getY() + 5);
    };
    struct Case {
        const char* what;
        std::function<void(int c, int h)> act;
        bool stays;
    };
    const Case cases[] = {
        {"a click on a neighbour swaps", [&](int c, int h) { canvas->clickCell(c, h + 2); }, false},
        {"a second click on it", [&](int c, int h) { canvas->clickCell(c, h); }, false},
        {"a click on a ball far off", [&](int c, int h) { canvas->clickCell((c + 4) % kColumns, h); }, false},
        {"a click off the board", [&](int, int) { canvas->pressAt(5, 5); }, true},
        {"the automatic move", [&](int, int) { pressButton(kAutoMoveSlot); }, false},
        {"a pause", [&](int, int) { pressButton(kPauseSlot); }, false},
        {"the menu", [&](int, int) { pressButton(kMenuSlot); }, false},
        {"the help", [&](int, int) { pressButton(kInstructionsSlot); }, false},
        {"a new game", [&](int, int) { canvas->startGame(false); }, false},
    };
    for (const Case& tc : cases) {
        // Every case plays a new game, ended again at the bottom of the loop, so the selection
        // under test is the only one.
        startSettledGame();
        // An inner cell, so the clicks in the table land on cells that exist: the neighbour (2, 8)
        // and the far ball (6, 6).
        const int c = 2, h = 6;
        canvas->clickCell(c, h);
        ASSERT_NE(canvas->dump().find("\"selectionShown\":[2,6]"), std::string::npos) << tc.what;
        tc.act(c, h);
        const std::string dump = canvas->dump();
        const std::string expected = tc.stays ? "[2,6]" : "null";
        // The play state and the drawn ring are checked apart, because either could be dropped
        // without the other.
        EXPECT_NE(dump.find("\"selected\":" + expected), std::string::npos) << tc.what << dump;
        EXPECT_NE(dump.find("\"selectionShown\":" + expected), std::string::npos) << tc.what << dump;
        canvas->endGame(false);
    }
}

// A ball selected while the board is busy can fall away or fly out from under its ring.
TEST_F(Play, ASelectedBallThatLeavesItsCellTakesTheRingWithIt) {
    struct Case {
        const char* what;
        int gapC, gapH;  // the cell that empties
        bool stays;
    };
    // Balls fall on the slant: (3, 5) takes its ball from (2, 6).
    const Case cases[] = {
        {"the cell it falls into empties", 3, 5, false},
        {"a cell above it empties", 2, 8, true},
    };
    for (const Case& tc : cases) {
        startSettledGame();
        const int c = 2, h = 6;
        canvas->clickCell(c, h);
        ASSERT_NE(canvas->dump().find("\"selectionShown\":[2,6]"), std::string::npos) << tc.what;
        // The gap is made by hand and the cascade is told that balls have moved, so the first step
        // lets them fall. With (3, 5) empty the selected ball leaves (2, 6) and the selection
        // goes; with (2, 8) empty only balls above it move and the selection stays.
        board().setCell(tc.gapC, tc.gapH, Board::kEmpty);
        canvas->cascadeFromHere(false, true);
        canvas->step();
        const std::string dump = canvas->dump();
        const std::string expected = tc.stays ? "[2,6]" : "null";
        EXPECT_NE(dump.find("\"selected\":" + expected), std::string::npos) << tc.what << dump;
        EXPECT_NE(dump.find("\"selectionShown\":" + expected), std::string::npos) << tc.what << dump;
        canvas->endGame(false);
    }
}

TEST_F(Play, WarningsSoundOnScheduleAndTimeRunsOutToGameOver) {
    startSettledGame();
    std::vector<int> warnedAt;
    // The player does nothing, so the waiting state lasts until the time is up.
    while (canvas->play().state() == SprongyCanvas::kWaiting) {
        // Only sounds added by this step are looked at, so each warning is noted once, with the
        // time left at that moment.
        size_t heard = canvas->sounds.size();
        canvas->step();
        for (size_t i = heard; i < canvas->sounds.size(); ++i)
            if (canvas->sounds[i] == PlayLayout::kWarningSound) warnedAt.push_back(canvas->play().timeLeft());
    }
    std::vector<int> expected;
    // Built from the highest time down, as the clock runs, so order and number must match: a
    // warning missing, late or sounded twice makes the lists differ.
    for (int t = kTimeLimit - 1; t >= 1; --t)
        if (GameRules::warns(t)) expected.push_back(t);
    EXPECT_EQ(warnedAt, expected);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kGameOver);
    EXPECT_EQ(count(PlayLayout::kTimeUpSound), 1);
    // Running out of time throws the balls off the board before the game returns to the title.
    EXPECT_GT(canvas->ballsInFlight(), 0);
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kTitle; }, 200));
    EXPECT_EQ(count(PlayLayout::kGameOverSound), 1);
    // the result goes to the high-score panel
    EXPECT_TRUE(canvas->getSprite(37)->isVisible());
}

TEST_F(Play, ADeadBoardIsClearedOfItsStonesFirstAndScoresNothing) {
    struct Case {
        const char* what;
        bool withStone;
        // With stones, just the two placed below fly out. Without any, it is the bottom half row,
        // which has cells only in columns 0, 2, 4 and 6, hence half the columns.
        int launched;
    };
    const Case cases[] = {
        {"stones fly out", true, 2},
        {"without stones the bottom row flies out", false, kColumns / 2},
    };
    for (const Case& tc : cases) {
        startSettledGame();
        makeDeadBoard();
        if (tc.withStone) {
            // Both cells exist, as 3 + 5 and 4 + 8 are even; they replace balls of the dead board.
            board().setCell(3, 5, Board::kStone);
            board().setCell(4, 8, Board::kStone);
        }
        // even with the level's target reached, a dead board is cleared first
        canvas->cascadeFromHere(true);
        // One step is enough to find the board dead and launch the balls. It makes the sound of a
        // line, but gives no points and leaves the target where it was.
        canvas->step();
        EXPECT_EQ(canvas->play().state(), SprongyCanvas::kCascading) << tc.what;
        EXPECT_EQ(canvas->play().score(), 0) << tc.what;
        EXPECT_EQ(canvas->play().ballsToClear(), 0) << tc.what;
        EXPECT_EQ(count(PlayLayout::kLinesSound), 1) << tc.what;
        EXPECT_EQ(canvas->ballsInFlight(), tc.launched) << tc.what;
        // beside "no moves left" the side panel counts none
        EXPECT_NE(canvas->dump().find("\"moves\":\"0\""), std::string::npos) << tc.what;
        EXPECT_EQ(count(PlayLayout::kCascadeSound), 0) << tc.what;
        if (tc.withStone) {
            // filled from above, and the refill makes no stones while the board is cleared
            EXPECT_NE(board().cell(3, 5), Board::kStone);
            EXPECT_NE(board().cell(4, 8), Board::kStone);
        }
        // The clearing goes on until the board has settled with a move on it; only then does the
        // target, met all along, end the level.
        ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() != SprongyCanvas::kCascading; })) << tc.what;
        EXPECT_EQ(canvas->play().state(), SprongyCanvas::kLevelEnd) << tc.what;
        canvas->endGame(false);
    }
}

TEST_F(Play, TheLevelEndsOnlyOnASettledBoardWithAMove) {
    startSettledGame();
    canvas->cascadeFromHere(true);
    // a ball still on its way holds the level open
    auto* ball = static_cast<SprongySprite*>(static_cast<FancyContainer*>(canvas->getSprite(2))->getChild(0));
    // Sends one ball 30 pixels aside over a few frames. The lines and moves on the board are
    // unaffected, so the moving picture alone is what delays the end of the level.
    ball->moveTo(ball->getX() + 30, ball->getY(), 5);
    canvas->step();
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kCascading);
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() != SprongyCanvas::kCascading; }, 20));
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kLevelEnd);
    // Read when the level has ended but before the bonus is paid, so the difference at the next
    // wait is the bonus alone.
    int scoreBefore = canvas->play().score();
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kWaiting; }, 500));
    EXPECT_EQ(canvas->play().score() - scoreBefore, GameRules::levelBonus(1));
    EXPECT_EQ(canvas->getLevel(), 2);
    EXPECT_EQ(canvas->play().ballsToClear(), GameRules::ballsToClear(2, false, false));
    // The next level starts with the full time, whatever was left of the last one.
    EXPECT_EQ(canvas->play().timeLeft(), kTimeLimit);
    EXPECT_EQ(count(PlayLayout::kLevelBonusSound), 1);
}

TEST_F(Play, AutoMoveWorksOncePerLevelWhileWaiting) {
    startSettledGame();
    ButtonSprite* autoMove = canvas->button(26);
    ASSERT_EQ(autoMove->getState(), ButtonSprite::kNormal);
    canvas->pressAt(autoMove->getX() + 5, autoMove->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kSwapping);
    // Used up by the press itself, not when the move is finished. The second press below comes
    // while the game waits again in the same level, and must change nothing.
    EXPECT_EQ(autoMove->getState(), ButtonSprite::kDisabled);
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kWaiting; }));
    EXPECT_GT(canvas->play().score(), 0);
    canvas->pressAt(autoMove->getX() + 5, autoMove->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);
}

TEST_F(Play, PauseMenuAndReturn) {
    startSettledGame();
    // Slot 29 pauses and slot 30 resumes. While paused the board is hidden, so it cannot be
    // studied with the clock stopped.
    ButtonSprite* pauseButton = canvas->button(29);
    canvas->pressAt(pauseButton->getX() + 5, pauseButton->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kPaused);
    EXPECT_FALSE(canvas->getSprite(2)->isVisible());
    int time = canvas->play().timeLeft();
    canvas->step(100);
    EXPECT_EQ(canvas->play().timeLeft(), time);
    ButtonSprite* resume = canvas->button(30);
    canvas->pressAt(resume->getX() + 5, resume->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);
    EXPECT_TRUE(canvas->getSprite(2)->isVisible());

    // the menu pauses a running game and "return" resumes it
    ButtonSprite* menu = canvas->button(33);
    canvas->pressAt(menu->getX() + 5, menu->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kMenu);
    // Slots 42 and 43 are the menu's return and end-game buttons. Ending is offered here because a
    // player's game lies under the menu.
    EXPECT_EQ(canvas->button(43)->getState(), ButtonSprite::kNormal);
    ButtonSprite* back = canvas->button(42);
    canvas->pressAt(back->getX() + 5, back->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);

    // opened from the paused screen it returns to the paused screen
    canvas->pressAt(pauseButton->getX() + 5, pauseButton->getY() + 5);
    canvas->pressAt(menu->getX() + 5, menu->getY() + 5);
    // The menu has to remember which state it was opened from: return leads to the waiting game in
    // one case and to the pause in the other.
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kMenu);
    canvas->pressAt(back->getX() + 5, back->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kPaused);

    // the end-game button ends the game and shows the scores
    canvas->pressAt(menu->getX() + 5, menu->getY() + 5);
    ButtonSprite* endGame = canvas->button(43);
    canvas->pressAt(endGame->getX() + 5, endGame->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kTitle);
    EXPECT_TRUE(canvas->getSprite(37)->isVisible());
}

TEST_F(Play, APressOnTheBoardEndsTheDemoWhichOtherwisePlaysItsHint) {
    canvas->startGame(true);
    ASSERT_EQ(canvas->play().state(), SprongyCanvas::kDemoWait);
    int hc1 = board().hintC1(), hh1 = board().hintH1();
    // The click lands on the very ball of the hint, so a press that also selected would show up in
    // the dump.
    canvas->clickCell(hc1, hh1);
    std::string dump;
    canvas->appendDumpFields(dump);
    EXPECT_NE(dump.find("\"selected\":null"), std::string::npos);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting) << "the press starts a game, selecting nothing";
    EXPECT_FALSE(canvas->play().demo());
    canvas->endGame(false);

    canvas->startGame(true);
    // Long enough for the demo to leave its opening wait, during which the hint is shown, and be
    // ready for its move.
    canvas->step(30);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);
    canvas->action("AUTOMOVE");
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kSwapping);
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kDemoWait; }));
    // A demo's lines bring its target down but earn no points and make no sound. The list of
    // sounds was not cleared before this check, so it covers the test from its start.
    EXPECT_EQ(canvas->play().score(), 0);
    EXPECT_LT(canvas->play().ballsToClear(), 5000);
    EXPECT_TRUE(canvas->sounds.empty());
    // the menu freezes a demo, and "return" brings it back as it was
    ButtonSprite* menu = canvas->button(33);
    canvas->pressAt(menu->getX() + 5, menu->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kMenu);
    // A demo is not a game the player can end from the menu, so the button is disabled.
    EXPECT_EQ(canvas->button(43)->getState(), ButtonSprite::kDisabled);
    // Twice the frames that took the demo out of its wait above, so a demo still running behind
    // the menu would have moved on.
    canvas->step(60);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kMenu);
    ButtonSprite* back = canvas->button(42);
    canvas->pressAt(back->getX() + 5, back->getY() + 5);
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kDemoWait);
    // the new-game button takes over from a demo at once
    ButtonSprite* newGame = canvas->button(28);
    canvas->pressAt(newGame->getX() + 5, newGame->getY() + 5);
    EXPECT_FALSE(canvas->isDemo());
    // The player's game is ready at once, without the steps a settled start allows for.
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);
}

TEST_F(Play, DumpNamesEveryField) {
    canvas->startGame(false);
    std::string dump;
    canvas->appendDumpFields(dump);
    for (const char* name : {"state", "score", "shown", "level", "timeLeft", "ballsToClear", "chain", "moveCount",
                             "hint", "demo", "easy", "selected", "columns", "halfRows", "cells", "buttons",
                             "newGame", "pause", "resume", "autoMove", "instructions", "options", "menu", "webLink"})
        EXPECT_NE(dump.find(std::string("\"") + name + "\":"), std::string::npos) << name;
    // The two searches find the same place only if the first "columns" is followed by 8. The loop
    // above has shown that the name is there, so they cannot agree by both finding nothing.
    EXPECT_EQ(dump.find("\"columns\":8"), dump.find("\"columns\":"));
    // odd positions of a column hold no cell
    EXPECT_NE(dump.find("\"cells\":[[" + std::to_string(board().cell(0, 0)) + ",null,"), std::string::npos);
}

// Stands outside the Play fixture, whose set-up demands a board and would fail on the first
// layout.
TEST(PlaySetUp, BoardsThatCannotBePlayedAreRefusedClearly) {
    auto store = lang::make<User>();
    // an odd column count would make balls fall from outside the grid
    EXPECT_EQ(loadCanvas(store.get(), 7)->getBoard(), nullptr);
    // a single kind can never fill a board without lines: the game gives up and stays
    // on the title screen instead of drawing for ever
    auto canvas = loadCanvas(store.get(), kColumns, 2);
    ASSERT_NE(canvas->getBoard(), nullptr);
    canvas->startGame(false);
    EXPECT_EQ(canvas->getState(), SprongyCanvas::kTitle);
    // Stepping on shows that the refused start left nothing half begun that would take the canvas
    // off the title later.
    canvas->step(10);
    EXPECT_EQ(canvas->getState(), SprongyCanvas::kTitle);
}

TEST_F(Play, KeysPauseResumeAndSwitchTheSound) {
    EXPECT_FALSE(canvas->key('p'));  // not started yet
    canvas->markStarted();
    startSettledGame();
    // Letters count in both cases. In a pause, keys other than Escape resume the game, not just P.
    EXPECT_TRUE(canvas->key('P'));
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kPaused);
    EXPECT_FALSE(canvas->key(27));  // Escape is left to the frame
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kPaused);
    EXPECT_TRUE(canvas->key('x'));
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);
    EXPECT_TRUE(canvas->key('s'));
    EXPECT_FALSE(canvas->isSoundEnabled());
    EXPECT_TRUE(canvas->key('S'));
    EXPECT_TRUE(canvas->isSoundEnabled());
    // A letter with no meaning in a running game is reported as not taken and changes nothing.
    EXPECT_FALSE(canvas->key('q'));

    // in a demo 'P', as any key, starts a game, also in the middle of a move; Escape
    // ends the demo and is left to the frame
    canvas->endGame(false);
    canvas->startGame(true);
    canvas->action("AUTOMOVE");
    // Catches the demo with its lines flying out, the moment at which a takeover has the most to
    // clean up.
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->play().state() == SprongyCanvas::kCascading; }));
    EXPECT_TRUE(canvas->key('p'));
    EXPECT_FALSE(canvas->play().demo());
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kWaiting);
    canvas->endGame(false);
    canvas->startGame(true);
    EXPECT_FALSE(canvas->key(27));
    EXPECT_EQ(canvas->play().state(), SprongyCanvas::kTitle);
}

TEST_F(Play, NothingOfOneGameIsLeftInTheNext) {
    auto shown = [&](const char* name) {
        std::string dump;
        canvas->appendDumpFields(dump);
        // The field must be in the dump at all: a name that is missing or misspelt would otherwise
        // read as false and let the checks below pass.
        EXPECT_NE(dump.find(std::string("\"") + name + "\":"), std::string::npos) << name;
        return dump.find(std::string("\"") + name + "\":true") != std::string::npos;
    };

    // a dead board being cleared when a new game starts over it
    startSettledGame();
    makeDeadBoard();
    // Here the target is not met, so the step finds the dead board, shows the banner and bars
    // stones from the refill. The new game must take back all three: banner, bar and flying balls.
    canvas->cascadeFromHere(false);
    canvas->step();
    ASSERT_TRUE(canvas->play().noStones());
    ASSERT_TRUE(shown("noMove"));
    canvas->startGame(false);
    EXPECT_FALSE(shown("noMove"));
    EXPECT_FALSE(canvas->play().noStones());
    EXPECT_FALSE(canvas->play().moved());
    EXPECT_EQ(canvas->ballsInFlight(), 0);

    // ending a game leaves no clock and no move to make on the title
    canvas->endGame(true);
    EXPECT_FALSE(shown("timeBar"));
    EXPECT_EQ(canvas->button(26)->getState(), ButtonSprite::kDisabled);
    canvas->startGame(false);
    EXPECT_TRUE(shown("timeBar"));
    EXPECT_EQ(canvas->button(26)->getState(), ButtonSprite::kNormal);
    canvas->endGame(false);

    // a new game takes over from a demo whose balls are still flying off
    canvas->startGame(true);
    canvas->step(30);
    canvas->action("AUTOMOVE");
    // Stops at the first frame with balls in the air, so the new-game press surely comes while
    // some are still flying.
    ASSERT_TRUE(canvas->stepUntil([&] { return canvas->ballsInFlight() > 0; }));
    ButtonSprite* newGame = canvas->button(28);
    canvas->pressAt(newGame->getX() + 5, newGame->getY() + 5);
    ASSERT_FALSE(canvas->isDemo());
    EXPECT_EQ(canvas->ballsInFlight(), 0);
}

// The buttons Tab reaches in a state are the ones a click works there, and Enter on each
// does what a click on it does.
TEST(PlayButtons, EachButtonTabReachesDoesWhatItsClickDoes) {
    // Slots in the canvas's sprite list, as in the tests above. The menu's slot is used to open
    // it, the other two to leave buttons out.
    constexpr int kQuitSlot = 41;
    constexpr int kMenuButtonSlot = 33;
    constexpr int kSoundSwitchSlot = 9;
    struct Case {
        const char* what;
        // Brings a newly loaded canvas into the state under test. It is run again for every
        // button, on canvases that have to end up alike.
        std::function<void(TestCanvas&)> setUp;
    };
    auto playing = [](TestCanvas& c) {
        c.startGame(false);
        ASSERT_TRUE(c.stepUntil([&] { return c.getState() == SprongyCanvas::kWaiting; }));
    };
    const Case cases[] = {
        {"title", [](TestCanvas&) {}},
        {"playing", playing},
        {"menu of a game",
         [&](TestCanvas& c) {
             playing(c);
             ButtonSprite* menu = c.button(kMenuButtonSlot);
             c.pressAt(menu->getX() + 5, menu->getY() + 5);
             ASSERT_EQ(c.getState(), SprongyCanvas::kMenu);
         }},
    };
    // What a button can change, as plain numbers: the state, whether the panels in slots 37 to 39
    // are open, and the sound switch. A button whose effect lies outside these would be reported
    // as doing nothing.
    auto outcome = [](TestCanvas& c) {
        return std::vector<int>{c.getState(), c.getSprite(37)->isVisible(), c.getSprite(38)->isVisible(),
                                c.getSprite(39)->isVisible(), c.isSoundEnabled()};
    };
    // The store is handed out through the parameter because the canvas gets only a plain pointer
    // to it; the caller keeps both for the same time.
    auto prepared = [](const Case& tc, lang::Ref<User>& store) {
        store = lang::make<User>();
        lang::Ref<TestCanvas> c = loadCanvas(store.get());
        c->markStarted();
        tc.setUp(*c);
        return c;
    };
    for (const Case& tc : cases) {
        lang::Ref<User> store;
        lang::Ref<TestCanvas> walk = prepared(tc, store);
        std::vector<ButtonSprite*> ring;
        // Tab is pressed until the focus is back on the first button, which gives the ring in
        // order. The limit of 20 ends the walk if it never comes round.
        for (int i = 0; i < 20 && walk->key(Event::KEY_TAB); ++i) {
            if (!ring.empty() && walk->input.focusedButton() == ring.front()) break;
            ring.push_back(walk->input.focusedButton());
        }
        ASSERT_GE(ring.size(), 2u) << tc.what;
        for (size_t i = 0; i < ring.size(); ++i) {
            // Quitting ends the run; the sound switch's picture is not in this data file.
            if (ring[i] == walk->button(kQuitSlot) || ring[i] == walk->button(kSoundSwitchSlot)) continue;
            lang::Ref<User> clickStore, keyStore;
            // The click and the key each get a new canvas, so neither sees what the other, or an
            // earlier button, has done.
            lang::Ref<TestCanvas> clicked = prepared(tc, clickStore);
            const std::vector<int> before = outcome(*clicked);
            ButtonSprite* target = ring[i];
            // The same button of the other canvas sits in the same slot.
            int slot = 0;
            while (walk->getSprite(slot) != target && slot + 1 < walk->getSpriteCount()) ++slot;
            // The button belongs to the walked canvas and means nothing in another, so it is
            // turned into a slot number. The search stops at the last slot even without a match,
            // which this check catches.
            ASSERT_EQ(walk->getSprite(slot), target) << tc.what;
            ButtonSprite* button = clicked->button(slot);
            const int x = button->getX() + button->getWidth() / 2, y = button->getY() + button->getHeight() / 2;
            clicked->pressAt(x, y);
            clicked->releaseAt(x, y);

            lang::Ref<TestCanvas> keyed = prepared(tc, keyStore);
            // The first Tab reaches button 0, so button i takes i + 1 presses.
            for (size_t t = 0; t <= i; ++t) keyed->key(Event::KEY_TAB);
            ASSERT_EQ(keyed->input.focusedButton(), keyed->button(slot)) << tc.what << " button " << i;
            EXPECT_TRUE(keyed->key(Event::KEY_ENTER)) << tc.what << " button " << i;
            // Enter does not act by itself but queues a click. Until that is delivered, the keyed
            // canvas would still look as it did before.
            keyed->deliverQueued();

            // Without this, a button that ignores both click and key would pass the comparison
            // below.
            EXPECT_NE(outcome(*clicked), before) << tc.what << ": button " << i << " does nothing";
            EXPECT_EQ(outcome(*keyed), outcome(*clicked)) << tc.what << " button " << i;
        }
    }
}
