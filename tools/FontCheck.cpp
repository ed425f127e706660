#include "FontCheck.h"

#include "Bytes.h"

#include <fontconfig/fontconfig.h>

#include <iterator>
#include <memory>
#include <string>
#include <strings.h>

namespace {

// Whether fontconfig gives the face itself for cairo's request of it: one of the
// answer's family names is the one asked for, in the weight asked for.
bool installed(FcConfig* config, const Draw::FontFace& face)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        throw BuildError("fontconfig could not be asked for the font \"" + std::string(face.family) + "\"");
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family));
    // What cairo's toy font faces ask for: upright, bold or medium.
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    bool family = false;
    FcChar8* name = nullptr;
    for (int i = 0; !family && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        family = strcasecmp(reinterpret_cast<const char*>(name), face.family) == 0;
    int weight = 0;
    const bool weighted = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                          (face.bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_DEMIBOLD);
    FcPatternDestroy(match);
    return family && weighted;
}

} // namespace

void FontCheck::require(const std::vector<Draw::FontFace>& faces)
{
    // A configuration of the check's own, read from the same files as the one cairo
    // will use (FONTCONFIG_FILE included), so that it is given back when the check is
    // done instead of staying behind for the rest of the process.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (!config)
        throw BuildError("fontconfig could not read its configuration to look for the art's fonts");
    std::string missing;
    for (const Draw::FontFace& face : faces) {
        if (installed(config.get(), face))
            continue;
        missing += std::string(missing.empty() ? "" : "; ") + "\"" + face.family + "\"" +
                   (face.bold ? " bold" : "") + " (Debian package " + face.package + ")";
    }
    if (!missing.empty())
        throw BuildError("the art draws its text in fonts that are not installed, so it would come out in "
                         "others: " + missing);
}

void FontCheck::requireArtFaces()
{
    require(std::vector<Draw::FontFace>(std::begin(Draw::kFontFaces), std::end(Draw::kFontFaces)));
}
