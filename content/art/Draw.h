#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The house style: one set of colours, fonts, panels and buttons shared by every
// picture, so that the whole screen reads as one piece.
namespace Draw {

namespace Colour {
constexpr std::uint32_t board = 0x50504C;      // the board panel's own fill
constexpr std::uint32_t night = 0x141B29;      // deepest background
constexpr std::uint32_t slate = 0x222C40;      // panels
constexpr std::uint32_t slateLight = 0x34425E;
constexpr std::uint32_t steel = 0x5B6F94;      // frames
constexpr std::uint32_t gold = 0xF2B940;       // accents, highlights
constexpr std::uint32_t cream = 0xF6F0DE;      // main text
constexpr std::uint32_t mist = 0xA3B6D3;       // labels
constexpr std::uint32_t well = 0x0D121C;       // recessed number wells
} // namespace Colour

enum class Align { Left, Centre, Right };

struct Font {
    double size;
    bool bold = true;
    bool condensed = false;
};

// The family text is drawn in.
constexpr const char* kSansFamily = "DejaVu Sans";
constexpr const char* kCondensedFamily = "DejaVu Sans Condensed";
const char* fontFamily(const Font& font);

// Every face the art draws text in, with the Debian package that holds it. Fontconfig
// answers a face it lacks with another, so the builder checks for these before it draws.
struct FontFace {
    const char* family;
    bool bold;
    const char* package;
};
constexpr FontFace kFontFaces[] = {
    {kSansFamily, false, "fonts-dejavu-core"},
    {kSansFamily, true, "fonts-dejavu-core"},
    {kCondensedFamily, false, "fonts-dejavu-extra"},
    {kCondensedFamily, true, "fonts-dejavu-extra"},
};

void rgb(cairo_t* cr, std::uint32_t colour, double alpha = 1.0);
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);
std::uint32_t shade(std::uint32_t colour, double factor); // < 1 darker, > 1 lighter
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Gradients, set as the source of the context.
struct Stop {
    double at;
    std::uint32_t colour;
    double alpha = 1.0;
};
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
            std::initializer_list<Stop> stops);
void verticalGradient(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom);

double textWidth(cairo_t* cr, const std::string& text, const Font& font);
// Text placed by its baseline; x is the left edge, centre or right edge by `align`.
void text(cairo_t* cr, const std::string& text, const Font& font, double x, double baseline, Align align,
          std::uint32_t colour, double alpha = 1.0);
// The font for a text that must stay within `maxWidth`: the same font when the text
// fits, else a smaller size (down to three quarters, or `smallest`); when even that is
// too wide the text is reported (Texts::overflow) as too large for `where`.
Font fitted(cairo_t* cr, const std::string& text, Font font, double maxWidth, const std::string& where,
            double smallest = 0.75);
// The icons a button can carry beside its label.
enum class Icon { None, Play, Pause, Close, Next, Previous, Globe, Magic, Gear, Help, Menu, Trophy, Check };
// One font for lines that are read together (the rows of a table, the lines of one
// picture, a row of like buttons): the smallest that `fitted` gives any of them, so
// that when one must shrink they all do.
Font fittedTogether(cairo_t* cr, const std::vector<std::string>& texts, Font font, double maxWidth,
                    const std::string& where);
// The font size a button's label is drawn at: `fontSize`, or smaller where the label
// and its icon do not fit the button's width.
double buttonFontSize(cairo_t* cr, double w, const std::string& label, Icon which, double fontSize);
// Text with a dark outline and a soft drop shadow, for titles over busy pictures.
void titleText(cairo_t* cr, const std::string& text, const Font& font, double x, double baseline, Align align,
               std::uint32_t top, std::uint32_t bottom, std::uint32_t outline, double outlineWidth);

// A framed dark panel with a gold hairline inside its border.
void panel(cairo_t* cr, double x, double y, double w, double h, double radius);
// A recessed well (number displays, slider tracks).
void well(cairo_t* cr, double x, double y, double w, double h, double radius);

// Buttons: a glossy rounded body in the given hue; the highlighted look is brighter and
// ringed in gold, so that the frame under the pointer stands out at a glance.
void button(cairo_t* cr, double x, double y, double w, double h, std::uint32_t hue, bool highlighted,
            const std::string& label, Icon icon, double fontSize, bool dimmed = false);
void icon(cairo_t* cr, Icon icon, double cx, double cy, double size, std::uint32_t colour);

// A hexagon of the board's lattice, flat sides left and right.
void hexagonPath(cairo_t* cr, double cx, double cy, double r);

} // namespace Draw
