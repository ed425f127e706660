/*
 * Paints the balls with cairo and lays them out as a sheet, one row for each kind, one column for
 * each step of the roll, and a last row for the blink. strip() calls draw() once per cell; draw()
 * hands kind 0 to the stone's own painter and builds the others in layers, from body and emblem to
 * shade, gloss and rim. The order of the layers matters, as each covers part of the one before.
 * The emblem functions only add a path, in units where the emblem spans about -1 to 1 with y
 * pointing down, and leave scaling, turning and painting to draw().
 */
#include "BallArt.h"

#include "Draw.h"

#include <cmath>

namespace BallArt {

namespace {

// Colours are 0xRRGGBB. The edge colour outlines the emblem, and the lit, shaded and rim tones are
// derived from the base. The stone's greys are written out in stone(), so its row here sets just
// what colour() returns.
struct Look {
    std::uint32_t base;
    std::uint32_t emblem;
    std::uint32_t edge;
};

// Hues spread round the colour wheel, with the emblem dark on the light balls and
// light on the dark ones so that it always stands out.
const Look kLooks[kKinds] = {
    {0x7D7B76, 0x000000, 0x000000}, // stone
    {0xE0302C, 0xFFE3E0, 0x5A0A08}, // red: heart
    {0xF38A1A, 0xFFF0D8, 0x6A3000}, // orange: crescent moon
    {0xF4D335, 0x6A4A00, 0xFFF6C0}, // yellow: lightning bolt
    {0x3CB648, 0xE6FFE0, 0x0B4212}, // green: leaf
    {0x22C1D8, 0x07414C, 0xD8FBFF}, // cyan: drop
    {0x3461E2, 0xE2EAFF, 0x0A1C5C}, // blue: note
    {0x9945D4, 0xF3E2FF, 0x32104E}, // purple: spade
    {0xF25CB2, 0xFFE6F4, 0x5C0E3A}, // pink: club
    {0xE4E2EC, 0x4B3C8C, 0xFFFFFF}, // pearl: eye, the one that blinks
};

// Starts at the bottom tip, climbs the left side to the notch at (0, -0.42) and comes down the
// mirrored right side.
void heart(cairo_t* cr)
{
    cairo_move_to(cr, 0, 0.9);
    cairo_curve_to(cr, -1.15, 0.05, -0.78, -1.0, 0, -0.42);
    cairo_curve_to(cr, 0.78, -1.0, 1.15, 0.05, 0, 0.9);
    cairo_close_path(cr);
}

void crescent(cairo_t* cr)
{
    // Outer circle radius R at the origin, bite of radius r centred at (dx, dy): the
    // path runs along the outer arc between the two crossing points and back along the bite.
    const double R = 0.92, r = 0.74, dx = 0.42, dy = -0.26;
    // The circles must cross, which needs d between R - r = 0.18 and R + r = 1.66; here it is
    // about 0.49. Outside that range the square root below would be of a negative number.
    const double d = std::hypot(dx, dy);
    // The line through both crossing points lies at distance a from the origin towards the bite,
    // and h is half the length between them. With these numbers a is about 0.55 and h about 0.74,
    // so the points are near (0.86, 0.34) and (0.08, -0.92).
    const double a = (R * R - r * r + d * d) / (2 * d);
    const double h = std::sqrt(R * R - a * a);
    const double ux = dx / d, uy = dy / d;
    const double px = a * ux, py = a * uy;
    const double x1 = px + h * -uy, y1 = py + h * ux, x2 = px - h * -uy, y2 = py - h * ux;
    const double outerFrom = std::atan2(y1, x1), outerTo = std::atan2(y2, x2);
    const double biteFrom = std::atan2(y2 - dy, x2 - dx), biteTo = std::atan2(y1 - dy, x1 - dx);
    cairo_new_sub_path(cr);
    // cairo_arc adds full turns until the end angle exceeds the start, so this runs from about 22
    // to 275 degrees, the long way round through the bottom and left. The negative arc returns
    // along the bite's left side; swapping the two calls' directions would trace the wrong halves.
    cairo_arc(cr, 0, 0, R, outerFrom, outerTo);
    cairo_arc_negative(cr, dx, dy, r, biteFrom, biteTo);
    cairo_close_path(cr);
}

void bolt(cairo_t* cr)
{
    const double p[][2] = {{0.22, -1.0}, {-0.58, 0.14}, {-0.06, 0.14}, {-0.28, 1.0}, {0.6, -0.22}, {0.06, -0.22}};
    cairo_move_to(cr, p[0][0], p[0][1]);
    for (int i = 1; i < 6; ++i)
        cairo_line_to(cr, p[i][0], p[i][1]);
    cairo_close_path(cr);
}

void leaf(cairo_t* cr)
{
    cairo_save(cr);
    // Points are transformed as they are added, so the path keeps its tilt after cairo_restore.
    // Blade and stalk overlap and run the same way round; under cairo's default winding rule the
    // overlap would become a hole if one were reversed.
    cairo_rotate(cr, 0.45);
    cairo_move_to(cr, 0, -1.0);
    cairo_curve_to(cr, 0.9, -0.55, 0.72, 0.45, 0, 0.72);
    cairo_curve_to(cr, -0.72, 0.45, -0.9, -0.55, 0, -1.0);
    cairo_close_path(cr);
    // The stalk.
    cairo_move_to(cr, -0.08, 0.6);
    cairo_line_to(cr, 0.08, 0.6);
    cairo_line_to(cr, 0.12, 1.02);
    cairo_line_to(cr, -0.06, 1.02);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void drop(cairo_t* cr)
{
    cairo_move_to(cr, 0, -1.0);
    cairo_curve_to(cr, 0.28, -0.52, 0.72, -0.1, 0.72, 0.32);
    // With y pointing down, angles 0 to pi are the lower half of the circle. The arc begins at
    // (0.72, 0.32), exactly where the curve before it ended, so no joining line appears.
    cairo_arc(cr, 0, 0.32, 0.72, 0, M_PI);
    cairo_curve_to(cr, -0.72, -0.1, -0.28, -0.52, 0, -1.0);
    cairo_close_path(cr);
}

void note(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, -0.22, 0.58);
    cairo_rotate(cr, -0.4);
    // Squashes the unit circle into the slanted oval of the note's head. The scale is undone
    // before anything is stroked, so it shapes the oval without distorting its outline.
    cairo_scale(cr, 0.42, 0.3);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 0.08, -0.95, 0.16, 1.5);
    cairo_move_to(cr, 0.08, -0.95);
    cairo_curve_to(cr, 0.35, -0.75, 0.8, -0.6, 0.62, -0.05);
    cairo_curve_to(cr, 0.6, -0.42, 0.4, -0.5, 0.24, -0.55);
    cairo_close_path(cr);
}

void spade(cairo_t* cr)
{
    cairo_move_to(cr, 0, -0.98);
    cairo_curve_to(cr, 0.35, -0.55, 1.02, -0.25, 0.82, 0.26);
    cairo_curve_to(cr, 0.66, 0.62, 0.22, 0.56, 0.07, 0.3);
    cairo_line_to(cr, 0.28, 0.98);
    cairo_line_to(cr, -0.28, 0.98);
    cairo_line_to(cr, -0.07, 0.3);
    cairo_curve_to(cr, -0.22, 0.56, -0.66, 0.62, -0.82, 0.26);
    cairo_curve_to(cr, -1.02, -0.25, -0.35, -0.55, 0, -0.98);
    cairo_close_path(cr);
}

void club(cairo_t* cr)
{
    const double c[][2] = {{0, -0.5}, {-0.48, 0.08}, {0.48, 0.08}};
    for (const auto& p : c) {
        // Without a new sub-path, cairo would draw a line from the end of one circle to the start
        // of the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p[0], p[1], 0.38, 0, 2 * M_PI);
    }
    cairo_move_to(cr, 0, -0.1);
    cairo_line_to(cr, 0.3, 0.98);
    cairo_line_to(cr, -0.3, 0.98);
    cairo_close_path(cr);
}

void eyeShape(cairo_t* cr)
{
    cairo_move_to(cr, -1.0, 0.05);
    cairo_curve_to(cr, -0.5, -0.72, 0.5, -0.72, 1.0, 0.05);
    cairo_curve_to(cr, 0.5, 0.72, -0.5, 0.72, -1.0, 0.05);
    cairo_close_path(cr);
}

// Adds the path for kinds 1 to 8; draw() has already sent the stone and the blinking eye to their
// own painters.
void emblemPath(cairo_t* cr, int kind)
{
    switch (kind) {
    case 1: heart(cr); break;
    case 2: crescent(cr); break;
    case 3: bolt(cr); break;
    case 4: leaf(cr); break;
    case 5: drop(cr); break;
    case 6: note(cr); break;
    case 7: spade(cr); break;
    case 8: club(cr); break;
    default: eyeShape(cr); break;
    }
}

// The eye of kind 9: white, an iris in the emblem colour, a glint, and a brow that
// makes its turning visible. `lid` 0 (open) to 1 (shut) lowers the eyelid.
void eye(cairo_t* cr, const Look& look, double lid)
{
    // The clip set below lasts until the matching restore. It confines iris, glint and lid to the
    // almond, while the brow lies above it and has to be drawn afterwards.
    cairo_save(cr);
    eyeShape(cr);
    Draw::rgb(cr, look.edge);
    cairo_set_line_width(cr, 0.3);
    // Stroked before the white fill, which then hides the inner half of the line and leaves 0.15
    // of edge showing outside.
    cairo_stroke_preserve(cr);
    Draw::rgb(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_arc(cr, 0, 0.05, 0.44, 0, 2 * M_PI);
    Draw::rgb(cr, look.emblem);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0.05, 0.2, 0, 2 * M_PI);
    Draw::rgb(cr, 0x0A0A14);
    cairo_fill(cr);
    cairo_arc(cr, -0.13, -0.09, 0.1, 0, 2 * M_PI);
    Draw::rgb(cr, 0xFFFFFF);
    cairo_fill(cr);
    if (lid > 0) {
        // Lower edge of the lid: 0.2 puts it at -0.41, and 1 at 0.75, below the almond's lowest
        // point near 0.55, so the eye is fully covered.
        const double bottom = -0.7 + 1.45 * lid;
        cairo_rectangle(cr, -1.2, -1.2, 2.4, bottom + 1.2);
        Draw::rgb(cr, Draw::shade(look.base, 0.92));
        cairo_fill(cr);
        cairo_move_to(cr, -1.0, bottom);
        cairo_line_to(cr, 1.0, bottom);
        Draw::rgb(cr, Draw::shade(look.emblem, 0.7));
        cairo_set_line_width(cr, 0.12);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    // The clip used up the earlier path, so the almond is added again. Its outline goes over the
    // lid and hides where the lid was cut off.
    eyeShape(cr);
    Draw::rgb(cr, Draw::shade(look.emblem, 0.6));
    cairo_set_line_width(cr, 0.12);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.72, -0.72);
    cairo_curve_to(cr, -0.3, -1.0, 0.3, -1.0, 0.78, -0.66);
    cairo_set_line_width(cr, 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A fixed scatter of flecks and two cracks for the stone; turning the stone turns them.
struct Fleck {
    // Angle in radians, distance from the centre and dot radius in pixels; light is 1 for a pale
    // fleck and 0 for a dark one.
    double angle, radius, size, light;
};

// A linear congruential generator that relies on 32-bit unsigned wrap-around. The low bits of such
// a generator are poor: the lowest just alternates, and as each fleck takes four numbers, all
// flecks would come out the same shade without the shift.
std::uint32_t lcg(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void stone(cairo_t* cr, double cx, double cy, double r, double turn)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A slightly lumpy outline: a boulder, not a ball.
    const double bumps[14] = {1.0, 0.95, 0.99, 0.93, 0.97, 1.0, 0.94, 0.98, 0.92, 0.99, 0.96, 0.93, 1.0, 0.95};
    // Runs to 14 inclusive so that the last curve returns to the first bump. The turn goes into
    // the angles here, not into the context, because the light painted next must stay put.
    for (int i = 0; i <= 14; ++i) {
        const double a = turn + 2 * M_PI * i / 14;
        const double rr = r * bumps[i % 14];
        if (i == 0)
            cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else {
            const double am = turn + 2 * M_PI * (i - 0.5) / 14;
            // Both control points sit near the middle of the side, at the mean of its two bumps
            // pushed out by 2 percent: bumps 1.0 and 0.95 give 0.9945 r. This rounds the side
            // outwards.
            const double rm = r * (bumps[(i - 1) % 14] + bumps[i % 14]) / 2 * 1.02;
            cairo_curve_to(cr, rm * std::cos(am - 0.08), rm * std::sin(am - 0.08), rm * std::cos(am + 0.08),
                           rm * std::sin(am + 0.08), rr * std::cos(a), rr * std::sin(a));
        }
    }
    cairo_close_path(cr);
    // Clipping consumes the path, so a copy is kept for the outline stroked at the end. The copy
    // is owned here and must be destroyed.
    cairo_path_t* outline = cairo_copy_path(cr);
    Draw::radial(cr, -0.3 * r, -0.35 * r, 0.1 * r, 0, 0, r, {{0, 0xA8A69E}, {0.7, 0x73706B}, {1, 0x403E3C}});
    cairo_fill_preserve(cr);
    cairo_clip(cr);

    // The same seed on each call gives the same flecks in every frame; otherwise the stone would
    // flicker as it rolls.
    std::uint32_t seed = 12345;
    cairo_save(cr);
    cairo_rotate(cr, turn);
    for (int i = 0; i < 46; ++i) {
        // The braces evaluate left to right, so the sequence is fixed. The square root spreads
        // flecks evenly by area: a draw of 250 gives half of the 0.92 r limit, so about a quarter
        // of them fall within that half.
        Fleck f{(lcg(seed) % 6283) / 1000.0, std::sqrt((lcg(seed) % 1000) / 1000.0) * r * 0.92,
                0.6 + (lcg(seed) % 100) / 60.0, (lcg(seed) % 2) ? 1.0 : 0.0};
        cairo_arc(cr, f.radius * std::cos(f.angle), f.radius * std::sin(f.angle), f.size, 0, 2 * M_PI);
        if (f.light > 0)
            cairo_set_source_rgba(cr, 0.82, 0.8, 0.76, 0.55);
        else
            cairo_set_source_rgba(cr, 0.12, 0.12, 0.11, 0.55);
        cairo_fill(cr);
    }
    // Cracks.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double crack1[][2] = {{-0.95, -0.2}, {-0.5, -0.1}, {-0.3, 0.18}, {0.05, 0.22}, {0.2, 0.55}};
    const double crack2[][2] = {{0.35, -0.92}, {0.28, -0.5}, {0.55, -0.3}, {0.62, 0.05}};
    for (auto* crack : {&crack1[0], &crack2[0]}) {
        // The cracks have different lengths, which a pointer to the first point does not carry. A
        // point added to either must be counted here.
        const int n = crack == &crack1[0] ? 5 : 4;
        // A dark line first, then a thinner pale one shifted 0.9 pixels, which reads as the lit
        // lip of a groove.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < n; ++i) {
                const double x = crack[i][0] * r + (pass ? 0.9 : 0), y = crack[i][1] * r + (pass ? 0.9 : 0);
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            if (pass == 0)
                cairo_set_source_rgba(cr, 0.1, 0.1, 0.09, 0.85);
            else
                cairo_set_source_rgba(cr, 0.8, 0.78, 0.72, 0.35);
            cairo_set_line_width(cr, pass == 0 ? 1.6 : 0.8);
            cairo_stroke(cr);
        }
    }
    // Undoes the turn but keeps the clip, which was set before the inner save. The paint below
    // therefore covers the stone alone, with its light unturned.
    cairo_restore(cr);

    // Matte light from the top left and a heavy shade at the bottom right; no gloss.
    Draw::linear(cr, -r, -r, r, r, {{0, 0xFFFFF2, 0.18}, {0.55, 0x000000, 0}, {1, 0x000000, 0.45}});
    cairo_paint(cr);
    // Lets the outline show at its full width, half of it outside the old clip. The final restore
    // brings back whatever clip the caller had.
    cairo_reset_clip(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.07, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

std::uint32_t colour(int kind) { return kLooks[kind].base; }

// The kind indexes kLooks unchecked, so it must be below kKinds. A negative blink means the eye is
// open and turns with the roll; from 0 up it picks a step of the blink and holds the eye upright.
void draw(cairo_t* cr, double cx, double cy, double r, int kind, int roll, int blink)
{
    // The frames share out one full turn, so the step after the last is the first again.
    const double turn = 2 * M_PI * roll / kRollFrames;
    if (kind == 0) {
        stone(cr, cx, cy, r, turn);
        return;
    }
    const Look& look = kLooks[kind];
    cairo_save(cr);
    cairo_translate(cr, cx, cy);

    // Body: light falls from the top left.
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    Draw::radial(cr, -0.38 * r, -0.42 * r, 0.05 * r, -0.1 * r, -0.1 * r, 1.12 * r,
                 {{0, Draw::mix(look.base, 0xFFFFFF, 0.45)}, {0.45, look.base}, {1, Draw::shade(look.base, 0.42)}});
    cairo_fill(cr);

    // The emblem turns with the ball; the light does not.
    cairo_save(cr);
    cairo_arc(cr, 0, 0, r - 1, 0, 2 * M_PI);
    cairo_clip(cr);
    // An emblem reaching 1 in its own units reaches 0.52 r on the ball. Line widths scale too:
    // with r = 18.5 the 0.26 outline is about 2.5 pixels.
    const double s = r * 0.52;
    cairo_scale(cr, s, s);
    cairo_rotate(cr, kind == 9 && blink >= 0 ? 0 : turn);
    if (kind == 9) {
        // The lid falls, stays shut for two steps and rises. Five steps exist, so blink must stay
        // below 5.
        const double lids[5] = {0.45, 1.0, 1.0, 0.55, 0.2};
        eye(cr, look, blink >= 0 ? lids[blink] : 0);
    } else {
        emblemPath(cr, kind);
        Draw::rgb(cr, look.edge, 0.85);
        cairo_set_line_width(cr, 0.26);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        Draw::rgb(cr, look.emblem);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // Shade over the emblem too, so it sits on the curved surface.
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    Draw::radial(cr, -0.3 * r, -0.35 * r, 0.3 * r, 0, 0, r, {{0, 0x000000, 0}, {0.75, 0x000000, 0.08}, {1, 0x000000, 0.42}});
    cairo_fill(cr);

    // Gloss: a broad soft sheen and a small sharp spot.
    cairo_save(cr);
    cairo_translate(cr, -0.3 * r, -0.48 * r);
    cairo_scale(cr, 0.62 * r, 0.36 * r);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The scale is dropped once the oval is in the path, because the gradient below is given in
    // pixels from the ball's centre.
    cairo_restore(cr);
    Draw::linear(cr, 0, -0.85 * r, 0, -0.1 * r, {{0, 0xFFFFFF, 0.78}, {1, 0xFFFFFF, 0}});
    cairo_fill(cr);
    cairo_arc(cr, -0.42 * r, -0.5 * r, 0.11 * r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    // Light bounced back from below.
    cairo_arc(cr, 0, 0, r - 1.2, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // A dark rim keeps the ball crisp on the grey board.
    cairo_arc(cr, 0, 0, r - 0.4, 0, 2 * M_PI);
    Draw::rgb(cr, Draw::shade(look.base, 0.25), 0.75);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Raster strip(int cell)
{
    Raster out(cell * kRollFrames, cell * (kKinds + 1));
    // Leaves 1.5 pixels between ball and cell edge, room for the rim's soft edge. A cell of 40
    // gives r = 18.5, and frame 2 of kind 3 is centred at (100, 140).
    const double r = cell / 2.0 - 1.5;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int f = 0; f < kRollFrames; ++f)
            draw(out.cr(), f * cell + cell / 2.0, kind * cell + cell / 2.0, r, kind, f);
    // The extra row shows kind 9 unrolled, with the column as the blink step. It has kRollFrames
    // columns like the rest, so raising that above 5 needs more lid positions in draw().
    for (int f = 0; f < kRollFrames; ++f)
        draw(out.cr(), f * cell + cell / 2.0, kKinds * cell + cell / 2.0, r, 9, 0, f);
    return out;
}

} // namespace BallArt
