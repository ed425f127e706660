#include "Art.h"
#include "BallArt.h"
#include "Draw.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Draw;

namespace Art {

namespace {

constexpr double kBall = 16; // ball radius in the pictures: a little smaller than on the board

// Wraps `text` into lines no wider than `width` and draws them; answers the y below.
double paragraph(cairo_t* cr, const std::string& s, double x, double y, double width, double size,
                 std::uint32_t colour = Colour::cream)
{
    const Font font{size, false, false};
    const Font bold{size, true, false};
    std::istringstream words(s);
    std::string word, line;
    const double lineHeight = size * 1.38;
    auto flush = [&] {
        // A line that starts with "*" is drawn bold: the key point of the paragraph.
        if (!line.empty() && line[0] == '*')
            text(cr, line.substr(1), bold, x, y, Align::Left, Colour::gold);
        else
            text(cr, line, font, x, y, Align::Left, colour);
        y += lineHeight;
        line.clear();
    };
    bool boldLine = false;
    while (words >> word) {
        if (word == "*") {
            boldLine = true;
            continue;
        }
        const std::string candidate = line.empty() ? (boldLine ? "*" + word : word) : line + " " + word;
        const std::string measured = candidate[0] == '*' ? candidate.substr(1) : candidate;
        if (!line.empty() && textWidth(cr, measured, candidate[0] == '*' ? bold : font) > width) {
            flush();
            line = boldLine ? "*" + word : word;
        } else
            line = candidate;
    }
    if (!line.empty())
        flush();
    return y + size * 0.5;
}

// Board position of a small picture: cell (c, h) as the game places it, bottom up.
struct MiniBoard {
    double x0, yBottom;
    double cx(int c) const { return x0 + c * 2 * kBall * 0.92; }
    double cy(int c, int h) const
    {
        (void)c;
        return yBottom - h * kBall * 1.02;
    }
};

void miniBoardBackdrop(cairo_t* cr, double x, double y, double w, double h)
{
    roundedRect(cr, x, y, w, h, 8);
    rgb(cr, Colour::board);
    cairo_fill_preserve(cr);
    rgb(cr, 0x000000, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, std::uint32_t colour, bool bothEnds)
{
    const double a = std::atan2(y1 - y0, x1 - x0);
    auto head = [&](double x, double y, double dir) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 9 * std::cos(dir - 0.45), y - 9 * std::sin(dir - 0.45));
        cairo_line_to(cr, x - 9 * std::cos(dir + 0.45), y - 9 * std::sin(dir + 0.45));
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    cairo_save(cr);
    for (int pass = 0; pass < 2; ++pass) {
        rgb(cr, pass == 0 ? 0x000000 : colour, pass == 0 ? 0.6 : 1);
        cairo_set_line_width(cr, pass == 0 ? 5.5 : 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        if (pass == 1) {
            head(x1 + 3 * std::cos(a), y1 + 3 * std::sin(a), a);
            if (bothEnds)
                head(x0 - 3 * std::cos(a), y0 - 3 * std::sin(a), a + M_PI);
        }
    }
    cairo_restore(cr);
}

void ring(cairo_t* cr, double x, double y)
{
    cairo_arc(cr, x, y, kBall + 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.9, 0.5, 1);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void frameOf(cairo_t* cr, const std::string& title, int page, int pageCount)
{
    const int w = Size::pageW, h = Size::pageH;
    verticalGradient(cr, 0, h, 0x283249, 0x161C2A);
    cairo_paint(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, 12);
    rgb(cr, Colour::steel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 5.5, 5.5, w - 11, h - 11, 9);
    rgb(cr, Colour::gold, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    titleText(cr, title, Font{26, true, false}, w / 2.0, 42, Align::Centre, 0xFFF8E0, 0xF5C445, 0x2A1600, 2);
    cairo_move_to(cr, 40, 56.5);
    cairo_line_to(cr, w - 40, 56.5);
    rgb(cr, Colour::gold, 0.4);
    cairo_stroke(cr);
    // Page dots between the two page buttons.
    for (int i = 0; i < pageCount; ++i) {
        cairo_arc(cr, w / 2.0 + (i - (pageCount - 1) / 2.0) * 18, 390, 5, 0, 2 * M_PI);
        rgb(cr, i == page ? Colour::gold : 0x56627E);
        cairo_fill(cr);
    }
}

// One of the three line directions on a small tile: three balls a hex step apart.
void directionTile(cairo_t* cr, double x, double y, int dc, int kind, const char* label)
{
    const double w = 80, h = 92, r = 11;
    const double step = 2 * r * 0.92, half = r * 1.02;
    roundedRect(cr, x, y, w, h, 8);
    rgb(cr, Colour::board);
    cairo_fill(cr);
    const double cx = x + w / 2 - dc * step, cy = y + h - 20 - r;
    for (int i = 0; i < 3; ++i)
        BallArt::draw(cr, cx + dc * i * step, cy - (dc == 0 ? 2 : 1) * i * half, r, kind, 0);
    text(cr, label, Font{11, true, true}, x + w / 2, y + h - 6, Align::Centre, Colour::mist);
}

std::uint32_t nextRandom(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 10;
}

void pageHowToSwap(cairo_t* cr)
{
    // Left: a small board where one swap makes a line of three hearts. The other balls
    // are drawn the way the game fills a board: no kind may complete a line from below.
    miniBoardBackdrop(cr, 24, 72, 236, 286);
    const MiniBoard b{52, 330};
    int grid[6][14] = {};
    grid[2][2] = grid[2][4] = grid[3][5] = 1;
    std::uint32_t seed = 2024;
    for (int h = 0; h < 14; ++h)
        for (int c = 0; c < 6; ++c) {
            if ((c + h) % 2 || grid[c][h])
                continue;
            auto same = [&](int c1, int h1, int c2, int h2, int k) {
                return c1 >= 0 && c2 >= 0 && c1 < 6 && c2 < 6 && h1 >= 0 && h2 >= 0 && h1 < 14 && h2 < 14 &&
                       grid[c1][h1] == k && grid[c2][h2] == k;
            };
            int k = 0;
            do
                k = 2 + static_cast<int>(nextRandom(seed) % 6);
            while (same(c - 1, h - 1, c - 2, h - 2, k) || same(c, h - 2, c, h - 4, k) ||
                   same(c + 1, h - 1, c + 2, h - 2, k) || same(c - 1, h + 1, c - 2, h + 2, k) ||
                   same(c + 1, h + 1, c + 2, h + 2, k) || same(c, h + 2, c, h + 4, k));
            grid[c][h] = k;
        }
    for (int c = 0; c < 6; ++c)
        for (int h = c % 2; h < 14; h += 2)
            BallArt::draw(cr, b.cx(c), b.cy(c, h), kBall, grid[c][h], 0);
    ring(cr, b.cx(3), b.cy(3, 5));
    arrow(cr, b.cx(3) - 6, b.cy(3, 5) - 3, b.cx(2) + 6, b.cy(2, 6) + 3, 0xFFF0A0, true);

    const double x = 282, w = 256;
    double y = 92;
    y = paragraph(cr, "* Swap two neighbouring balls to line up three or more of one kind.", x, y, w, 15);
    y = paragraph(cr, "Click a ball, then one of its six neighbours, or drag it onto one.", x, y, w, 14);
    paragraph(cr, "No line? The swap is taken back.", x, y, w, 14);
    text(cr, "Lines count in three directions:", Font{14, true, false}, x, 256, Align::Left, Colour::gold);
    directionTile(cr, x, 266, 0, 4, "upright");
    directionTile(cr, x + 88, 266, 1, 6, "rising right");
    directionTile(cr, x + 176, 266, -1, 2, "rising left");
}

void pageChains(cairo_t* cr)
{
    const double x = 36, w = 300;
    double y = 92;
    y = paragraph(cr, "* Lines fly out of the board.", x, y, w, 15);
    y = paragraph(cr, "The balls above fall in a zigzag and new ones drop in from the top. Every new line they "
                      "make scores a chain bonus, and each link of the chain is worth more.",
                  x, y, w, 14);
    y += 4;
    y = paragraph(cr, "* Stones never move and never make lines.", x, y, w, 15);
    y = paragraph(cr, "They drop in with the new balls, more often in higher levels and the longer a level lasts. "
                      "When no move is left, the stones are cleared away (or the bottom row, if there are none).",
                  x, y, w, 14);

    // Right: the stone, and a table of what lines are worth in level 1.
    BallArt::draw(cr, 448, 112, 26, 0, 0);
    text(cr, "a stone", Font{13, true, true}, 448, 156, Align::Centre, Colour::mist);
    const double tx = 362, ty = 188;
    roundedRect(cr, tx, ty, 176, 156, 8);
    rgb(cr, Colour::well, 0.85);
    cairo_fill(cr);
    text(cr, "Points in level 1", Font{13, true, true}, tx + 88, ty + 20, Align::Centre, Colour::gold);
    const char* rows[4][2] = {{"3", "30"}, {"4", "900"}, {"5", "1,600"}, {"6", "5,700"}};
    for (int r = 0; r < 4; ++r) {
        const double ry = ty + 48 + r * 28;
        const int n = rows[r][0][0] - '0';
        for (int i = 0; i < n; ++i)
            BallArt::draw(cr, tx + 16 + i * 15, ry - 5, 7, 1 + r, 0);
        text(cr, rows[r][1], Font{14, true, false}, tx + 164, ry, Align::Right, Colour::cream);
    }
    text(cr, "Long lines pay far more!", Font{12, false, true}, tx + 88, ty + 150, Align::Centre, Colour::mist);
}

void pageLevels(cairo_t* cr)
{
    const double x = 36, w = 488;
    double y = 90;
    y = paragraph(cr, "* Clear the balls counted under TO CLEAR before the time bar runs out.", x, y, w, 15);
    // A short time bar, red end first.
    well(cr, x, y - 4, 168, 20, 10);
    roundedRect(cr, x + 4, y, 110, 12, 6);
    timeBarColours(cr, x + 4, x + 164);
    cairo_fill(cr);
    paragraph(cr, "The clock runs only while the game waits for your move: falling balls cost no time.", x + 184,
              y + 2, w - 184, 13, Colour::mist);
    y += 44;
    y = paragraph(cr, "Each level asks for more balls and brings more stones. Clearing one earns a bonus of "
                      "1,000 points times its number.",
                  x, y, w, 14);
    y += 4;
    struct Row {
        const char* name;
        const char* what;
    };
    const Row rows[] = {{"Auto move", "The game makes one good move for you, once per level."},
                        {"Pause  (P)", "Stops the clock and hides the board. Any key plays on."},
                        {"Sound  (S)", "Switches sound and music on and off."},
                        {"Options", "Full screen, volumes, and Easy mode."},
                        {"Easy", "A slower clock and one colour fewer, for half the points."}};
    for (const Row& r : rows) {
        roundedRect(cr, x, y - 16, 120, 24, 6);
        rgb(cr, Colour::slateLight);
        cairo_fill(cr);
        text(cr, r.name, Font{13, true, true}, x + 60, y + 1, Align::Centre, Colour::cream);
        text(cr, r.what, Font{13, false, false}, x + 134, y + 1, Align::Left, Colour::cream);
        y += 27;
    }
}

} // namespace

Raster helpPage(int page, int pageCount)
{
    Raster out(Size::pageW, Size::pageH);
    cairo_t* cr = out.cr();
    const char* titles[3] = {"How to play", "Lines, chains and stones", "Levels and time"};
    frameOf(cr, titles[page % 3], page, pageCount);
    switch (page % 3) {
    case 0: pageHowToSwap(cr); break;
    case 1: pageChains(cr); break;
    default: pageLevels(cr); break;
    }
    return out;
}

} // namespace Art
