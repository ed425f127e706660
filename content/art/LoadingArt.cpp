#include "Art.h"
#include "BallArt.h"
#include "Draw.h"
#include "Texts.h"

#include <cmath>

using namespace Draw;

namespace Art {

// The loading screen centres the splash on a 480-pixel-high screen and pulses the
// "loading" picture at y 276 over it; the splash keeps a quiet band free for it.
Raster splash()
{
    const int w = Size::splashW, h = Size::splashH;
    Raster out(w, h);
    cairo_t* cr = out.cr();
    panel(cr, 1, 1, w - 2, h - 2, 16);
    const int kinds[7] = {1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 7; ++i)
        BallArt::draw(cr, w / 2.0 + (i - 3) * 46, 40 + (i % 2) * 10, 19, kinds[i], 0);
    titleText(cr, "Sprongle", Font{62, true, false}, w / 2.0, 128, Align::Centre, 0xFFF3C8, 0xF0A530, 0x2A1600, 3);
    const std::string tagline = Texts::tr("a hexagonal puzzle of lines and chains");
    text(cr, tagline, fitted(cr, tagline, Font{14, true, true}, w - 28, "the splash"), w / 2.0, 214, Align::Centre,
         Colour::mist);
    return out;
}

Raster loadingWord()
{
    Raster out(Size::loadingW, Size::loadingH);
    cairo_t* cr = out.cr();
    const std::string loading = Texts::tr("loading…");
    titleText(cr, loading, fitted(cr, loading, Font{26, true, false}, Size::loadingW - 8, "the loading word"),
              Size::loadingW / 2.0, 29, Align::Centre, 0xFFFFFF, 0xD8E4FF, 0x101828, 1.6);
    return out;
}

} // namespace Art
