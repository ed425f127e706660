/*
 * Runs a drawing callback on a cairo SVG surface whose output is gathered in memory. The finished
 * text is then searched for embedded bitmaps, and the result is returned only if there are none.
 */
#include "SvgWriter.h"

#include <cairo-svg.h>

#include <string>

namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Bytes SvgWriter::square(int size, const std::function<void(cairo_t*)>& draw)
{
    Bytes out;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append, &out, size, size);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_USER);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    // Read before the context is destroyed, so a drawing error is kept apart from a writing one.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing makes cairo write out the rest of the document; before that, the status and the
    // bytes would be incomplete.
    cairo_surface_finish(surface);
    const cairo_status_t written = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS)
        throw BuildError(std::string("cannot write an SVG picture: ") +
                         cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : written));
    const std::string text(out.begin(), out.end());
    if (text.find("<image") != std::string::npos)
        throw BuildError("the SVG picture holds a bitmap: some of its drawing cannot be kept as shapes");
    return out;
}
