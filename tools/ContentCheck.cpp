/*
 * Parses the archive's data file once and measures the pictures, positions, sounds and language
 * variants against the numbers found there. One Checker does the work: it indexes the entries
 * without regard to case, then runs its checks in a fixed order, because later ones read what
 * earlier ones stored. The picture list is flattened into single images, each image is divided
 * into frames, and the resulting cell sizes give the rectangles that the placement check tests
 * against their containers. Every fault ends the run at once as a BuildError, so a check may rely
 * on those before it having passed.
 */
#include "ContentCheck.h"

#include "Archive.h"
#include "ContentBuilder.h"
#include "DataFileReader.h"
#include "ImageInfo.h"
#include "Layout.h"
#include "PackWriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The size in pixels that the background must match exactly and that bounds the elements placed
// directly on the screen.
constexpr int kScreenW = 640, kScreenH = 480;

// One image after packs are opened up, so a single listed name can yield several of these.
struct Picture {
    std::string label; // the listed name, and the entry within a pack
    ImageInfo info;
};

// Top-left corner and size in pixels. The origin differs by use: the screen, the board panel, a
// banner, the menu or the help page, so two of these compare meaningfully only when both count
// from the same corner.
struct Rect {
    int x, y, w, h;
};

// The cast to unsigned char in the lambda matters: tolower is undefined for negative values other
// than EOF, which a plain char can hold for bytes above 127.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Holds the state of one verification. The parsed lists, layout, pictures and cell sizes are
// filled in during run(), so the private checks have no meaning before it has reached them.
class Checker {
public:
    Checker(std::map<std::string, Bytes> entries, std::string packDir)
        : entries_(std::move(entries)), packDir_(std::move(packDir))
    {
        // The index stores pointers to the values inside entries_. Map nodes do not move, so the
        // pointers hold as long as entries_ is neither erased from nor replaced.
        for (const auto& [name, bytes] : entries_) {
            const std::string key = lower(name);
            // emplace leaves an existing key alone and reports false, so "Logo" and "logo"
            // together are refused here; otherwise a lookup could reach only one of them.
            if (!byLowerName_.emplace(key, &bytes).second)
                fail("two entries differ only in case: " + name);
        }
    }

    // The order is a dependency chain: the lists feed the layout, loadPictures() fills pictures_,
    // checkGrids() turns them into cells_ and sets hasDifficulty_, and checkPlacement() reads
    // both. Moving checkPlacement() ahead of checkGrids() would index an empty cells_.
    void run()
    {
        const Bytes& datfile = entry("datfile", "the data file");
        lists_ = DataFileReader::read(datfile);
        layout_ = std::make_unique<Layout>(lists_.params);
        checkStrings();
        checkTexts();
        loadPictures();
        checkGrids();
        checkPlacement();
        checkSounds();
        checkLoadingScreen();
        checkLanguages();
    }

private:
    // Being noreturn lets functions with a result, such as picture() and readPack(), end in a call
    // to it without a return statement.
    [[noreturn]] static void fail(const std::string& what) { throw BuildError("content check: " + what); }

    // Finds an entry whatever its case and fails if there is none, so callers get a reference they
    // need not test. The second argument only explains in the message who needed the entry. The
    // reference points into entries_ and lives as long as the Checker.
    const Bytes& entry(const std::string& name, const std::string& why) const
    {
        const auto e = byLowerName_.find(lower(name));
        if (e == byLowerName_.end())
            fail("the archive has no entry \"" + name + "\" (" + why + ")");
        return *e->second;
    }

    // Scans for the two required keys, one "key, tab, text" record per line. The name is a
    // parameter because checkLanguages() runs the same test on each translated table.
    void checkStrings(const std::string& name = "strings.txt") const
    {
        const Bytes& b = entry(name, "the string table");
        std::istringstream lines(std::string(b.begin(), b.end()));
        std::string line;
        bool seen101 = false, seen102 = false;
        while (std::getline(lines, line)) {
            const auto tab = line.find('\t');
            // A line without a tab, or with nothing after it, is no record: "101" followed by a
            // bare tab does not count as having text 101.
            if (tab == std::string::npos || tab + 1 >= line.size())
                continue;
            // The whole key before the tab is compared, so "1011" does not pass for "101". The |=
            // keeps an earlier hit when later lines differ.
            seen101 |= line.compare(0, tab, "101") == 0;
            seen102 |= line.compare(0, tab, "102") == 0;
        }
        if (!seen101 || !seen102)
            fail(name + " needs texts 101 (clear the table?) and 102 (the window title)");
    }

