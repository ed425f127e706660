#include "Art.h"
#include "BallArt.h"
#include "Draw.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>

using namespace Draw;
using Texts::tr;
using Texts::trc;

namespace Art {

Raster menuPicture()
{
    Raster out(Size::menuW, Size::menuH);
    cairo_t* cr = out.cr();
    panel(cr, 1, 1, Size::menuW - 2, Size::menuH - 2, 12);
    const std::string menu = trc("the menu's title", "MENU");
    titleText(cr, menu, fitted(cr, menu, Font{28, true, false}, Size::menuW - 60, "the menu's title"), Size::menuW / 2.0,
              46, Align::Centre, 0xFFF8E0, 0xF5C445, 0x2A1600, 2);
    cairo_move_to(cr, 30, 56.5);
    cairo_line_to(cr, Size::menuW - 30, 56.5);
    rgb(cr, Colour::gold, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return out;
}

Raster scoresLogo()
{
    Raster out(Size::scoresLogoW, Size::scoresLogoH);
    cairo_t* cr = out.cr();
    const double cx = Size::scoresLogoW / 2.0;
    // Gold cups either side of the title.
    for (int side = -1; side <= 1; side += 2) {
        const double x = cx + side * 138;
        icon(cr, Icon::Trophy, x + 1.5, 41.5, 40, 0x000000);
        cairo_save(cr);
        cairo_rectangle(cr, x - 30, 10, 60, 60);
        cairo_clip(cr);
        icon(cr, Icon::Trophy, x, 40, 40, 0xF2B940);
        cairo_restore(cr);
    }
    // Between the two cups.
    const std::string title = tr("HIGH SCORES");
    titleText(cr, title, fitted(cr, title, Font{28, true, false}, 2 * 138 - 40 - 8, "the high-score title"), cx, 52,
              Align::Centre, 0xFFF8E0, 0xF5C445, 0x2A1600, 2.2);
    for (int i = 0; i < 3; ++i)
        BallArt::draw(cr, cx - 26 + i * 26, 68, 8, 4 + i, 0);
    return out;
}

Raster optionsPicture(const Layout& L)
{
    const int o = L.optionsPanel();
    Raster out(Size::optionsW, Size::optionsH);
    cairo_t* cr = out.cr();
    // The panel fills its whole rectangle with its own colour before this picture is
    // drawn; an opaque picture keeps that colour out of the corners.
    verticalGradient(cr, 0, Size::optionsH, Colour::slateLight, Colour::slate);
    cairo_paint(cr);
    panel(cr, 1, 1, Size::optionsW - 2, Size::optionsH - 2, 14);
    const std::string title = tr("OPTIONS");
    // Clear of the close button in the corner, whichever side.
    titleText(cr, title, fitted(cr, title, Font{28, true, false}, 2 * (L[o + Layout::kOptionsClose] - Size::optionsW / 2.0) - 12, "the options' title"),
              Size::optionsW / 2.0, 44, Align::Centre, 0xFFF8E0, 0xF5C445, 0x2A1600, 2);
    const Font plainLabel{16, true, true};
    // A label on the left runs up to the control beside it. The column is narrow (the
    // full-screen box stands close to the edge), so a label may go down to two thirds
    // of its size.
    auto label = [&](const std::string& s, double controlX) {
        return fitted(cr, s, plainLabel, controlX - 8 - 28, "the options' labels", 2.0 / 3);
    };

    // Full screen: a box for the check mark.
    const auto [markX, markY] = L.place(o + Layout::kOptionsFullScreenMark);
    well(cr, markX - 4, markY - 4, Size::checkSize + 8, Size::checkSize + 8, 5);
    const std::string fullScreen = tr("Full screen");
    text(cr, fullScreen, label(fullScreen, markX - 4), 28, markY + 18, Align::Left, Colour::cream);
    // Scale to fit: a second box on the same row, its right edge under the close
    // button's, where the game puts its mark. Its label runs right up to it and stays
    // clear of the full-screen box.
    const double fitX = L[o + Layout::kOptionsClose] + Size::closeSize - 4 - Size::checkSize;
    well(cr, fitX - 4, markY - 4, Size::checkSize + 8, Size::checkSize + 8, 5);
    // TRANSLATORS: a check box: the picture grows to fill the window or screen by any
    // amount; without it, only to whole multiples (sharper, with wider borders).
    const std::string scaleToFit = tr("Scale to fit");
    const double fitRoom = fitX - 4 - 8 - (markX + Size::checkSize + 4 + 24);
    text(cr, scaleToFit, fitted(cr, scaleToFit, plainLabel, fitRoom, "the options' labels"), fitX - 4 - 8,
         markY + 18, Align::Right, Colour::cream);

    // Two volume sliders: the knob's left edge runs from the base to base + 255.
    // TRANSLATORS: the two volume sliders: sound effects and music.
    const std::string names[2] = {tr("Effects"), tr("Music")};
    const std::string quiet = tr("quiet"), loud = tr("loud");
    const Font ends{10, false, true};
    for (int s = 0; s < 2; ++s) {
        const auto [base, knobY] = L.place(o + (s == 0 ? Layout::kOptionsEffectsSlider : Layout::kOptionsMusicSlider));
        const double cy = knobY + Size::knobH / 2.0;
        const double x0 = base + Size::knobW / 2.0, x1 = x0 + 255;
        well(cr, x0 - 6, cy - 6, x1 - x0 + 12, 12, 6);
        // A wedge that widens toward the loud end.
        cairo_move_to(cr, x0, cy + 1);
        cairo_line_to(cr, x1, cy - 3);
        cairo_line_to(cr, x1, cy + 3);
        cairo_close_path(cr);
        linear(cr, x0, 0, x1, 0, {{0, 0x4073B3}, {1, Colour::gold}});
        cairo_fill(cr);
        text(cr, names[s], label(names[s], x0 - 6), 28, cy + 6, Align::Left, Colour::cream);
        // The two ends' words stay within the panel and apart from each other.
        const double endRoom = std::min(2 * (Size::optionsW - 10 - x1), (x1 - x0) / 2);
        text(cr, quiet, fitted(cr, quiet, ends, endRoom, "a slider's end"), x0, cy + 20, Align::Centre, Colour::mist);
        text(cr, loud, fitted(cr, loud, ends, endRoom, "a slider's end"), x1, cy + 20, Align::Centre, Colour::mist);
    }

    const std::string difficulty = tr("Difficulty");
    const Layout::Place normalAt = L.place(o + Layout::kOptionsNormal);
    text(cr, difficulty, label(difficulty, normalAt.x), 28, normalAt.y + 23, Align::Left, Colour::cream);
    const std::string easy = tr("Easy: one colour fewer, a slower clock, half the points");
    text(cr, easy, fitted(cr, easy, Font{11, false, true}, Size::optionsW - 24, "the options panel"),
         Size::optionsW / 2.0, normalAt.y + Size::difficultyH + 16, Align::Centre, Colour::mist);
    // Right-aligned before the version number, and clear of the high-score button.
    const std::string version = tr("Version");
    const Layout::Place versionAt = L.place(o + Layout::kOptionsVersion);
    const double versionRoom = versionAt.x - 6 - (L[o + Layout::kOptionsScores] + Size::scoresButtonW + 6);
    text(cr, version, fitted(cr, version, Font{12, false, true}, versionRoom, "the options panel"), versionAt.x - 6,
         versionAt.y, Align::Right, Colour::mist);
    return out;
}

Raster scoresPanel(const Layout& L)
{
    const auto [w, h] = L.size(L.highScoresSize());
    Raster out(w, h);
    cairo_t* cr = out.cr();
    // Opaque to its corners, like the options panel, so the panel's own fill never shows.
    verticalGradient(cr, 0, h, Colour::slateLight, Colour::slate);
    cairo_paint(cr);
    panel(cr, 1, 1, w - 2, h - 2, 14);
    return out;
}

Raster confirmPicture()
{
    const int w = Size::confirmW, h = Size::confirmH;
    Raster out(w, h);
    cairo_t* cr = out.cr();
    // A soft shadow lifts the question off the veiled screen.
    for (int i = 6; i >= 1; --i) {
        roundedRect(cr, 6 - i * 0.5, 8 - i * 0.5, w - 12 + i, h - 12 + i, 16);
        rgb(cr, 0x000000, 0.06);
        cairo_fill(cr);
    }
    panel(cr, 3, 3, w - 8, h - 10, 14);
    cairo_move_to(cr, 30, 56.5);
    cairo_line_to(cr, w - 30, 56.5);
    rgb(cr, Colour::gold, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return out;
}

Raster confirmBackdrop()
{
    Raster out(640, 480);
    cairo_t* cr = out.cr();
    rgb(cr, Colour::night, 0.62);
    cairo_paint(cr);
    return out;
}

Raster focusRing(int controlW, int controlH)
{
    const int m = Size::focusMargin;
    Raster out(controlW + 2 * m, controlH + 2 * m);
    cairo_t* cr = out.cr();
    // The gold of a highlighted button's ring, with a faint glow outside it.
    roundedRect(cr, 1.5, 1.5, controlW + 2 * m - 3, controlH + 2 * m - 3, 7);
    rgb(cr, Colour::gold, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 2.5, 2.5, controlW + 2 * m - 5, controlH + 2 * m - 5, 6);
    rgb(cr, Colour::gold);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    return out;
}

Raster checkMark()
{
    Raster out(Size::checkSize, Size::checkSize);
    cairo_t* cr = out.cr();
    const double c = Size::checkSize / 2.0;
    icon(cr, Icon::Check, c + 0.5, c + 1, Size::checkSize * 0.95, 0x0B3A12);
    icon(cr, Icon::Check, c, c, Size::checkSize * 0.8, 0x6CE07A);
    return out;
}

Raster knob()
{
    Raster out(Size::knobW, Size::knobH);
    cairo_t* cr = out.cr();
    roundedRect(cr, 1, 1, Size::knobW - 2, Size::knobH - 2, 5);
    verticalGradient(cr, 0, Size::knobH, 0xFFE9A8, 0xC08418);
    cairo_fill_preserve(cr);
    rgb(cr, 0x3A2400);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, Size::knobW / 2.0 + i * 4, 8);
        cairo_line_to(cr, Size::knobW / 2.0 + i * 4, Size::knobH - 8);
    }
    rgb(cr, 0x6A4500, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return out;
}

} // namespace Art
