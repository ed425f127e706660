/*
 * Draws the look shared by the pictures: colours and gradients, fitted text, framed surfaces,
 * icons and buttons, all through the cairo context passed in. The colour and gradient helpers only
 * set the context's source, and the shape helpers only add to its path, so a caller sets both and
 * then fills or strokes. The larger drawing functions do this themselves between a save and a
 * restore, which keeps their colour and line settings from leaking to the caller. Text is measured
 * and drawn through TextLayout, and labels pass through the fitting functions first, so that a
 * long translation shrinks before it is reported as too wide.
 */
#include "Draw.h"

#include "TextLayout.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>

namespace Draw {

namespace {

constexpr double kButtonPadding = 5;

double channel(std::uint32_t c, int shift) { return ((c >> shift) & 255) / 255.0; }

// Turns an anchor into the left edge that the layout is drawn from: for a text 40 wide at x = 100
// that is 100, 80 or 60 for left, centre and right.
double alignedX(double width, double x, Align align)
{
    return align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
}

} // namespace

void rgb(cairo_t* cr, std::uint32_t c, double alpha)
{
    cairo_set_source_rgba(cr, channel(c, 16), channel(c, 8), channel(c, 0), alpha);
}

// Blends channel by channel: t = 0 gives a, t = 1 gives b. A t outside that range can't spill into
// a neighbouring channel, because each result is clamped to 0..255 before it is shifted back. The
// bits above the low 24 are dropped.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double v = ((a >> shift) & 255) * (1 - t) + ((b >> shift) & 255) * t;
        out |= static_cast<std::uint32_t>(std::clamp(std::lround(v), 0l, 255l)) << shift;
    }
    return out;
}

