// sprongle-content CONTENT_DIR OUT_DIR
// Builds SprongleRes.zip and the image packs into OUT_DIR from the sources in
// CONTENT_DIR, checks them, and fails (exit status 1, with the reason) on any fault.
#include "Bytes.h"
#include "ContentBuilder.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>

namespace {

// Cairo and fontconfig keep font caches for the life of the process; handing them back
// keeps leak checkers (the sanitizer builds run this program too) quiet and honest.
struct FontCaches {
    ~FontCaches()
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const FontCaches caches;
    try {
        ContentBuilder(argv[1]).build(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sprongle-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
