// sprongle-content CONTENT_DIR OUT_DIR [LANGUAGE.mo...]
//   Builds SprongleRes.zip and the image packs into OUT_DIR from the sources in
//   CONTENT_DIR, in English and in the language of each compiled catalog given,
//   checks them, and fails (exit status 1, with the reason) on any fault.
// sprongle-content --texts-template CONTENT_DIR OUT_FILE
//   Writes the translators' template entries for the string table and the data file.
// sprongle-content --pseudo
//   A filter for msgfilter: the text on standard input in the test language.
// sprongle-content --without-language LANGUAGE ARCHIVE OUT_FILE
//   Writes the archive again without the language's entries: the one installed, without
//   the test language.
// sprongle-content --branding OUT_FILE
//   Writes the AppStream file's branding colours, the art's own, as its <branding>.
#include "Archive.h"
#include "Bytes.h"
#include "Catalog.h"
#include "ContentBuilder.h"
#include "Localiser.h"
#include "Draw.h"
#include "TextLayout.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// Pango, cairo and fontconfig keep font caches for the life of the process; handing
// them back keeps leak checkers (the sanitizer builds run this program too) quiet and
// honest. Pango's fonts hold cairo's, so they go first.
struct FontCaches {
    ~FontCaches()
    {
        TextLayout::releaseFonts();
        cairo_debug_reset_static_data();
        FcFini();
    }
};

int pseudo()
{
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // msgfilter names the message's context; the test language groups digits with a
    // no-break space, so that the game's handling of a space shows in the tests.
    const char* context = std::getenv("MSGFILTER_MSGCTXT");
    if (context != nullptr && std::strcmp(context, Catalog::kSeparatorContext) == 0)
        std::fputs("\xC2\xA0", stdout);
    else
        std::fputs(Localiser::pseudo(text).c_str(), stdout);
    return 0;
}

// A software centre puts the game's page on these: the art's gold accents where the desk
// is light, its slate panels where it is dark.
int branding(const char* path)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "<branding>\n"
                  "    <color type=\"primary\" scheme_preference=\"light\">#%06x</color>\n"
                  "    <color type=\"primary\" scheme_preference=\"dark\">#%06x</color>\n"
                  "  </branding>\n",
                  unsigned(Draw::Colour::gold), unsigned(Draw::Colour::slate));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "sprongle-content: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int withoutLanguage(const std::string& language, const std::string& in, const std::string& out)
{
    std::map<std::string, Bytes> entries = Archive::read(in);
    const std::string folder = "lang/" + language + "/";
    std::erase_if(entries, [&](const auto& entry) { return entry.first.compare(0, folder.size(), folder) == 0; });
    // Under its own name only once whole, as the build's own archive.
    Archive::write(out + ".part", entries);
    std::filesystem::rename(out + ".part", out);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--pseudo") == 0)
        return pseudo();
    if (argc == 3 && std::strcmp(argv[1], "--branding") == 0)
        return branding(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--without-language") == 0) {
        try {
            return withoutLanguage(argv[2], argv[3], argv[4]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sprongle-content: %s\n", e.what());
            return 1;
        }
    }
    const bool templateMode = argc == 4 && std::strcmp(argv[1], "--texts-template") == 0;
    if (!templateMode && argc < 3) {
        std::fprintf(stderr,
                     "usage: %s CONTENT_DIR OUT_DIR [LANGUAGE.mo...]\n"
                     "       %s --texts-template CONTENT_DIR OUT_FILE\n"
                     "       %s --pseudo\n"
                     "       %s --without-language LANGUAGE ARCHIVE OUT_FILE\n"
                     "       %s --branding OUT_FILE\n",
                     argv[0], argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    const FontCaches caches;
    try {
        if (templateMode) {
            std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
            out << ContentBuilder(argv[2]).textsTemplate();
            if (!out)
                throw BuildError(std::string("cannot write ") + argv[3]);
            return 0;
        }
        ContentBuilder(argv[1]).build(argv[2], ContentBuilder::readCatalogs(std::vector<std::string>(argv + 3, argv + argc)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sprongle-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
