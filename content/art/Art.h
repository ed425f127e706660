#pragma once

#include "Layout.h"
#include "Raster.h"

// Every picture of the game, drawn from scratch. Sizes that the data file's places
// rely on are named here, so the builder's checks and the art agree.
namespace Art {

namespace Size {
constexpr int sidebarLogoW = 256, sidebarLogoH = 100;
constexpr int bannerW = 320, bannerH = 110;
// The level banner is taller: the level bonus is shown on it, the star at (98, 80).
constexpr int levelBannerH = 160;
constexpr int noMovesW = 320, noMovesH = 80;
constexpr int timeUpW = 300, timeUpH = 80;
// The popup's bubble is about a ball wide: the game puts the floating points at the
// bubble's centre below a ball's corner, so its size sets where they appear.
constexpr int bonusW = 48, bonusH = 40;
constexpr int barH = 14;
constexpr int capW = 20, capH = 24;
constexpr int markerW = 54, markerH = 52;
constexpr int digitW = 16, digitH = 24;
constexpr int popupDigitW = 22, popupDigitH = 30;
constexpr int gameButtonW = 232, gameButtonH = 44;
constexpr int smallButtonW = 72, smallButtonH = 34;
constexpr int autoMoveW = 232, autoMoveH = 34;
constexpr int webW = 170, webH = 24;
constexpr int closeSize = 28;
constexpr int pageButtonW = 110, pageButtonH = 36;
constexpr int menuW = 280, menuH = 214;
constexpr int menuButtonW = 200, menuButtonH = 38;
constexpr int pageW = 560, pageH = 420;
constexpr int scoresLogoW = 320, scoresLogoH = 80;
constexpr int scoresButtonW = 160, scoresButtonH = 34;
constexpr int optionsW = 460, optionsH = 330;
constexpr int checkSize = 24;
constexpr int knobW = 20, knobH = 28;
constexpr int difficultyW = 110, difficultyH = 34;
constexpr int splashW = 440, splashH = 240;
constexpr int loadingW = 244, loadingH = 40;
constexpr int confirmW = 420, confirmH = 190;
constexpr int confirmButtonW = 140, confirmButtonH = 38;
constexpr int demoW = 320, demoH = 76;
constexpr int soundW = 34, soundH = 30;
// Rings that show which control of the options panel the keys work: they stand this
// far out around the control.
constexpr int focusMargin = 5;
} // namespace Size

// The check mark is a GIF drawn over the options panel's check box: its soft edge is
// blended into the box's colour before the colours are reduced.
constexpr std::uint32_t kCheckMatte = 0x0D121C;

// Play screen.
Raster background(const Layout& layout);
Raster sidebarLogo();
Raster gameOverBanner();
Raster levelBanner();
Raster noMovesBanner();
Raster timeUpBanner();
Raster popupBubble();
Raster timeBar(const Layout& layout);
// The bar's colours from red (time nearly gone) to green, over x0 .. x1; shared with
// the instructions, which show a bar.
void timeBarColours(cairo_t* cr, double x0, double x1);
Raster timeBarCap();
Raster marker();
Raster digits();
Raster popupDigits();
Raster pausePicture(const Layout& layout);
// The pause picture's last line, shown only while no panel is open over it.
Raster pauseKeys(const Layout& layout);
// Over the board while the game plays itself.
Raster demoCaption();

// Buttons.
Raster newGamePauseResume();
Raster autoMoveButton();
Raster continueButton();
Raster optionsButton();
Raster helpButton();
Raster menuButton();
Raster webButton();
Raster closeButton();
Raster nextPageButton();
Raster previousPageButton();
Raster quitButton();
Raster returnButton();
Raster endGameButton();
Raster clearScoresButton();
Raster showScoresButton();
Raster normalButton();
Raster easyButton();
Raster confirmYesButton();
Raster confirmNoButton();
// Four frames: sound on, on under the pointer, off, off under the pointer.
Raster soundSwitch();

// Panels.
Raster menuPicture();
Raster scoresLogo();
Raster optionsPicture(const Layout& layout);
Raster checkMark();
Raster knob();
Raster helpPage(const Layout& layout, int page);
// The high-score panel's picture, at the size the data file gives the panel.
Raster scoresPanel(const Layout& layout);
// A question that must be answered before anything else: the panel, and the veil
// laid over the whole screen beneath it. The question's words are the string table's.
Raster confirmPicture();
Raster confirmBackdrop();
// The keyboard's focus on the options panel's check box, knobs and difficulty buttons.
Raster focusRing(int controlW, int controlH);

// Loading screen.
Raster splash();
Raster loadingWord();

// The program's icon, square, at any size: three balls of the board in their hexagonal
// packing, or one ball alone where three would be mush (below 32 pixels). Drawn into
// any context `size` units square: pixels for the icon theme's sizes, an SVG document
// for the scalable icon.
void drawIcon(cairo_t* cr, int size);
Raster icon(int size);
// The symbolic icon: the same three balls as flat shapes of one colour, for the panels
// and menus that tint their icons to match the text.
constexpr std::uint32_t kSymbolicColour = 0x2E3436;
void drawSymbolicIcon(cairo_t* cr, int size);
// The keyboard's place on the board: a ring of a marker's size that reads apart from
// the gold selection marker.
Raster keyCursor();

} // namespace Art
