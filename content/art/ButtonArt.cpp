#include "Art.h"
#include "Draw.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Draw;
using Texts::tr;
using Texts::trc;

namespace Art {

namespace {

namespace Hue {
constexpr std::uint32_t play = 0x2E9E4F;
constexpr std::uint32_t pause = 0xC98A1E;
constexpr std::uint32_t resume = 0x23977F;
constexpr std::uint32_t tool = 0x2F62B0;
constexpr std::uint32_t magic = 0x7447B8;
constexpr std::uint32_t link = 0x23858F;
constexpr std::uint32_t danger = 0xB23A3A;
constexpr std::uint32_t choice = 0x3A5C9A;
constexpr std::uint32_t chosen = 0x2E9E4F;
} // namespace Hue

struct Face {
    std::uint32_t hue;
    std::string label;
    Icon icon;
    bool highlighted;
    bool dimmed = false;
};

// A strip of button frames, one column, one frame a row.
Raster strip(int w, int h, double fontSize, const std::vector<Face>& faces)
{
    Raster out(w, h * static_cast<int>(faces.size()));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        button(out.cr(), 0, static_cast<double>(i) * h, w, h, f.hue, f.highlighted, f.label, f.icon, fontSize,
               f.dimmed);
    }
    return out;
}

// The usual pair: normal look, then the look under the pointer (or selected).
Raster pair(int w, int h, double fontSize, std::uint32_t hue, const std::string& label, Icon icon)
{
    return strip(w, h, fontSize, {{hue, label, icon, false}, {hue, label, icon, true}});
}

// Page buttons also have a greyed look for "no page that way".
Raster pageButton(const std::string& label, Icon icon)
{
    return strip(Size::pageButtonW, Size::pageButtonH, 15,
                 {{Hue::tool, label, icon, false}, {Hue::tool, label, icon, true}, {Hue::tool, label, icon, false, true}});
}

// The chosen difficulty must not read as the keyboard's focus, which is a gold ring: it
// turns green and carries a tick, with no ring of its own.
Raster difficultyButton(const std::string& label)
{
    return strip(Size::difficultyW, Size::difficultyH, 15,
                 {{Hue::choice, label, Icon::None, false}, {Hue::chosen, label, Icon::Check, false}});
}

// The three small buttons side by side under the game's buttons share one label size:
// where one label must shrink to fit, all three do.
Raster smallButton(const std::string& label, Icon icon)
{
    Raster scratch(1, 1);
    const std::pair<std::string, Icon> row[] = {
        {tr("Options"), Icon::None}, {tr("Help"), Icon::Help}, {tr("Menu"), Icon::Menu}};
    double size = 14;
    for (const auto& [text, mark] : row)
        size = std::min(size, buttonFontSize(scratch.cr(), Size::smallButtonW, text, mark, 14));
    return pair(Size::smallButtonW, Size::smallButtonH, size, Hue::tool, label, icon);
}

} // namespace

Raster newGamePauseResume()
{
    const std::string newGame = tr("New game"), pause = tr("Pause"), resume = tr("Resume");
    return strip(Size::gameButtonW, Size::gameButtonH, 19,
                 {{Hue::play, newGame, Icon::Play, false},
                  {Hue::play, newGame, Icon::Play, true},
                  {Hue::pause, pause, Icon::Pause, false},
                  {Hue::pause, pause, Icon::Pause, true},
                  {Hue::resume, resume, Icon::Play, false},
                  {Hue::resume, resume, Icon::Play, true}});
}

Raster autoMoveButton() { return pair(Size::autoMoveW, Size::autoMoveH, 15, Hue::magic, tr("Auto move"), Icon::Magic); }
// On the title it stands where a game has its automatic move, and plays on as Resume does.
Raster continueButton()
{
    // TRANSLATORS: on the title, under New game: plays on the game the player left
    // in an earlier run.
    return pair(Size::autoMoveW, Size::autoMoveH, 15, Hue::resume, tr("Continue"), Icon::Play);
}
// The web-link button lies over the reminder of the keys, which shows only while the
// link is off.
Raster webButton() { return pair(Size::webW, Size::webH, 13, Hue::link, tr("Visit the website"), Icon::Globe); }
Raster optionsButton() { return smallButton(tr("Options"), Icon::None); }
Raster helpButton() { return smallButton(tr("Help"), Icon::Help); }
Raster menuButton() { return smallButton(tr("Menu"), Icon::Menu); }
Raster closeButton() { return pair(Size::closeSize, Size::closeSize, 14, Hue::danger, "", Icon::Close); }
Raster nextPageButton() { return pageButton(tr("Next"), Icon::Next); }
Raster previousPageButton() { return pageButton(tr("Back"), Icon::Previous); }
Raster quitButton() { return pair(Size::menuButtonW, Size::menuButtonH, 17, Hue::danger, tr("Quit Sprongle"), Icon::Close); }
Raster returnButton() { return pair(Size::menuButtonW, Size::menuButtonH, 17, Hue::play, tr("Return"), Icon::Play); }
Raster endGameButton() { return pair(Size::menuButtonW, Size::menuButtonH, 17, Hue::pause, tr("End this game"), Icon::None); }
Raster clearScoresButton() { return pair(Size::scoresButtonW, Size::scoresButtonH, 15, Hue::danger, tr("Clear table"), Icon::Close); }
Raster showScoresButton() { return pair(Size::scoresButtonW, Size::scoresButtonH, 15, Hue::tool, tr("High scores"), Icon::Trophy); }
Raster confirmYesButton() { return pair(Size::confirmButtonW, Size::confirmButtonH, 16, Hue::danger, tr("Yes"), Icon::Check); }
Raster confirmNoButton() { return pair(Size::confirmButtonW, Size::confirmButtonH, 16, Hue::tool, tr("No"), Icon::None); }

Raster soundSwitch()
{
    const int w = Size::soundW, h = Size::soundH;
    Raster out(w, h * 4);
    cairo_t* cr = out.cr();
    for (int f = 0; f < 4; ++f) {
        const bool on = f < 2;
        const double y = f * h;
        button(cr, 0, y, w, h, on ? Hue::tool : 0x5A6275, f % 2 == 1, "", Icon::None, 12);
        // A loudspeaker: its box and cone, then waves while the sound plays, a cross
        // while it is off.
        const double cx = w / 2.0 - 4, cy = y + h / 2.0;
        cairo_save(cr);
        cairo_move_to(cr, cx - 7, cy - 3.5);
        cairo_line_to(cr, cx - 3, cy - 3.5);
        cairo_line_to(cr, cx + 3, cy - 8);
        cairo_line_to(cr, cx + 3, cy + 8);
        cairo_line_to(cr, cx - 3, cy + 3.5);
        cairo_line_to(cr, cx - 7, cy + 3.5);
        cairo_close_path(cr);
        rgb(cr, Colour::cream);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (on) {
            for (int i = 1; i <= 2; ++i) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + 3, cy, 3.5 * i + 1, -M_PI / 4, M_PI / 4);
            }
            cairo_stroke(cr);
        } else {
            rgb(cr, 0xF08A8A);
            cairo_move_to(cr, cx + 7, cy - 4);
            cairo_line_to(cr, cx + 14, cy + 4);
            cairo_move_to(cr, cx + 14, cy - 4);
            cairo_line_to(cr, cx + 7, cy + 4);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    return out;
}

Raster normalButton() { return difficultyButton(trc("difficulty", "Normal")); }
Raster easyButton() { return difficultyButton(trc("difficulty", "Easy")); }

} // namespace Art
