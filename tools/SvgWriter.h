#pragma once

#include "Bytes.h"

#include <cairo.h>

#include <functional>

// Pictures kept as shapes rather than pixels: a drawing made with cairo is recorded as an
// SVG document, so the same art that makes the icon theme's bitmaps scales to any size.
namespace SvgWriter {

// An SVG document `size` units square (no unit: the desktop scales it as it needs) of
// what `draw` paints. Throws BuildError when cairo cannot write it, or when it could only
// keep some of the drawing as an embedded bitmap, which would not scale.
Bytes square(int size, const std::function<void(cairo_t*)>& draw);

} // namespace SvgWriter
