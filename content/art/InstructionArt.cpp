#include "Art.h"
#include "BallArt.h"
#include "Draw.h"
#include "TextLayout.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace Draw;
using Texts::tr;
using Texts::trc;

namespace Art {

namespace {

constexpr double kBall = 16; // ball radius in the pictures: a little smaller than on the board

// One paragraph of a column: a text starting with "* " is the page's key point, drawn
// bold in gold.
struct Paragraph {
    std::string text;
    double size;
    double gapBefore = 0;
    std::uint32_t colour = Colour::cream;

    bool bold() const { return text.rfind("* ", 0) == 0; }
    std::string body() const { return bold() ? text.substr(2) : text; }
    Font font(double scale) const { return Font{size * scale, bold(), false}; }
};

// Paragraphs one under the other from the baseline y, each a half line below the one
// before, broken into lines no wider than `width` where the language breaks them; the
// last baseline must stay above `bottom`. A longer language gets them all a little
// smaller (down to four fifths) rather than crowding what lies below; what does not fit
// even so is reported as too large for the page. Answers the y below.
double column(cairo_t* cr, const std::vector<Paragraph>& paragraphs, double x, double y, double width, double bottom)
{
    constexpr double kSmallest = 0.8;
    double scale = 1.0;
    for (;; scale -= 0.025) {
        double at = y, lastBaseline = y;
        for (const Paragraph& p : paragraphs) {
            const double size = p.size * scale;
            at += p.gapBefore;
            const int lines = TextLayout(cr, p.body(), p.font(scale), width).lineCount();
            lastBaseline = at + (lines - 1) * size * 1.38;
            at += lines * size * 1.38 + size * 0.5;
        }
        if (lastBaseline <= bottom || scale <= kSmallest + 1e-9) {
            if (lastBaseline > bottom)
                Texts::overflow(paragraphs.back().text, lastBaseline - bottom,
                                "its place on the instructions page (too many lines)");
            break;
        }
    }
    for (const Paragraph& p : paragraphs) {
        const double size = p.size * scale;
        y += p.gapBefore;
        const TextLayout layout(cr, p.body(), p.font(scale), width);
        rgb(cr, p.bold() ? Colour::gold : p.colour);
        for (int line = 0; line < layout.lineCount(); ++line) {
            // A word longer than the line is left whole.
            if (const double w = layout.lineWidth(line); w > width)
                Texts::overflow(layout.lineText(line), w - width, "a line of the instructions page");
            layout.showLine(line, x, y);
            y += size * 1.38;
        }
        y += size * 0.5;
    }
    return y;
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

// The title's room: the page's width less its frame, and clear of the close button the
// game lays over the page's top right corner (when it has page buttons at all).
double titleRoom(const Layout& L)
{
    const double frame = Size::pageW - 80;
    if (!L.hasPageButtons())
        return frame;
    const double closeX = L[L.pageButton(PlayLayout::kPageClose) + PlayLayout::kButtonPlace];
    return std::min(frame, 2 * (closeX - Size::pageW / 2.0) - 12);
}

void frameOf(cairo_t* cr, const std::string& title, double titleRoom, int page, int pageCount)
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
    titleText(cr, title, fitted(cr, title, Font{26, true, false}, titleRoom, "the instructions' title, beside the close button"), w / 2.0, 42,
              Align::Centre, 0xFFF8E0, 0xF5C445, 0x2A1600, 2);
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
void directionTile(cairo_t* cr, double x, double y, int dc, int kind, const std::string& label)
{
    const double w = 80, h = 92, r = 11;
    const double step = 2 * r * 0.92, half = r * 1.02;
    roundedRect(cr, x, y, w, h, 8);
    rgb(cr, Colour::board);
    cairo_fill(cr);
    const double cx = x + w / 2 - dc * step, cy = y + h - 20 - r;
    for (int i = 0; i < 3; ++i)
        BallArt::draw(cr, cx + dc * i * step, cy - (dc == 0 ? 2 : 1) * i * half, r, kind, 0);
    text(cr, label, fitted(cr, label, Font{11, true, true}, w - 4, "a direction's tile"), x + w / 2, y + h - 6,
         Align::Centre, Colour::mist);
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

    const double x = 282, w = 256, directionsY = 256;
    // TRANSLATORS: in the instructions, a "*" at the start of a paragraph draws it bold
    // and gold: keep it there, followed by a space.
    column(cr,
           {{tr("* Swap two neighbouring balls to line up three or more of one kind."), 15},
            {tr("Click a ball, then one of its six neighbours, or drag it onto one."), 14},
            {tr("No line? The swap is taken back."), 14}},
           x, 92, w, directionsY - 22);
    const std::string directions = tr("Lines count in three directions:");
    text(cr, directions, fitted(cr, directions, Font{14, true, false}, w, "the instructions page"), x, directionsY,
         Align::Left, Colour::gold);
    // TRANSLATORS: the three directions a line can run in, under small pictures 80 px wide.
    directionTile(cr, x, 266, 0, 4, tr("upright"));
    directionTile(cr, x + 88, 266, 1, 6, tr("rising right"));
    directionTile(cr, x + 176, 266, -1, 2, tr("rising left"));
}

void pageChains(cairo_t* cr)
{
    const double x = 36, w = 300;
    // Above the page buttons.
    column(cr,
           {{tr("* Lines fly out of the board."), 15},
            {tr("The balls above fall in a zigzag and new ones drop in from the top. Every new line they make scores "
                "a chain bonus, and each link of the chain is worth more."),
             14},
            {tr("* Stones never move and never make lines."), 15, 4},
            {tr("They drop in with the new balls, more often in higher levels and the longer a level lasts. When no "
                "move is left, the stones are cleared away (or the bottom row, if there are none)."),
             14}},
           x, 92, w, 360);

    // Right: the stone, and a table of what lines are worth in level 1.
    BallArt::draw(cr, 448, 112, 26, 0, 0);
    const std::string stone = tr("a stone");
    text(cr, stone, fitted(cr, stone, Font{13, true, true}, 176, "the instructions page"), 448, 156, Align::Centre,
         Colour::mist);
    const double tx = 362, ty = 188;
    roundedRect(cr, tx, ty, 176, 156, 8);
    rgb(cr, Colour::well, 0.85);
    cairo_fill(cr);
    const std::string table = tr("Points in level 1"), more = tr("Long lines pay far more!");
    text(cr, table, fitted(cr, table, Font{13, true, true}, 168, "the table of points"), tx + 88, ty + 20,
         Align::Centre, Colour::gold);
    const int rows[4][2] = {{3, 30}, {4, 900}, {5, 1600}, {6, 5700}};
    for (int r = 0; r < 4; ++r) {
        const double ry = ty + 48 + r * 28;
        const int n = rows[r][0];
        for (int i = 0; i < n; ++i)
            BallArt::draw(cr, tx + 16 + i * 15, ry - 5, 7, 1 + r, 0);
        text(cr, Texts::number(rows[r][1]), Font{14, true, false}, tx + 164, ry, Align::Right, Colour::cream);
    }
    text(cr, more, fitted(cr, more, Font{12, false, true}, 168, "the table of points"), tx + 88, ty + 150,
         Align::Centre, Colour::mist);
}

void pageLevels(cairo_t* cr)
{
    const double x = 36, w = 488;
    double y = 90;
    // TRANSLATORS: "TO CLEAR" is the label of the display of the balls still to clear.
    // Each paragraph of this page has two lines at most: the time bar and the table of
    // buttons below keep their places.
    y = column(cr, {{tr("* Clear the balls counted under TO CLEAR before the time bar runs out."), 15}}, x, y, w,
               y + 15 * 1.38);
    // A short time bar, red end first.
    well(cr, x, y - 4, 168, 20, 10);
    roundedRect(cr, x + 4, y, 110, 12, 6);
    timeBarColours(cr, x + 4, x + 164);
    cairo_fill(cr);
    column(cr, {{tr("The clock runs only while the game waits for your move: falling balls cost no time."), 13, 0,
                 Colour::mist}},
           x + 184, y + 2, w - 184, y + 2 + 13 * 1.38);
    y += 44;
    // TRANSLATORS: %s is the number 1,000 as your language writes it.
    y = column(cr, {{Texts::trn("Each level asks for more balls and brings more stones. Clearing one earns a bonus "
                                 "of %s point times its number.",
                                 "Each level asks for more balls and brings more stones. Clearing one earns a bonus "
                                 "of %s points times its number.",
                                 1000),
                     14}},
               x, y, w, y + 14 * 1.38);
    y += 4;
    struct Row {
        std::string name;
        std::string what;
    };
    // TRANSLATORS: the names of the side panel's MOVES display and of the buttons as
    // they themselves say them; the keys P and S stay as they are. MOVES counts the
    // balls that have a swap making a line, not the moves a player has left.
    const Row rows[] = {{tr("MOVES"), tr("How many balls can make a line with one swap.")},
                        {tr("Auto move"), tr("The game makes one good move for you, once per level.")},
                        {tr("Pause  (P)"), tr("Stops the clock and hides the board. Any key plays on.")},
                        {tr("Sound  (S)"), tr("Switches sound and music on and off.")},
                        {tr("Options"), tr("Full screen, volumes, and Easy mode.")},
                        {trc("difficulty", "Easy"), tr("A slower clock and one colour fewer, for half the points.")}};
    const std::string where = "the buttons' table of the instructions";
    // Six rows share the room that five had: the display and the buttons.
    const double kRowStep = 24;
    // The rows are read as one table: where one name or one description must shrink,
    // all of its column does.
    std::vector<std::string> names, whats;
    for (const Row& r : rows) {
        names.push_back(r.name);
        whats.push_back(r.what);
    }
    const Font nameFont = fittedTogether(cr, names, Font{13, true, true}, 114, where);
    // The descriptions may run out to the page's inner frame.
    const Font whatFont = fittedTogether(cr, whats, Font{13, false, false}, Size::pageW - 12 - (x + 134), where);
    for (const Row& r : rows) {
        roundedRect(cr, x, y - 15, 120, 22, 6);
        rgb(cr, Colour::slateLight);
        cairo_fill(cr);
        text(cr, r.name, nameFont, x + 60, y + 1, Align::Centre, Colour::cream);
        text(cr, r.what, whatFont, x + 134, y + 1, Align::Left, Colour::cream);
        y += kRowStep;
    }
    // The last row stays above the page buttons.
    if (const double last = y - kRowStep + 8, buttons = 368; last > buttons)
        Texts::overflow(rows[std::size(rows) - 1].what, last - buttons, "the instructions page (too many lines above)");
}

} // namespace

Raster helpPage(const Layout& layout, int page)
{
    Raster out(Size::pageW, Size::pageH);
    cairo_t* cr = out.cr();
    const std::string titles[3] = {tr("How to play"), tr("Lines, chains and stones"), tr("Levels and time")};
    frameOf(cr, titles[page % 3], titleRoom(layout), page, layout.pages());
    switch (page % 3) {
    case 0: pageHowToSwap(cr); break;
    case 1: pageChains(cr); break;
    default: pageLevels(cr); break;
    }
    return out;
}

} // namespace Art
