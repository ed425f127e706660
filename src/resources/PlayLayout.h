#pragma once

#include <cstddef>
#include <vector>

namespace lang {
class IntArray;
}

// The play screen as the data file lays it out: what each number of its integer list
// places, which picture of its image list each sprite takes, which sound of its sound
// list each event plays and which of its texts the high-score panel shows. The game,
// its panels, the content builder and the tests all read the file through these names,
// so the file and its readers cannot drift apart.
//
// A place is two entries, x then y; a size is width then height. Everything after the
// instructions page count moves with it (the page buttons come and go), so those
// entries and pictures are asked of an instance that has read the count.
class PlayLayout {
public:
    struct Place {
        int x = 0;
        int y = 0;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    // The integer list's entries that never move. Board-panel coordinates are counted
    // from the board panel's corner; all others from the screen's.
    enum Entry : int {
        kBallOrigin = 0,        // x of column 0 and y of half-row 0, board-panel coordinates
        kCellHeight = 2,        // columns stand this less 4 apart, half-rows half of it
        kDisplaysRight = 3,     // the right edge of the score, level, balls and moves displays
        kScoreY = 4,
        kLevelY = 5,
        kTimePerLevel = 6,      // time units of a level; the full bar is twice this long
        kHalfRows = 7,
        kColumns = 8,
        kGameOverBanner = 11,   // board-panel coordinates
        kLevelEndBanner = 13,   // board-panel coordinates
        kFlightLeft = 15,       // board-panel x where flying balls leave on the left
        kFlightRight = 16,      // and on the right
        kPopupNumber = 17,      // also where the level bonus is shown
        kBoardPanel = 21,
        kBoardPanelSize = 23,
        kFlightFloor = 25,      // board-panel y that flying balls bounce on
        kKindLimit = 26,        // one more than the highest ball kind
        kTimeDisplay = 27,      // never shown
        kPopupBubble = 29,      // where the bubble starts
        kTimeBar = 31,
        kTimeBarOffset = 33,    // x is added to the bar's clip width and the cap's x, y to the cap's y
        kTimeUpBanner = 35,
        kTimeCapOffset = 37,    // a further offset of the bar's end cap
        kAutoMoveButton = 43,
        kEndGameButton = 45,    // on the menu picture
        kNoMoveBanner = 47,     // board-panel coordinates
        kBallsY = 49,           // the balls still to clear
        kMovesY = 50,           // the moves still possible
        kPausePicture = 51,     // also the sign of the keys that resume
        kGameButtons = 53,      // new game, pause and resume share this place
        kOptionsButton = 55,
        kInstructionsButton = 57,
        kMenuButton = 59,
        kPages = 61,            // the instructions panel's pages
        // Entries 9, 10, 19, 20 and 39 to 42 are not used.
    };

    // The instructions panel's buttons, in the order their entries and pictures come;
    // it has them only with two pages or more.
    enum PageButton : int { kPageClose, kPageNext, kPagePrevious };
    static constexpr int kPageButtons = 3;
    // A page button's entries, counted from its first: its strip's columns and rows,
    // the frames it shows highlighted, normal and disabled (-1 hides it), its place on
    // the panel.
    enum PageButtonEntry : int {
        kButtonColumns = 0,
        kButtonRows = 1,
        kButtonHighlightedFrame = 2,
        kButtonNormalFrame = 3,
        kButtonDisabledFrame = 4,
        kButtonPlace = 5,
    };
    static constexpr int kPageButtonEntries = 7;

    // The options panel's entries, counted from its first, in the order it takes them.
    // A slider is its base x (volume 0) and its knob's y. The difficulty buttons' four
    // come last, and only with their pictures.
    enum OptionsEntry : int {
        kOptionsClose = 0,
        kOptionsScores = 2,
        kOptionsFullScreenMark = 4,
        kOptionsEffectsSlider = 6,
        kOptionsMusicSlider = 8,
        kOptionsVersion = 10,
        kOptionsNormal = 12,
        kOptionsEasy = 14,
    };
    static constexpr int kOptionsEntries = 12;
    static constexpr int kOptionsDifficultyEntries = 4;

