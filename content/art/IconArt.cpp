#include "Art.h"
#include "BallArt.h"

#include <cmath>

namespace Art {

namespace {

void rgb(cairo_t* cr, std::uint32_t c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha);
}

// At a few pixels a glossy ball with an emblem turns to noise: a flat disc with a dark
// rim and one highlight, its rim on whole pixels, reads as a ball.
void smallBall(cairo_t* cr, double cx, double cy, double r, std::uint32_t colour)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    rgb(cr, colour);
    cairo_fill_preserve(cr);
    rgb(cr, 0x101018);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.4, r * 0.32, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
}

// Three touching balls, two below and one above, as they sit on the board; the scalable
// and the symbolic icons place theirs the same way.
struct IconBalls {
    double r;
    double x[3], y[3];
    int kinds[3];
};

IconBalls iconBalls(double size)
{
    const double r = size * 0.235;
    const double cx = size / 2.0;
    const double lowY = size - r - size * 0.06;
    const double highY = lowY - r * std::sqrt(3.0);
    return {r, {cx - r, cx + r, cx}, {lowY, lowY, highY}, {6, 4, 1}};
}

} // namespace

void drawIcon(cairo_t* cr, int size)
{
    if (size < 32) {
        // The one-pixel rim runs along pixel centres, so it lands on whole pixels.
        const double r = size / 2.0 - 1.5;
        smallBall(cr, size / 2.0, size / 2.0, r, BallArt::colour(1));
        return;
    }
    const IconBalls balls = iconBalls(size);
    for (int i = 0; i < 3; ++i)
        BallArt::draw(cr, balls.x[i], balls.y[i], balls.r, balls.kinds[i], 0);
}

Raster icon(int size)
{
    Raster out(size, size);
    drawIcon(out.cr(), size);
    return out;
}

void drawSymbolicIcon(cairo_t* cr, int size)
{
    // One flat colour, as the desktop tints these: each ball a disc with its highlight cut
    // out, and a thin gap where balls touch so that the three do not run into one blob.
    const IconBalls balls = iconBalls(size);
    const double gap = size / 32.0;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (int i = 0; i < 3; ++i) {
        const double r = balls.r - gap;
        cairo_new_sub_path(cr);
        cairo_arc(cr, balls.x[i], balls.y[i], r, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, balls.x[i] - r * 0.35, balls.y[i] - r * 0.4, r * 0.3, 0, 2 * M_PI);
    }
    rgb(cr, kSymbolicColour);
    cairo_fill(cr);
}

Raster keyCursor()
{
    Raster out(Size::markerW, Size::markerH);
    cairo_t* cr = out.cr();
    const double cx = Size::markerW / 2.0, cy = Size::markerH / 2.0;
    // A dark halo keeps the white corners visible on light balls.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
            cairo_set_line_width(cr, 5.5);
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_set_line_width(cr, 2.5);
        }
        // Four corner brackets round the ball: unlike the selection's ring.
        const double e = 22.5, arm = 10;
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                cairo_move_to(cr, cx + sx * e, cy + sy * (e - arm));
                cairo_line_to(cr, cx + sx * e, cy + sy * e);
                cairo_line_to(cr, cx + sx * (e - arm), cy + sy * e);
            }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    return out;
}

} // namespace Art
