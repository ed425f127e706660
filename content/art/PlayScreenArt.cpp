#include "Art.h"
#include "BallArt.h"
#include "Draw.h"
#include "Texts.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Draw;
using Texts::tr;

namespace Art {

namespace {

// The four number displays, top to bottom: their data-file entries, their labels and
// the most digit cells (separators included) their numbers take, which the label must
// leave free.
struct Display {
    int entry;
    std::string label;
    int cells;
};
std::vector<Display> displays()
{
    // TRANSLATORS: the four labels over the number displays at the right of the board;
    // capitals, and short: the number takes the right half of the display.
    return {{Layout::kScoreY, tr("SCORE"), 9},
            {Layout::kLevelY, tr("LEVEL"), 3},
            {Layout::kBallsY, tr("TO CLEAR"), 3},
            {Layout::kMovesY, tr("MOVES"), 3}};
}

void lattice(cairo_t* cr, int w, int h, double r, std::uint32_t colour, double alpha)
{
    cairo_save(cr);
    const double dx = r * 1.5, dy = r * std::sqrt(3.0);
    for (int col = -1; col * dx < w + r; ++col)
        for (int row = -1; row * dy < h + r; ++row)
            hexagonPath(cr, col * dx, row * dy + (col % 2 ? dy / 2 : 0), r - 1);
    rgb(cr, colour, alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A plate for the banners: a rounded body in the banner's colour, lit from above.
void plate(cairo_t* cr, double x, double y, double w, double h, std::uint32_t hue)
{
    roundedRect(cr, x + 2, y + 4, w - 4, h - 4, 14);
    rgb(cr, 0x000000, 0.5);
    cairo_fill(cr);
    roundedRect(cr, x + 1, y + 1, w - 2, h - 5, 14);
    verticalGradient(cr, y, y + h, shade(hue, 1.25), shade(hue, 0.55));
    cairo_fill_preserve(cr);
    rgb(cr, shade(hue, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, x + 6, y + 6, w - 12, h - 15, 10);
    rgb(cr, Colour::gold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    roundedRect(cr, x + 8, y + 7, w - 16, (h - 14) * 0.42, 8);
    linear(cr, 0, y + 7, 0, y + 7 + (h - 14) * 0.42, {{0, 0xFFFFFF, 0.35}, {1, 0xFFFFFF, 0.03}});
    cairo_fill(cr);
}

Raster banner(int w, int h, std::uint32_t hue, const std::string& title, double titleSize,
              const std::string& subtitle)
{
    Raster out(w, h);
    cairo_t* cr = out.cr();
    plate(cr, 0, 0, w, h, hue);
    const double titleBase = subtitle.empty() ? h / 2.0 + titleSize * 0.36 : h * 0.52;
    // Within the gold hairline of the plate.
    const std::string where = "a banner " + std::to_string(w) + " px wide";
    titleText(cr, title, fitted(cr, title, Font{titleSize, true, false}, w - 16, where), w / 2.0, titleBase,
              Align::Centre, 0xFFF8E0, 0xF5C445, 0x2A1600, 2.2);
    if (!subtitle.empty())
        text(cr, subtitle, fitted(cr, subtitle, Font{15, true, true}, w - 16, where), w / 2.0, h * 0.52 + 24,
             Align::Centre, Colour::cream, 0.92);
    return out;
}

// A strip of 15 cells for a number sprite: cells 1, 3 and 4 are minus, comma and full
// stop, 5 to 14 the digits; 0 and 2 stay empty. The game shows only the left half of
// the separator cells, so comma and stop sit in that half.
Raster digitStrip(int cellW, int cellH, double fontSize, std::uint32_t top, std::uint32_t bottom,
                  std::uint32_t outline, double outlineWidth)
{
    Raster out(cellW * 15, cellH);
    cairo_t* cr = out.cr();
    const Font font{fontSize, true, false};
    const double baseline = cellH / 2.0 + fontSize * 0.37;
    auto glyph = [&](int cell, const std::string& s, double centre) {
        cairo_save(cr);
        cairo_rectangle(cr, cell * cellW, 0, cellW, cellH);
        cairo_clip(cr);
        titleText(cr, s, font, cell * cellW + centre, baseline, Align::Centre, top, bottom, outline, outlineWidth);
        cairo_restore(cr);
    };
    glyph(1, "-", cellW / 2.0);
    glyph(3, ",", cellW / 4.0);
    glyph(4, ".", cellW / 4.0);
    for (int d = 0; d <= 9; ++d)
        glyph(5 + d, std::to_string(d), cellW / 2.0);
    return out;
}

const char* const kPauseWhere = "the pause picture";

// The pause picture's two small lines, one under the other though drawn in two
// pictures, share one size: where one must shrink, both do.
Font pauseLinesFont(cairo_t* cr, double w)
{
    return fittedTogether(cr, {tr("The board is hidden while you rest."), tr("Press any key or click Resume to play on.")},
                          Font{14, true, true}, w - 24, kPauseWhere);
}

} // namespace

Raster background(const Layout& L)
{
    Raster out(640, 480);
    cairo_t* cr = out.cr();
    verticalGradient(cr, 0, 480, 0x1D2739, 0x0E131D);
    cairo_paint(cr);
    lattice(cr, 640, 480, 20, 0x3A4A6C, 0.28);
    radial(cr, 320, 240, 120, 320, 240, 460, {{0, 0x000000, 0}, {1, 0x000000, 0.55}});
    cairo_paint(cr);

    // The frame round the board panel, and behind it (seen only while the board is
    // hidden: on the title screen) a quiet picture of the game.
    const Layout::Place boardAt = L.place(Layout::kBoardPanel);
    const Layout::Size boardSize = L.size(Layout::kBoardPanelSize);
    const double px = boardAt.x, py = boardAt.y, pw = boardSize.width, ph = boardSize.height;
    roundedRect(cr, px - 8, py - 8, pw + 16, ph + 16, 12);
    verticalGradient(cr, py - 8, py + ph + 8, 0x6A7FA6, 0x2B3750);
    cairo_fill(cr);
    roundedRect(cr, px - 3.5, py - 3.5, pw + 7, ph + 7, 6);
    rgb(cr, Colour::gold, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    verticalGradient(cr, py, py + ph, 0x3A3E4A, 0x1E222C);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_clip(cr);
    lattice(cr, 640, 480, 22, 0x8090B0, 0.12);
    const double cx = px + pw / 2, cy = py + ph * 0.42;
    // Only kinds that play on the board (1 to 7) and the stone appear here.
    const int ring[7][3] = {{0, 0, 5}, {0, -1, 1}, {1, -1, 4}, {1, 0, 6}, {0, 1, 3}, {-1, 0, 7}, {-1, -1, 2}};
    for (const auto& b : ring) {
        const double bx = cx + b[0] * 40, by = cy + b[1] * 44 + (b[0] != 0 ? 22 : 0);
        BallArt::draw(cr, bx, by, 20.5, b[2], 0);
    }
    // Balls at rest stand upright, as on the board: a turned emblem reads as another
    // sign (the note as a tick).
    const int row[5] = {2, 4, 0, 6, 1};
    for (int i = 0; i < 5; ++i)
        BallArt::draw(cr, px + 56 + i * 60, py + ph - 70 + (i % 2) * 22, 20.5, row[i], 0);
    titleText(cr, "Sprongle", Font{44, true, false}, cx, py + 84, Align::Centre, 0xFFF3C8, 0xF0A530, 0x2A1600, 2.5);
    const std::string swap = tr("Swap two neighbours to make a line of three");
    const std::string play = tr("Press New Game to play");
    const std::string title = "the title screen's board";
    text(cr, swap, fitted(cr, swap, Font{14, true, true}, pw - 16, title), cx, cy + 128, Align::Centre, Colour::cream);
    text(cr, play, fitted(cr, play, Font{14, true, true}, pw - 16, title), cx, cy + 150, Align::Centre, Colour::gold);
    cairo_restore(cr);

    // The time bar's groove along the bottom, as long as the bar at its fullest, with
    // a small clock at its end and the two keys to remember beside it.
    const Layout::Place bar = L.place(Layout::kTimeBar);
    const double gx = bar.x - 4, gy = bar.y - 4, gh = Size::barH + 8;
    const double gw = 2 * L[Layout::kTimePerLevel] + Size::capW / 2.0 + 8 + gh;
    well(cr, gx, gy, gw, gh, gh / 2);
    const double clockX = gx + gw - gh / 2 - 1, clockY = gy + gh / 2;
    cairo_arc(cr, clockX, clockY, 6.5, 0, 2 * M_PI);
    rgb(cr, Colour::mist);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, clockX, clockY - 4);
    cairo_line_to(cr, clockX, clockY);
    cairo_line_to(cr, clockX + 3, clockY + 1.5);
    cairo_stroke(cr);

    // The right-hand column: one panel behind the displays and the buttons.
    const double colX = 384, colW = 248;
    panel(cr, colX, 104, colW, 328, 10);
    for (const Display& d : displays()) {
        const double y = L[d.entry] - 5;
        well(cr, colX + 8, y, colW - 16, Size::digitH + 10, 6);
        const double room = L[Layout::kDisplaysRight] - d.cells * Size::digitW - 8 - (colX + 18);
        text(cr, d.label, fitted(cr, d.label, Font{13, true, true}, room, "a display's label"), colX + 18, y + 22,
             Align::Left, Colour::mist);
    }
    const double keysX = (gx + gw + colX + colW) / 2, keysY = gy + gh / 2 + 5;
    // TRANSLATORS: the reminder of the two keys, under the buttons; the letters stay P
    // and S, as the keys do.
    const std::string keys = tr("P  pause     S  sound");
    text(cr, keys, fitted(cr, keys, Font{13, true, true}, 2 * (keysX - gx - gw) - 8, "the reminder of the keys"),
         keysX, keysY, Align::Centre, Colour::mist);
    return out;
}

Raster sidebarLogo()
{
    Raster out(Size::sidebarLogoW, Size::sidebarLogoH);
    cairo_t* cr = out.cr();
    const double w = Size::sidebarLogoW;
    // Three balls in a row: the game in one glance.
    for (int i = -1; i <= 1; ++i)
        BallArt::draw(cr, w / 2 + i * 34, 22, 15, 1, 0);
    titleText(cr, "Sprongle", Font{44, true, false}, w / 2, 86, Align::Centre, 0xFFF3C8, 0xF0A530, 0x2A1600, 2.6);
    return out;
}

Raster gameOverBanner()
{
    return banner(Size::bannerW, Size::bannerH, 0xA8262A, tr("GAME OVER"), 40, tr("The time has run out"));
}
Raster levelBanner()
{
    // The bonus is shown on the banner itself, under its line: the star and the points
    // (numbers 17 and 18 of the data file) fall in the dark well left for them.
    const int w = Size::bannerW, h = Size::levelBannerH;
    Raster out(w, h);
    cairo_t* cr = out.cr();
    plate(cr, 0, 0, w, h, 0x1F8A5A);
    const std::string title = tr("LEVEL CLEARED");
    // TRANSLATORS: the level's bonus points appear under this line.
    const std::string line = tr("Well done! Your level bonus:");
    const std::string where = "the level banner";
    titleText(cr, title, fitted(cr, title, Font{34, true, false}, w - 16, where), w / 2.0, 48, Align::Centre,
              0xFFF8E0, 0xF5C445, 0x2A1600, 2.2);
    text(cr, line, fitted(cr, line, Font{15, true, true}, w - 16, where), w / 2.0, 72, Align::Centre, Colour::cream,
         0.92);
    // The points stand under the star's middle, left-aligned: the well runs from under
    // the star to where six digits end.
    roundedRect(cr, 92, 116, 160, 36, 18);
    rgb(cr, 0x0A2A1A, 0.55);
    cairo_fill_preserve(cr);
    rgb(cr, Colour::gold, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return out;
}
Raster demoCaption()
{
    return banner(Size::demoW, Size::demoH, 0x2F62B0, tr("DEMO"), 30, tr("Click or press a key to play"));
}
Raster noMovesBanner()
{
    return banner(Size::noMovesW, Size::noMovesH, 0xB0701A, tr("NO MOVES LEFT"), 28, tr("Clearing the way…"));
}
Raster popupBubble()
{
    // A gold star: the level bonus stands under it, and floating points rise from
    // where it would be.
    Raster out(Size::bonusW, Size::bonusH);
    cairo_t* cr = out.cr();
    const double cx = Size::bonusW / 2.0, cy = Size::bonusH / 2.0 + 1, outer = 19, inner = 8.5;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    rgb(cr, 0x2A1600);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    radial(cr, cx - 4, cy - 6, 1, cx, cy, outer, {{0, 0xFFF8D0}, {0.5, 0xF7C648}, {1, 0xC07A10}});
    cairo_fill(cr);
    return out;
}

Raster timeUpBanner()
{
    Raster out(Size::timeUpW, Size::timeUpH * 2);
    cairo_t* cr = out.cr();
    for (int f = 0; f < 2; ++f) {
        cairo_save(cr);
        cairo_translate(cr, 0, f * Size::timeUpH);
        plate(cr, 0, 0, Size::timeUpW, Size::timeUpH, f == 0 ? 0xC42420 : 0xE8B020);
        const std::string timeUp = tr("TIME UP!");
        titleText(cr, timeUp, fitted(cr, timeUp, Font{40, true, false}, Size::timeUpW - 28, "the time-up banner"),
                  Size::timeUpW / 2.0, Size::timeUpH / 2.0 + 14, Align::Centre,
                  f == 0 ? 0xFFF6B0 : 0xFFFFFF, f == 0 ? 0xF8C030 : 0xFFD0C0, f == 0 ? 0x3A0000 : 0x801010, 2.4);
        cairo_restore(cr);
    }
    return out;
}

void timeBarColours(cairo_t* cr, double x0, double x1)
{
    linear(cr, x0, 0, x1, 0, {{0, 0xDB291F}, {0.25, 0xF58C1A}, {0.5, 0xF7D92E}, {1, 0x40CC4D}});
}

Raster timeBar(const Layout& L)
{
    const int w = 2 * L[Layout::kTimePerLevel] + 4;
    Raster out(w, Size::barH);
    cairo_t* cr = out.cr();
    // Red where the bar ends up when time is short, green where it starts full.
    roundedRect(cr, 0, 0, w + 20, Size::barH, Size::barH / 2.0);
    timeBarColours(cr, 0, w);
    cairo_fill(cr);
    roundedRect(cr, 0, 0, w + 20, Size::barH, Size::barH / 2.0);
    linear(cr, 0, 0, 0, Size::barH,
           {{0, 0xFFFFFF, 0.55}, {0.45, 0xFFFFFF, 0.08}, {0.55, 0x000000, 0}, {1, 0x000000, 0.35}});
    cairo_fill(cr);
    // Tick marks every ten time units.
    for (int x = 20; x < w; x += 20) {
        cairo_move_to(cr, x + 0.5, 3);
        cairo_line_to(cr, x + 0.5, Size::barH - 3);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return out;
}

Raster timeBarCap()
{
    Raster out(Size::capW, Size::capH * 4);
    cairo_t* cr = out.cr();
    for (int f = 0; f < 4; ++f) {
        const double cx = Size::capW / 2.0, cy = f * Size::capH + Size::capH / 2.0;
        const double pulse = 0.75 + 0.25 * std::sin(f * M_PI / 2);
        cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
        radial(cr, cx, cy, 0, cx, cy, 10, {{0, 0xFFFFE6}, {0.35, 0xFFD959, 0.9 * pulse}, {1, 0xFF991A, 0}});
        cairo_fill(cr);
        // Four rays that turn an eighth of a turn each frame: the fuse is burning.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, f * M_PI / 8);
        for (int i = 0; i < 4; ++i) {
            cairo_rotate(cr, M_PI / 2);
            cairo_move_to(cr, 0, -2);
            cairo_line_to(cr, 1.6, -0.2);
            cairo_line_to(cr, 0, 8.5 * pulse + 1);
            cairo_line_to(cr, -1.6, -0.2);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 1, 0.98, 0.8, 0.95);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return out;
}

Raster marker()
{
    Raster out(Size::markerW, Size::markerH * 6);
    cairo_t* cr = out.cr();
    for (int f = 0; f < 6; ++f) {
        const double cx = Size::markerW / 2.0, cy = f * Size::markerH + Size::markerH / 2.0;
        const double pulse = 0.5 + 0.5 * std::cos(f * M_PI / 3);
        // A soft halo and a crisp gold ring, with six beads that travel round it.
        cairo_arc(cr, cx, cy, 24.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.82, 0.3, 0.25 + 0.3 * pulse);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 23.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.7, 1);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            const double a = (i + f / 6.0) * M_PI / 3;
            const double bx = cx + 24 * std::cos(a), by = cy + 24 * std::sin(a);
            cairo_arc(cr, bx, by, 2.6, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.6, 0.35, 0, 1);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    return out;
}

Raster digits()
{
    return digitStrip(Size::digitW, Size::digitH, 21, 0xFFFBEA, 0xF3D890, 0x1A1208, 0.8);
}

Raster popupDigits()
{
    return digitStrip(Size::popupDigitW, Size::popupDigitH, 27, 0xFFF6B0, 0xF39A1A, 0x2A1000, 1.8);
}

Raster pausePicture(const Layout& L)
{
    const auto [w, h] = L.size(Layout::kBoardPanelSize);
    Raster out(w, h);
    cairo_t* cr = out.cr();
    verticalGradient(cr, 0, h, 0x2A3042, 0x151A26);
    cairo_paint(cr);
    lattice(cr, w, h, 22, 0x8090B0, 0.12);
    const double cx = w / 2.0, cy = h * 0.4;
    cairo_arc(cr, cx, cy, 54, 0, 2 * M_PI);
    verticalGradient(cr, cy - 54, cy + 54, 0xF5C445, 0xB07010);
    cairo_fill_preserve(cr);
    rgb(cr, 0x2A1600);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    icon(cr, Icon::Pause, cx, cy, 48, 0x2A1600);
    return out;
}

// The pause picture's words, drawn over it: the game hides them while a panel lies over
// the pause, as in some languages they are wider than the menu and would show at its
// sides. The picture itself keeps only what a panel covers.
Raster pauseKeys(const Layout& L)
{
    // The pause picture's size, so that the words fall in their places on it.
    const auto [w, h] = L.size(Layout::kBoardPanelSize);
    Raster out(w, h);
    cairo_t* cr = out.cr();
    const double cx = w / 2.0, cy = h * 0.4;
    const std::string paused = tr("PAUSED"), hidden = tr("The board is hidden while you rest.");
    titleText(cr, paused, fitted(cr, paused, Font{40, true, false}, w - 24, kPauseWhere), cx, cy + 112,
              Align::Centre, 0xFFF8E0, 0xF5C445, 0x2A1600, 2.2);
    const Font lines = pauseLinesFont(cr, w);
    text(cr, hidden, lines, cx, cy + 148, Align::Centre, Colour::cream);
    text(cr, tr("Press any key or click Resume to play on."), lines, cx, cy + 170, Align::Centre, Colour::gold);
    return out;
}

} // namespace Art