    // The image list's pictures before the instructions pages. Strips of frames are
    // one column of rows unless said otherwise.
    enum ImageSlot : int {
        kCornerImage = 0,       // against the right edge at the top
        kBackgroundImage,
        kGameOverImage,
        kLevelEndImage,
        kPopupBubbleImage,
        kNoMoveImage,
        kTimeBarImage,
        kTimeUpImage,           // 2 frames
        kTimeCapImage,          // 4 frames
        kMarkerImage,           // the selection and hint markers, 6 frames
        kBallsImage,            // 5 columns by 11 rows of frames
        kDigitsImage,           // the score, level, time, balls and moves displays
        kAutoMoveImage,         // 2 frames
        kPopupDigitsImage,
        kPauseImage,
        kGameButtonsImage,      // 6 frames: new game, pause, resume, two each
        kOptionsButtonImage,    // 2 frames
        kInstructionsButtonImage, // 2 frames
        kMenuButtonImage,       // 2 frames
        kFirstPageImage,        // the instructions pages follow
    };
    // The menu's pictures, counted from the menu picture, which follows the
    // instructions panel's; all but the picture and the logo are 2-frame buttons.
    enum MenuImage : int {
        kMenuPictureImage = 0,
        kQuitImage,
        kReturnImage,
        kEndGameImage,
        kWebLinkImage,
        kScoresLogoImage,       // the high-score panel's logo
        kClearScoresImage,      // the high-score panel's button
    };
    static constexpr int kMenuImages = 7;
    // The options panel's pictures, counted from its first. The two difficulty buttons
    // come last, and a list may leave them out.
    enum OptionsImage : int {
        kOptionsPictureImage = 0,
        kOptionsCloseImage,
        kOptionsScoresImage,
        kOptionsMarkImage,
        kOptionsKnobImage,
        kOptionsNormalImage,
        kOptionsEasyImage,
    };
    static constexpr int kOptionsImages = 5;
    static constexpr int kOptionsDifficultyImages = 2;

    // The sound list. Where one of several is played at random the first is named.
    enum SoundSlot : int {
        kLinesSound = 0,        // a line flies out, and a reshuffle
        kFellSound = 1,         // balls have fallen: 1 to 3
        kSettledSound = 4,
        kWarningSound = 5,      // time is running out
        kSelectSound = 6,       // a ball selected or let go
        kRefusedSound = 7,
        kCascadeSound = 8,
        kGameOverSound = 9,
        kSwapSound = 10,        // 10 to 12
        kLevelBonusSound = 13,
        kFloorSound = 14,       // a flying ball meets the floor: 14 to 16
        kTimeUpSound = 17,
        kFirstMusic = 18,       // levels 1 to 4, looped
        kLaterMusic = 19,       // from level 5 on, looped
    };
    static constexpr int kSoundsNeeded = 20;

    // The text list, shown by the high-score panel; text 0 is not used.
    enum TextSlot : int {
        kNameHeadingText = 1,
        kLevelHeadingText,
        kScoreHeadingText,
        kPromptText,            // the name-entry prompt's two lines
        kPromptSecondText,
    };
    static constexpr int kTextsNeeded = 6;

    explicit PlayLayout(const lang::IntArray& numbers);
    explicit PlayLayout(std::vector<int> numbers);

    // How many numbers the list holds, and whether it reaches `entry`.
    int count() const { return static_cast<int>(numbers.size()); }
    bool holds(int entry) const { return entry >= 0 && entry < count(); }
    // An entry the list does not reach reads as 0, as the panels have always taken a
    // short list: pictures placed in the corner, never a stop. The game refuses a list
    // shorter than entriesNeeded() before it reads one.
    int value(int entry) const { return holds(entry) ? numbers[static_cast<std::size_t>(entry)] : 0; }
    Place place(int entry) const { return {value(entry), value(entry + 1)}; }
    Size size(int entry) const { return {value(entry), value(entry + 1)}; }

    int pages() const { return value(kPages); }
    bool hasPageButtons() const { return pages() >= 2; }

    // The entries that move with the page count: the first of each.
    int pageButton(int button) const { return kFirstMovingEntry + kPageButtonEntries * button; }
    int instructionsPanel() const { return afterPages(); }
    int menuPicture() const { return afterPages() + 2; }
    int quitButton() const { return afterPages() + 4; }
    int returnButton() const { return afterPages() + 6; }
    int webLinkButton() const { return afterPages() + 8; }
    int highScoresPanel() const { return afterPages() + 10; }
    int highScoresSize() const { return afterPages() + 12; }
    // Two entries after the high-score panel's are stepped over.
    int optionsPanel() const { return afterPages() + 16; }
    // The numbers the game places without looking for the end of the list: all up to
    // the high-score panel's size. The options panel's may be missing.
    int entriesNeeded() const { return afterPages() + 14; }

    // The pictures that move with the page count.
    int pageImage(int page) const { return kFirstPageImage + page; }
    int pageButtonImage(int button) const { return kFirstPageImage + pages() + button; }
    int menuImage(int which) const { return pageButtonImage(hasPageButtons() ? kPageButtons : 0) + which; }
    int optionsImage(int which) const { return menuImage(kMenuImages) + which; }
    // The pictures the game takes without looking for the end of the list: all up to
    // the options panel's own but for its difficulty buttons, which a list may leave out.
    int imagesNeeded() const { return optionsImage(kOptionsImages); }

private:
    static constexpr int kFirstMovingEntry = kPages + 1;

    int afterPages() const { return pageButton(hasPageButtons() ? kPageButtons : 0); }

    std::vector<int> numbers;
};