    void checkTexts() const
    {
        // Texts count from 0, so a list of kTextsNeeded entries ends at index kTextsNeeded - 1,
        // the last one named in the message.
        if (lists_.texts.size() < static_cast<std::size_t>(PlayLayout::kTextsNeeded))
            fail("the high-score panel uses texts " + std::to_string(PlayLayout::kNameHeadingText) + " to " +
                 std::to_string(PlayLayout::kTextsNeeded - 1) + "; the data file has " +
                 std::to_string(lists_.texts.size()));
    }

    // Reads the image's header data and rethrows a failure with the label in front, since the
    // error from ImageInfo alone would not tell which picture of the list or pack is at fault.
    ImageInfo picture(const Bytes& bytes, const std::string& label) const
    {
        try {
            return ImageInfo::of(bytes);
        } catch (const BuildError& e) {
            fail(label + ": " + e.what());
        }
    }

    // Flattens the list in order, which fixes the index that each picture has in all later checks.
    // With the names A, a pack of three and B, A becomes picture 0, the pack gives 1 to 3 and B is
    // 4.
    void loadPictures()
    {
        for (const std::string& name : lists_.imageNames) {
            if (ContentBuilder::isPack(name)) {
                // Tested apart from readPack() so that an absent file gets a message naming the
                // pack and where it belongs.
                if (!std::ifstream(packDir_ + "/" + name))
                    fail("the pack \"" + name + "\" is not beside the archive");
                const std::vector<Bytes> parts = readPack(packDir_ + "/" + name);
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    // Labels count the pictures in a pack from 1, while the image numbers reported
                    // by checkGrids() count from 0.
                    const std::string label = name + " #" + std::to_string(i + 1);
                    pictures_.push_back({label, picture(parts[i], label)});
                }
                continue;
            }
            const std::string e = ContentBuilder::entryName(name);
            // An empty entry name marks a listed name that maps to no archive entry, and it was
            // already found not to be a pack.
            if (e.empty())
                fail("the image \"" + name + "\" is neither an archive entry nor a pack");
            pictures_.push_back({name, picture(entry(e, "image list"), name)});
        }
    }

    // What the game cuts each picture into, by its place in the list.
    void checkGrids()
    {
        const Layout& L = *layout_;
        using Grid = std::pair<int, int>;
        // Builds one (columns, rows) pair per expected picture, in list order. The fixed pictures
        // before the first page start as 1x1, and the strips below overwrite their own slots;
        // everything after them is appended, so the order of the appending blocks must match the
        // order of the list.
        std::vector<Grid> grid(PlayLayout::kFirstPageImage, {1, 1});
        // Columns come first, then rows: {1, 2} is two frames stacked, {15, 1} is fifteen side by
        // side. The ball picture at {5, 11} with 36-pixel cells would have to be 180x396.
        const std::pair<int, Grid> strips[] = {
            {PlayLayout::kTimeUpImage, {1, 2}},          {PlayLayout::kTimeCapImage, {1, 4}},
            {PlayLayout::kMarkerImage, {1, 6}},          {PlayLayout::kBallsImage, {5, 11}},
            {PlayLayout::kDigitsImage, {15, 1}},         {PlayLayout::kAutoMoveImage, {1, 2}},
            {PlayLayout::kPopupDigitsImage, {15, 1}},    {PlayLayout::kGameButtonsImage, {1, 6}},
            {PlayLayout::kOptionsButtonImage, {1, 2}},   {PlayLayout::kInstructionsButtonImage, {1, 2}},
            {PlayLayout::kMenuButtonImage, {1, 2}}};
        for (const auto& [image, cut] : strips)
            grid[static_cast<std::size_t>(image)] = cut;
        // At least one page is also what lets checkPlacement() take the size of page image 0 as
        // the instructions panel.
        if (L.pages() < 1)
            fail("the instructions need at least one page (number " + std::to_string(PlayLayout::kPages) + ")");
        for (int i = 0; i < L.pages(); ++i)
            grid.push_back({1, 1});
        // These grids come from the data file rather than from constants, so a zero or negative
        // count can reach the list; the loop over the pictures rejects it before dividing.
        if (L.hasPageButtons())
            for (int b = 0; b < PlayLayout::kPageButtons; ++b)
                grid.push_back({L[L.pageButton(b) + PlayLayout::kButtonColumns],
                                L[L.pageButton(b) + PlayLayout::kButtonRows]});
        // The menu picture and the high-score logo are single pictures, the rest 2-frame buttons.
        for (int m = 0; m < PlayLayout::kMenuImages; ++m)
            grid.push_back(m == PlayLayout::kMenuPictureImage || m == PlayLayout::kScoresLogoImage ? Grid{1, 1}
                                                                                                    : Grid{1, 2});
        // The options panel's picture, its two buttons, the check mark and the knob.
        for (auto g : {Grid{1, 1}, {1, 2}, {1, 2}, {1, 1}, {1, 1}})
            grid.push_back(g);
        // Taken before the difficulty buttons are appended, so required is the shorter of the two
        // accepted list lengths and grid.size() the longer.
        const std::size_t required = grid.size();
        for (int d = 0; d < PlayLayout::kOptionsDifficultyImages; ++d)
            grid.push_back({1, 2});
        if (pictures_.size() < required)
            fail("the game takes " + std::to_string(required) + " images; the list gives " +
                 std::to_string(pictures_.size()));
        // A list with some but not all of the optional buttons, or with surplus pictures, matches
        // neither length and is refused. This also keeps grid[i] in range in the loop below.
        if (pictures_.size() != required && pictures_.size() != grid.size())
            fail("the options panel takes two difficulty buttons or none; the list gives " +
                 std::to_string(pictures_.size() - required) + " images after it");
        hasDifficulty_ = pictures_.size() == grid.size();
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            const auto [cols, rows] = grid[i];
            const ImageInfo& p = pictures_[i].info;
            // The tests for counts below 1 must stand first: short-circuiting then keeps the
            // remainders from dividing by zero. A 100x50 picture cut 1x2 gives 100x25 frames,
            // while 100x51 leaves a remainder and fails. Zero sizes need their own test because 0
            // divides evenly.
            if (cols < 1 || rows < 1 || p.width % cols || p.height % rows || p.width == 0 || p.height == 0)
                fail("image " + std::to_string(i) + " (" + pictures_[i].label + ") is " + std::to_string(p.width) +
                     "x" + std::to_string(p.height) + ", which does not split into " + std::to_string(cols) + "x" +
                     std::to_string(rows) + " frames");
            // One cell is pushed per picture, so cells_ and pictures_ share their indexes and
            // cell() needs no mapping.
            cells_.push_back({p.width / cols, p.height / rows});
        }
        const auto ball = cell(PlayLayout::kBallsImage);
        // Frames must be square with the cell height as their side, because checkPlacement() uses
        // that single number for both the width and the height of a ball.
        if (ball.first != L[PlayLayout::kCellHeight] || ball.second != L[PlayLayout::kCellHeight])
            fail("ball frames are " + std::to_string(ball.first) + "x" + std::to_string(ball.second) +
                 " but the cell height (number " + std::to_string(PlayLayout::kCellHeight) + ") is " +
                 std::to_string(L[PlayLayout::kCellHeight]));
        // A full bar is two pixels per time unit: with 100 units the picture must be at least 200
        // wide.
        if (pictures_[PlayLayout::kTimeBarImage].info.width < 2 * L[PlayLayout::kTimePerLevel])
            fail("the time bar is shorter than two pixels per time unit");
        // The options panel's numbers come last in this sum, so the count must reach their end,
        // and further still when the difficulty buttons are present. checkPlacement() reads those
        // entries afterwards.
        const int needed =
            L.optionsPanel() + PlayLayout::kOptionsEntries + (hasDifficulty_ ? PlayLayout::kOptionsDifficultyEntries : 0);
        if (L.count() < needed)
            fail("the data file has " + std::to_string(L.count()) + " numbers; the panels take " +
                 std::to_string(needed));
    }

    // The size of one frame of a picture of the list.
    std::pair<int, int> cell(int picture) const { return cells_[static_cast<std::size_t>(picture)]; }

    // The frame of `picture` at the place the entry gives.
    Rect at(int entry, int picture) const
    {
        // The position comes from the data file and the size from the picture's frame, not the
        // whole strip. Whether x and y count from the screen or from a panel depends on the entry,
        // so the caller must pick the matching container.
        const PlayLayout::Place place = layout_->place(entry);
        return {place.x, place.y, cell(picture).first, cell(picture).second};
    }

    // Touching the far edge is allowed: in a 640-wide container a 100-wide element fits at x 540
    // but not at 541.
    static void inside(const Rect& r, int w, int h, const std::string& what, const std::string& where)
    {
        if (r.x < 0 || r.y < 0 || r.x + r.w > w || r.y + r.h > h)
            fail(what + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " (" + std::to_string(r.w) + "x" +
                 std::to_string(r.h) + ") does not fit " + where);
    }

    static bool overlap(const Rect& a, const Rect& b)
    {
        // The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 to
        // 50 and x 50 to 100 may stand side by side.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    // Turns entries and cells into rectangles and tests each against its container. Elements on
    // the board are tested in panel coordinates, free-standing ones in screen coordinates, and a
    // few are converted first so that both sides share an origin.
    void checkPlacement() const
    {
        const Layout& L = *layout_;
        const std::string screen = "the 640x480 screen", board = "the board panel";
        const PlayLayout::Size panelSize = L.size(PlayLayout::kBoardPanelSize);
        const Rect panel{L.place(PlayLayout::kBoardPanel).x, L.place(PlayLayout::kBoardPanel).y, panelSize.width,
                         panelSize.height};
        inside(panel, kScreenW, kScreenH, "the board panel", screen);
        const int columns = L[PlayLayout::kColumns], halfRows = L[PlayLayout::kHalfRows];
        if (columns < 2 || columns % 2 || halfRows < 2 || halfRows % 2)
            fail("the board needs an even number of columns and half-rows");
        if (L[PlayLayout::kKindLimit] < 4 || L[PlayLayout::kKindLimit] > 10)
            fail("number " + std::to_string(PlayLayout::kKindLimit) +
                 " must lie between 4 and 10: the ball picture holds kinds 0 to 9");
        const int ball = L[PlayLayout::kCellHeight];
        const PlayLayout::Place origin = L.place(PlayLayout::kBallOrigin);
        // The origin is the lowest half-row, and each half-row above it rises by half a ball. With
        // a 36-pixel ball, 20 half-rows and an origin at y 400, the top is 400 - 18 * 19 = 58.
        const int top = origin.y - ball / 2 * (halfRows - 1);
        // Neighbouring columns are 4 pixels closer than a ball is wide, so 12 columns of 36-pixel
        // balls take 11 * 32 + 36 = 388 pixels. The height runs from the top row to the bottom
        // edge of the lowest ball.
        const Rect balls{origin.x, top, (columns - 1) * (ball - 4) + ball, origin.y + ball - top};
        inside(balls, panel.w, panel.h, "the board's balls", board);
        // A ball's x is its left edge: it has left the panel on the left only at -ball or less,
        // and on the right only from the panel's width on.
        if (L[PlayLayout::kFlightLeft] > -ball || L[PlayLayout::kFlightRight] < panel.w)
            fail("flying balls must vanish only once they are off the panel (numbers " +
                 std::to_string(PlayLayout::kFlightLeft) + " and " + std::to_string(PlayLayout::kFlightRight) + ")");
        if (L[PlayLayout::kFlightFloor] + ball > panel.h)
            fail("the floor (number " + std::to_string(PlayLayout::kFlightFloor) +
                 ") lets flying balls bounce below the panel");

        if (cell(PlayLayout::kBackgroundImage).first != kScreenW || cell(PlayLayout::kBackgroundImage).second != kScreenH)
            fail("the background must cover the whole screen");
        if (cell(PlayLayout::kCornerImage).first > kScreenW || cell(PlayLayout::kCornerImage).second > kScreenH)
            fail("the picture at the top right is larger than the screen");
        inside(at(PlayLayout::kGameOverBanner, PlayLayout::kGameOverImage), panel.w, panel.h, "the game-over banner",
               board);
        inside(at(PlayLayout::kLevelEndBanner, PlayLayout::kLevelEndImage), panel.w, panel.h, "the level banner", board);
        inside(at(PlayLayout::kNoMoveBanner, PlayLayout::kNoMoveImage), panel.w, panel.h, "the no-move banner", board);
        inside(at(PlayLayout::kPopupNumber, PlayLayout::kPopupBubbleImage), kScreenW, kScreenH, "the popup bubble",
               screen);
        {
            // The level bonus is shown on the level banner: its star, and the points that
            // stand under it, must fall on the banner, not below it.
            const Rect banner = at(PlayLayout::kLevelEndBanner, PlayLayout::kLevelEndImage);
            Rect bonus = at(PlayLayout::kPopupNumber, PlayLayout::kPopupBubbleImage);
            // The popup's place is in screen coordinates and the banner's in panel coordinates, so
            // both offsets come off. With the panel at x 200 and the banner at 50 within it, a
            // popup at 300 lies at 50 on the banner.
            bonus.x -= panel.x + banner.x;
            bonus.y -= panel.y + banner.y;
            // Adds one digit frame of height so that the points below the star are covered by the
            // same test.
            bonus.h += cell(PlayLayout::kPopupDigitsImage).second;
            inside(bonus, banner.w, banner.h, "the level bonus (number " + std::to_string(PlayLayout::kPopupNumber) + ")",
                   "the level banner");
        }
        inside(at(PlayLayout::kPopupBubble, PlayLayout::kPopupBubbleImage), kScreenW, kScreenH,
               "the popup bubble's first place", screen);
        inside(at(PlayLayout::kTimeUpBanner, PlayLayout::kTimeUpImage), kScreenW, kScreenH, "the time-up banner",
               screen);
        inside(at(PlayLayout::kPausePicture, PlayLayout::kPauseImage), kScreenW, kScreenH, "the pause picture", screen);

        const PlayLayout::Place barAt = L.place(PlayLayout::kTimeBar);
        const PlayLayout::Place barOffset = L.place(PlayLayout::kTimeBarOffset);
        const PlayLayout::Place capOffset = L.place(PlayLayout::kTimeCapOffset);
        const int fullBar = 2 * L[PlayLayout::kTimePerLevel];
        const Rect bar{barAt.x, barAt.y, barOffset.x + fullBar, cell(PlayLayout::kTimeBarImage).second};
        inside(bar, kScreenW, kScreenH, "the full time bar", screen);
        // The cap moves in a straight line with the bar's length, so if it fits when the bar is
        // empty and when it is full, it fits at every length between.
        for (int length : {0, fullBar}) {
            const Rect cap{capOffset.x + barOffset.x + barAt.x + length, capOffset.y + barOffset.y + barAt.y,
                           cell(PlayLayout::kTimeCapImage).first, cell(PlayLayout::kTimeCapImage).second};
            inside(cap, kScreenW, kScreenH, "the time bar's end cap", screen);
        }
        const auto digits = cell(PlayLayout::kDigitsImage);
        for (int y : {PlayLayout::kScoreY, PlayLayout::kLevelY, PlayLayout::kBallsY, PlayLayout::kMovesY}) {
            // The displays share one right edge, and the rectangle is the single digit frame that
            // ends there.
            const Rect number{L[PlayLayout::kDisplaysRight] - digits.first, L[y], digits.first, digits.second};
            inside(number, kScreenW, kScreenH, "the display at number " + std::to_string(y), screen);
        }

        const std::vector<std::pair<Rect, std::string>> buttons = {
            {at(PlayLayout::kAutoMoveButton, PlayLayout::kAutoMoveImage), "the auto-move button"},
            {at(PlayLayout::kGameButtons, PlayLayout::kGameButtonsImage), "the new-game button"},
            {at(PlayLayout::kOptionsButton, PlayLayout::kOptionsButtonImage), "the options button"},
            {at(PlayLayout::kInstructionsButton, PlayLayout::kInstructionsButtonImage), "the instructions button"},
            {at(PlayLayout::kMenuButton, PlayLayout::kMenuButtonImage), "the menu button"},
            {at(L.webLinkButton(), L.menuImage(PlayLayout::kWebLinkImage)), "the web-link button"}};
        // Each button is compared with those before it only, which covers every pair once and
        // never a button with itself.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            inside(buttons[i].first, kScreenW, kScreenH, buttons[i].second, screen);
            if (overlap(buttons[i].first, panel))
                fail(buttons[i].second + " lies over the board");
            for (std::size_t j = 0; j < i; ++j)
                if (overlap(buttons[i].first, buttons[j].first))
                    fail(buttons[i].second + " overlaps " + buttons[j].second);
        }

        const Rect help = at(L.instructionsPanel(), L.pageImage(0));
        inside(help, kScreenW, kScreenH, "the instructions panel", screen);
        if (L.hasPageButtons())
            for (int b = 0; b < PlayLayout::kPageButtons; ++b) {
                const int p = L.pageButton(b);
                // Frame numbers must be below columns times rows: a 2x3 strip has frames 0 to 5.
                // The disabled state alone may also be -1; the other states need a real frame.
                const int frames = L[p + PlayLayout::kButtonColumns] * L[p + PlayLayout::kButtonRows];
                for (int s = PlayLayout::kButtonHighlightedFrame; s <= PlayLayout::kButtonDisabledFrame; ++s)
                    if (L[p + s] >= frames || L[p + s] < -1 || (s != PlayLayout::kButtonDisabledFrame && L[p + s] < 0))
                        fail("instructions button " + std::to_string(b) + " names a frame its strip lacks");
                // Page buttons are placed relative to the instructions page, hence the bounds of
                // help rather than of the screen.
                inside(at(p + PlayLayout::kButtonPlace, L.pageButtonImage(b)), help.w, help.h,
                       "instructions button " + std::to_string(b), "the instructions page");
            }

        const Rect menu = at(L.menuPicture(), L.menuImage(PlayLayout::kMenuPictureImage));
        inside(menu, kScreenW, kScreenH, "the menu picture", screen);
        const std::vector<std::pair<Rect, std::string>> menuButtons = {
            {at(L.quitButton(), L.menuImage(PlayLayout::kQuitImage)), "quit"},
            {at(L.returnButton(), L.menuImage(PlayLayout::kReturnImage)), "return"},
            {at(PlayLayout::kEndGameButton, L.menuImage(PlayLayout::kEndGameImage)), "end game"}};
        // These entries hold screen positions, so the menu picture's corner is subtracted before
        // testing against its size.
        for (const auto& [r, name] : menuButtons)
            inside({r.x - menu.x, r.y - menu.y, r.w, r.h}, menu.w, menu.h, "the menu's " + name + " button",
                   "the menu picture");

        const PlayLayout::Place scoresAt = L.place(L.highScoresPanel());
        const PlayLayout::Size scoresSize = L.size(L.highScoresSize());
        const Rect scores{scoresAt.x, scoresAt.y, scoresSize.width, scoresSize.height};
        inside(scores, kScreenW, kScreenH, "the high-score panel", screen);
        const auto logo = cell(L.menuImage(PlayLayout::kScoresLogoImage));
        // Only the logo's size plus 40 pixels of height is tested, starting from the panel's
        // corner; the clear button below gets the same treatment with 10.
        inside({0, 0, logo.first, logo.second + 40}, scores.w, scores.h, "the high-score logo", "its panel");
        const auto clear = cell(L.menuImage(PlayLayout::kClearScoresImage));
        inside({0, 0, clear.first, clear.second + 10}, scores.w, scores.h, "the clear button", "the high-score panel");

        const int o = L.optionsPanel();
        // The panel has no size entry of its own: its picture's frame sets the bounds for
        // everything placed on it.
        const int W = cell(L.optionsImage(PlayLayout::kOptionsPictureImage)).first;
        const int H = cell(L.optionsImage(PlayLayout::kOptionsPictureImage)).second;
        const std::string options = "the options panel";
        inside(at(o + PlayLayout::kOptionsClose, L.optionsImage(PlayLayout::kOptionsCloseImage)), W, H,
               "the options' close button", options);
        inside(at(o + PlayLayout::kOptionsScores, L.optionsImage(PlayLayout::kOptionsScoresImage)), W, H,
               "the options' high-score button", options);
        inside(at(o + PlayLayout::kOptionsFullScreenMark, L.optionsImage(PlayLayout::kOptionsMarkImage)), W, H,
               "the full-screen check mark", options);
        const auto knob = cell(L.optionsImage(PlayLayout::kOptionsKnobImage));
        for (int slider : {PlayLayout::kOptionsEffectsSlider, PlayLayout::kOptionsMusicSlider}) {
            const PlayLayout::Place base = L.place(o + slider);
            if (base.x != 140)
                fail("a volume slider's base must be 140: its knob is held to x 140..395");
            // Only the right end of the travel needs testing horizontally, since the base was just
            // held to 140. The end is 140 + 255 = 395, and the knob's full width must still fit
            // from there.
            inside({395, base.y, knob.first, knob.second}, W, H, "a volume knob at full volume", options);
        }
        const PlayLayout::Place version = L.place(o + PlayLayout::kOptionsVersion);
        // The limits differ by axis: x may be 0 but not W, while y may be H but not 0.
        if (version.x < 0 || version.x >= W || version.y <= 0 || version.y > H)
            fail("the version text lies outside the options panel");
        // Without the two optional pictures cells_ ends before them, and cell() does no bounds
        // check, so these lookups must be skipped.
        if (hasDifficulty_) {
            inside(at(o + PlayLayout::kOptionsNormal, L.optionsImage(PlayLayout::kOptionsNormalImage)), W, H,
                   "the normal button", options);
            inside(at(o + PlayLayout::kOptionsEasy, L.optionsImage(PlayLayout::kOptionsEasyImage)), W, H,
                   "the easy button", options);
        }
    }

    // Walks the RIFF chunks for the format and the sample data, then derives the playing time from
    // them.
    void checkWave(const std::string& name, const Bytes& b) const
    {
        // The minimum of 44 bytes comes first so that the signature reads at offsets 0 and 8 stay
        // inside the buffer.
        if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
            std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
            fail(name + " is not a WAV file");
        std::size_t at = 12;
        int channels = 0, rate = 0, bits = 0;
        std::size_t data = 0;
        while (at + 8 <= b.size()) {
            const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4));
            // Chunk sizes are little-endian. The top byte is widened before its shift, since
            // shifting a large byte by 24 would overflow an int.
            const std::size_t size = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | static_cast<std::size_t>(b[at + 7]) << 24;
            // Fields sit behind the 8-byte chunk header: channels at 10, sample rate at 12 and
            // bits per sample at 22 from the chunk's start. The length test covers the last byte
            // read, at 23.
            if (id == "fmt " && at + 24 <= b.size()) {
                channels = b[at + 10] | b[at + 11] << 8;
                rate = b[at + 12] | b[at + 13] << 8 | b[at + 14] << 16;
                bits = b[at + 22] | b[at + 23] << 8;
            } else if (id == "data")
                data = size;
            // Chunks are padded to an even length, and the size field leaves the pad byte out: a
            // chunk of 7 bytes moves the position by 8 + 7 + 1 = 16.
            at += 8 + size + (size & 1);
        }
        if (channels < 1 || rate < 8000 || bits != 16 || data == 0)
            fail(name + " is not 16-bit PCM with sound in it");
        // The 2.0 is the bytes per 16-bit sample. 44100 data bytes in mono at 22050 Hz last 44100
        // / (1 * 2 * 22050) = 1 second. The test above has already ruled out a zero divisor.
        const double seconds = static_cast<double>(data) / (channels * 2.0 * rate);
        if (seconds < 0.03 || seconds > 5)
            fail(name + " lasts " + std::to_string(seconds) + " s: effects last between 0.03 and 5 seconds");
    }

    void checkModule(const std::string& name, const Bytes& b) const
    {
        // Requires the 17-character signature and version 1.04, stored low byte first as 4 and 1.
        // The size test keeps the fixed offsets here and below in range.
        if (b.size() < 80 || std::string(b.begin(), b.begin() + 17) != "Extended Module: " || b[58] != 4 || b[59] != 1)
            fail(name + " is not an extended module");
        // The song length, a little-endian word at offset 64, counts the entries of the pattern
        // order; zero would leave nothing to play.
        if ((b[64] | b[65] << 8) == 0)
            fail(name + " has an empty order");
    }

    void checkSounds() const
    {
        if (lists_.soundNames.size() < static_cast<std::size_t>(PlayLayout::kSoundsNeeded))
            fail("the game plays sounds 0 to " + std::to_string(PlayLayout::kSoundsNeeded - 1) +
                 "; the data file lists " + std::to_string(lists_.soundNames.size()));
        // Runs over the whole list, so sounds beyond the needed number are checked too, as effects
        // unless they stand at a music index.
        for (std::size_t i = 0; i < lists_.soundNames.size(); ++i) {
            const std::string& name = lists_.soundNames[i];
            const std::string e = ContentBuilder::entryName(name);
            if (e.empty())
                fail("the sound \"" + name + "\" is not an archive entry");
            const Bytes& b = entry(e, "sound list");
            const bool module = e.size() > 3 && e.compare(e.size() - 3, 3, ".xm") == 0;
            const bool music = i == static_cast<std::size_t>(PlayLayout::kFirstMusic) ||
                               i == static_cast<std::size_t>(PlayLayout::kLaterMusic);
            // Works in both directions: a module outside the two music places fails, and so does a
            // wave file in one of them.
            if (music != module)
                fail("sounds " + std::to_string(PlayLayout::kFirstMusic) + " and " +
                     std::to_string(PlayLayout::kLaterMusic) + " are the music, and only they: " + name);
            if (module)
                checkModule(name, b);
            else
                checkWave(name, b);
        }
    }

    void checkLoadingScreen() const
    {
        const ImageInfo logo = picture(entry("logo", "the loading screen's splash"), "logo");
        const ImageInfo loading = picture(entry("loading", "the loading screen's pulsing word"), "loading");
        // The word's left edge is at x 198 and its top at y 276, so it may be at most 442 wide and
        // 204 high.
        if (logo.width > kScreenW || logo.height > kScreenH || 198 + loading.width > kScreenW ||
            276 + loading.height > kScreenH)
            fail("the loading screen's pictures do not fit the screen");
    }

    // A language's own entries stand in for the English ones the game looks for, so each
    // must be what its English one is in all but its words: the same picture size (the
    // game cuts pictures by the data file's numbers), the same data file lists, the
    // same packs.
    void checkLanguages() const
    {
        const std::string folder = "lang/";
        for (const auto& [name, bytes] : entries_) {
            if (name.rfind(folder, 0) != 0)
                continue;
            // For "lang/de/datfile" the search starts behind "lang/" and finds the slash after
            // "de", which leaves "datfile" as the English name. An entry directly under "lang/"
            // has no second slash and is refused.
            const std::size_t slash = name.find('/', folder.size());
            if (slash == std::string::npos)
                fail(name + " is not in a language's folder");
            const std::string english = name.substr(slash + 1);
            if (!byLowerName_.count(lower(english)))
                fail(name + " stands in for \"" + english + "\", which the archive does not hold");
            if (english == "datfile")
                checkLanguageDataFile(name, bytes);
            else if (english == "strings.txt")
                checkStrings(name);
            else // only pictures are made again in other languages
                samePicture(name, bytes, entry(english, "English"));
        }
        std::error_code ignored;
        // Translated packs are optional: with the error code overload a missing folder simply ends
        // the check instead of throwing.
        if (!std::filesystem::is_directory(packDir_ + "/" + folder, ignored))
            return;
        for (const auto& file : std::filesystem::recursive_directory_iterator(packDir_ + "/" + folder)) {
            if (!file.is_regular_file())
                continue;
            // Only the file name links a translated pack to its English one, whatever subfolder it
            // is in. The English pack must lie directly in packDir_, or readPack() fails.
            const std::string english = file.path().filename().string();
            const std::vector<Bytes> own = readPack(file.path().string());
            const std::vector<Bytes> common = readPack(packDir_ + "/" + english);
            if (own.size() != common.size())
                fail(file.path().string() + " holds " + std::to_string(own.size()) + " pictures, " + english +
                     " holds " + std::to_string(common.size()));
            // Pictures are paired by position, which the equal counts above make possible, so a
            // pack with the same pictures in another order fails if their sizes differ.
            for (std::size_t i = 0; i < own.size(); ++i)
                samePicture(file.path().string() + " #" + std::to_string(i + 1), own[i], common[i]);
        }
    }

    void samePicture(const std::string& label, const Bytes& own, const Bytes& english) const
    {
        const ImageInfo a = picture(own, label), b = picture(english, label + " in English");
        if (a.width != b.width || a.height != b.height)
            fail(label + " is " + std::to_string(a.width) + "x" + std::to_string(a.height) + ", its English one " +
                 std::to_string(b.width) + "x" + std::to_string(b.height));
    }

    void checkLanguageDataFile(const std::string& name, const Bytes& bytes) const
    {
        DataFileLists own;
        try {
            own = DataFileReader::read(bytes);
        } catch (const BuildError& e) {
            fail(name + ": " + e.what());
        }
        // Names and numbers must match exactly, order included, but for the texts only their count
        // is compared, as their wording is meant to differ.
        if (own.imageNames != lists_.imageNames || own.soundNames != lists_.soundNames || own.params != lists_.params ||
            own.texts.size() != lists_.texts.size())
            fail(name + " differs from the English data file in more than its texts");
    }

    // Reads the whole file in binary mode and hands it to PackWriter to split. A BuildError from
    // there is rethrown with the path in front, since several packs may be read in one run.
    std::vector<Bytes> readPack(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            fail("the pack \"" + path + "\" cannot be read");
        std::ostringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        try {
            return PackWriter::read(Bytes(text.begin(), text.end()));
        } catch (const BuildError& e) {
            fail(path + ": " + e.what());
        }
    }

    std::map<std::string, Bytes> entries_;
    // Lower-case name to the bytes held by entries_; it owns nothing.
    std::map<std::string, const Bytes*> byLowerName_;
    std::string packDir_;
    DataFileLists lists_;
    std::unique_ptr<Layout> layout_;
    std::vector<Picture> pictures_;
    // Frame width and height for each picture, under the same index as pictures_.
    std::vector<std::pair<int, int>> cells_;
    bool hasDifficulty_ = false;
};

} // namespace

void ContentCheck::verify(const std::string& archivePath, const std::string& packDir)
{
    // The Checker is a temporary that lives until run() returns or throws, so nothing read from
    // the archive is kept afterwards.
    Checker(Archive::read(archivePath), packDir).run();
}
