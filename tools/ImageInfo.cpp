/*
 * Names a picture's format from its first bytes, then has the game's Image decode it for the size
 * and transparency.
 */
#include "ImageInfo.h"

#include "graphics/Image.h"
#include "runtime/Ref.h"

#include <cstring>

ImageInfo ImageInfo::of(const Bytes& b)
{
    ImageInfo info;
    // Lengths are tested before bytes are read. JPEG is the fallback, so short or unknown data
    // gets that name and is left to the decoder to refuse.
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF89a", 6) == 0 || std::memcmp(b.data(), "GIF87a", 6) == 0))
        info.format = "GIF";
    else if (b.size() >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        info.format = "PNG";
    else
        info.format = "JPEG";
    const lang::Ref<Image> image = lang::adopt(new Image(b.data(), static_cast<int>(b.size())));
    if (!image->isLoaded())
        throw BuildError("the game cannot decode this " + info.format + " picture");
    info.width = image->getWidth();
    info.height = image->getHeight();
    info.alpha = image->hasAlpha();
    return info;
}