// Below 1 the factor is the share of the colour kept against black; above 1 the excess is the
// share of white. So 1.12 mixes in 12% white, turning a channel of 47 into 72, and 2 or more gives
// pure white.
std::uint32_t shade(std::uint32_t colour, double factor)
{
    return factor < 1 ? mix(0x000000, colour, factor) : mix(colour, 0xFFFFFF, std::min(1.0, factor - 1));
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Capping the radius at half the shorter side keeps the corner arcs from overlapping; a very
    // large r gives fully round ends.
    r = std::min({r, w / 2, h / 2});
    // Starts a separate piece of path, so no line runs in from the current point and several
    // rectangles can be gathered for one fill. The straight sides come from cairo_arc, which joins
    // each arc to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

namespace {

// Takes over the caller's reference to the pattern. The context holds its own reference once the
// pattern is its source, so destroying it here frees nothing still in use, and the callers must
// not touch it again.
void useStops(cairo_t* cr, cairo_pattern_t* p, std::initializer_list<Stop> stops)
{
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, channel(s.colour, 16), channel(s.colour, 8), channel(s.colour, 0),
                                          s.alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

} // namespace

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops)
{
    useStops(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
            std::initializer_list<Stop> stops)
{
    useStops(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops);
}

void verticalGradient(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom)
{
    linear(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
}

const char* fontFamily(const Font& font)
{
    return font.condensed ? kCondensedFamily : kSansFamily;
}

double textWidth(cairo_t* cr, const std::string& s, const Font& font) { return TextLayout(cr, s, font).width(); }

// Measures afresh at every size tried. With size 15 and the limit of 0.75 the floor is 11.25, so
// the last size tried is 11.5. If that is still too wide, the excess width is reported and the
// font is returned all the same, so the result is not a promise that the text fits.
Font fitted(cairo_t* cr, const std::string& s, Font font, double maxWidth, const std::string& where,
           double smallest)
{
    const double width = textWidth(cr, s, font);
    if (width <= maxWidth)
        return font;
    // Shrinking by half a point at a time keeps the text as large as the box allows.
    Font smaller = font;
    while (smaller.size - 0.5 >= font.size * smallest) {
        smaller.size -= 0.5;
        if (textWidth(cr, s, smaller) <= maxWidth)
            return smaller;
    }
    Texts::overflow(s, textWidth(cr, s, smaller) - maxWidth, where);
    return smaller;
}

// Each text is fitted from the original font, so their order doesn't matter and each one that
// can't fit is reported. An empty list gives the font back unchanged.
Font fittedTogether(cairo_t* cr, const std::vector<std::string>& texts, Font font, double maxWidth,
                    const std::string& where)
{
    Font smallest = font;
    for (const std::string& s : texts)
        if (const Font f = fitted(cr, s, font, maxWidth, where); f.size < smallest.size)
            smallest = f;
    return smallest;
}

void text(cairo_t* cr, const std::string& s, const Font& font, double x, double baseline, Align align,
          std::uint32_t colour, double alpha)
{
    cairo_save(cr);
    const TextLayout layout(cr, s, font);
    rgb(cr, colour, alpha);
    layout.show(alignedX(layout.width(), x, align), baseline);
    cairo_restore(cr);
}

void titleText(cairo_t* cr, const std::string& s, const Font& font, double x, double baseline, Align align,
               std::uint32_t top, std::uint32_t bottom, std::uint32_t outline, double outlineWidth)
{
    cairo_save(cr);
    const TextLayout layout(cr, s, font);
    const double left = alignedX(layout.width(), x, align);
    // Shadow first, then the outline, then the gradient face on top of both.
    layout.path(left + outlineWidth * 0.6, baseline + outlineWidth * 0.9);
    rgb(cr, 0x000000, 0.45);
    cairo_set_line_width(cr, outlineWidth * 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    layout.path(left, baseline);
    rgb(cr, outline);
    // A stroke lies half on each side of its path, so double the width leaves outlineWidth showing
    // outside the letters; the gradient fill then covers the inner half.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    verticalGradient(cr, baseline - font.size * 0.75, baseline, top, bottom);
    cairo_fill(cr);
    cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    verticalGradient(cr, y, y + h, Colour::slateLight, Colour::slate);
    cairo_fill_preserve(cr);
    rgb(cr, Colour::steel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The half-pixel inset puts the one-pixel line on whole pixels when x and y are whole. The
    // radius shrinks with the inset so that the line follows the outer corner.
    roundedRect(cr, x + 4.5, y + 4.5, w - 9, h - 9, std::max(1.0, radius - 4));
    rgb(cr, Colour::gold, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void well(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    verticalGradient(cr, y, y + h, 0x080B12, 0x151C2B);
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    cairo_set_line_width(cr, 1);
    verticalGradient(cr, y, y + h, 0x000000, 0x4A5A7A);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Corner i lies at i times 60 degrees, starting at (cx + r, cy), so the shape is 2r wide and about
// 1.73r high. It only adds the path; the caller paints it.
void hexagonPath(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3 * i;
        const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

// Draws within a box of about s by s centred on (cx, cy); the shapes are given in h, half that
// size, so they scale with it.
void icon(cairo_t* cr, Icon which, double cx, double cy, double s, std::uint32_t colour)
{
    cairo_save(cr);
    rgb(cr, colour);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double h = s / 2;
    switch (which) {
    case Icon::None:
        break;
    case Icon::Play:
        cairo_move_to(cr, cx - h * 0.6, cy - h);
        cairo_line_to(cr, cx + h * 0.9, cy);
        cairo_line_to(cr, cx - h * 0.6, cy + h);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Pause:
        roundedRect(cr, cx - h * 0.8, cy - h, h * 0.55, s, 1.5);
        roundedRect(cr, cx + h * 0.25, cy - h, h * 0.55, s, 1.5);
        cairo_fill(cr);
        break;
    case Icon::Close:
        cairo_set_line_width(cr, s * 0.2);
        cairo_move_to(cr, cx - h * 0.7, cy - h * 0.7);
        cairo_line_to(cr, cx + h * 0.7, cy + h * 0.7);
        cairo_move_to(cr, cx + h * 0.7, cy - h * 0.7);
        cairo_line_to(cr, cx - h * 0.7, cy + h * 0.7);
        cairo_stroke(cr);
        break;
    case Icon::Next:
    case Icon::Previous: {
        // Mirrors the one chevron left to right, so both arrows share the same points.
        const double d = which == Icon::Next ? 1 : -1;
        cairo_set_line_width(cr, s * 0.2);
        cairo_move_to(cr, cx - d * h * 0.35, cy - h * 0.8);
        cairo_line_to(cr, cx + d * h * 0.45, cy);
        cairo_line_to(cr, cx - d * h * 0.35, cy + h * 0.8);
        cairo_stroke(cr);
        break;
    }
    case Icon::Globe:
        cairo_set_line_width(cr, s * 0.1);
        cairo_arc(cr, cx, cy, h * 0.9, 0, 2 * M_PI);
        cairo_stroke(cr);
        // The narrow ellipse is a circle laid down under a squeezed scale. The path outlives the
        // restore, and stroking only after it keeps the line evenly thick instead of squeezed as
        // well.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 0.42, 1);
        cairo_arc(cr, 0, 0, h * 0.9, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - h * 0.9, cy);
        cairo_line_to(cr, cx + h * 0.9, cy);
        cairo_stroke(cr);
        break;
    case Icon::Magic: {
        // A four-pointed sparkle: the game makes a move for you.
        cairo_move_to(cr, cx, cy - h);
        // Both control points of each curve sit close to the centre, which pulls the sides inward
        // and leaves four sharp points.
        cairo_curve_to(cr, cx + h * 0.12, cy - h * 0.12, cx + h * 0.12, cy - h * 0.12, cx + h, cy);
        cairo_curve_to(cr, cx + h * 0.12, cy + h * 0.12, cx + h * 0.12, cy + h * 0.12, cx, cy + h);
        cairo_curve_to(cr, cx - h * 0.12, cy + h * 0.12, cx - h * 0.12, cy + h * 0.12, cx - h, cy);
        cairo_curve_to(cr, cx - h * 0.12, cy - h * 0.12, cx - h * 0.12, cy - h * 0.12, cx, cy - h);
        cairo_fill(cr);
        break;
    }
    case Icon::Gear: {
        const int teeth = 8;
        // Even steps are teeth at full radius, odd ones gaps at 0.72 of it. The 16 steps are 22.5
        // degrees apart and each spans 11.25 degrees either side of its middle, so they meet with
        // no space between.
        for (int i = 0; i < teeth * 2; ++i) {
            const double a = M_PI * i / teeth;
            const double r = (i % 2 == 0) ? h : h * 0.72;
            const double a0 = a - M_PI / teeth / 2, a1 = a + M_PI / teeth / 2;
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
            else
                cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
            cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // Runs against the direction of the outline, so that under cairo's default winding rule
        // the fill leaves a hole here and the background shows through.
        cairo_arc_negative(cr, cx, cy, h * 0.32, 2 * M_PI, 0);
        cairo_fill(cr);
        break;
    }
    case Icon::Help: {
        Font f{s * 1.15, true, false};
        text(cr, "?", f, cx, cy + s * 0.42, Align::Centre, colour);
        break;
    }
    case Icon::Menu:
        for (int i = -1; i <= 1; ++i)
            roundedRect(cr, cx - h * 0.85, cy + i * h * 0.62 - s * 0.08, h * 1.7, s * 0.17, s * 0.08);
        cairo_fill(cr);
        break;
    case Icon::Trophy:
        cairo_move_to(cr, cx - h * 0.7, cy - h * 0.9);
        cairo_line_to(cr, cx + h * 0.7, cy - h * 0.9);
        cairo_curve_to(cr, cx + h * 0.7, cy - h * 0.1, cx + h * 0.4, cy + h * 0.15, cx + h * 0.12, cy + h * 0.25);
        cairo_line_to(cr, cx + h * 0.12, cy + h * 0.6);
        cairo_line_to(cr, cx + h * 0.5, cy + h * 0.9);
        cairo_line_to(cr, cx - h * 0.5, cy + h * 0.9);
        cairo_line_to(cr, cx - h * 0.12, cy + h * 0.6);
        cairo_line_to(cr, cx - h * 0.12, cy + h * 0.25);
        cairo_curve_to(cr, cx - h * 0.4, cy + h * 0.15, cx - h * 0.7, cy - h * 0.1, cx - h * 0.7, cy - h * 0.9);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.09);
        // The handles are stroked one at a time: a stroke clears the path, and without that cairo
        // would draw a line from the end of one arc to the start of the next. The right arc runs
        // the other way round so that it bulges outward.
        cairo_arc(cr, cx - h * 0.68, cy - h * 0.45, h * 0.3, M_PI / 2, 3 * M_PI / 2);
        cairo_stroke(cr);
        cairo_arc_negative(cr, cx + h * 0.68, cy - h * 0.45, h * 0.3, M_PI / 2, -M_PI / 2);
        cairo_stroke(cr);
        break;
    case Icon::Check:
        cairo_set_line_width(cr, s * 0.22);
        cairo_move_to(cr, cx - h * 0.75, cy + h * 0.05);
        cairo_line_to(cr, cx - h * 0.2, cy + h * 0.6);
        cairo_line_to(cr, cx + h * 0.8, cy - h * 0.65);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

// The icon's size follows the requested font size, not the shrunk one, and `button` lays out by
// the same sums, so the two must change together. With a width of 100, size 14 and an icon, the
// label has 100 - 10 - 13.3 - 6.3 = 70.4 pixels.
double buttonFontSize(cairo_t* cr, double w, const std::string& label, Icon which, double fontSize)
{
    if (label.empty())
        return fontSize;
    const double iconSize = fontSize * 0.95, gap = which != Icon::None ? fontSize * 0.45 : 0;
    // The label keeps clear of the rounded ends, beside the icon if there is one.
    const double room = w - 2 * kButtonPadding - (which != Icon::None ? iconSize + gap : 0);
    return fitted(cr, label, Font{fontSize, true, true}, room,
                  "a button " + std::to_string(static_cast<int>(w)) + " px wide")
        .size;
}

// Paints from back to front: shadow, body, border, gloss, then icon and label. Body, border and
// shadow stay inside the given rectangle, even with the wider highlighted border, so frames
// stacked edge to edge in a strip don't run into each other.
void button(cairo_t* cr, double x, double y, double w, double h, std::uint32_t hue, bool highlighted,
            const std::string& label, Icon which, double fontSize, bool dimmed)
{
    cairo_save(cr);
    const double r = std::min(8.0, h / 3);
    std::uint32_t top = shade(hue, highlighted ? 1.38 : 1.12), bottom = shade(hue, highlighted ? 0.92 : 0.62);
    std::uint32_t ink = Colour::cream;
    // Three quarters grey leaves only a hint of the hue. The ink set here gives way to the
    // highlighted one if both looks are asked for.
    if (dimmed) {
        top = mix(top, 0x3A404C, 0.75);
        bottom = mix(bottom, 0x262A33, 0.75);
        ink = 0x7C8496;
    }
    // Soft drop shadow under the body.
    roundedRect(cr, x + 1, y + 2, w - 2, h - 2, r);
    rgb(cr, 0x000000, 0.45);
    cairo_fill(cr);
    // The body ends two pixels above the foot of the rectangle, which is where the shadow shows.
    roundedRect(cr, x + 1, y + 1, w - 2, h - 3, r);
    verticalGradient(cr, y, y + h, top, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, highlighted ? 2 : 1);
    rgb(cr, highlighted ? Colour::gold : shade(hue, 0.4));
    cairo_stroke(cr);
    // Gloss on the upper half.
    roundedRect(cr, x + 3, y + 2.5, w - 6, (h - 4) * 0.45, std::max(1.0, r - 2));
    linear(cr, 0, y + 2, 0, y + 2 + (h - 4) * 0.45, {{0, 0xFFFFFF, dimmed ? 0.10 : 0.32}, {1, 0xFFFFFF, 0.04}});
    cairo_fill(cr);

    const double iconSize = fontSize * 0.95;
    const double gap = (which != Icon::None && !label.empty()) ? fontSize * 0.45 : 0;
    const Font font{buttonFontSize(cr, w, label, which, fontSize), true, true};
    const double labelW = label.empty() ? 0 : textWidth(cr, label, font);
    // Icon, gap and label are centred as one group; a missing part counts as zero, so a lone icon
    // or a lone label sits in the middle.
    const double total = (which != Icon::None ? iconSize : 0) + gap + labelW;
    double left = x + (w - total) / 2;
    const double cy = y + (h - 2) / 2;
    if (which != Icon::None) {
        icon(cr, which, left + iconSize / 2 + 0.8, cy + 1.2, iconSize, 0x000000);
        icon(cr, which, left + iconSize / 2, cy, iconSize, highlighted ? 0xFFF4C8 : ink);
        left += iconSize + gap;
    }
    if (!label.empty()) {
        // Text is placed by its baseline, so this drops it by about half the height of a capital
        // to centre the label on cy.
        const double baseline = cy + font.size * 0.36;
        text(cr, label, font, left + 1, baseline + 1.2, Align::Left, 0x000000, 0.6);
        text(cr, label, font, left, baseline, Align::Left, highlighted ? 0xFFF4C8 : ink);
    }
    cairo_restore(cr);
}

} // namespace Draw
