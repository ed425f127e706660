/*
 * Writes pictures as PNG, from memory or from a decoded file. writePng hands its failure reason
 * back in error, while convert prints it and returns 1.
 */
#include "window/ImageFile.h"

#include "graphics/Image.h"
#include "platform/PngEncoder.h"
#include "runtime/String.h"

bool ImageFile::writePng(const Image& image, const std::string& path, std::string& error)
{
    if (!image.getSurface()) {
        error = "there is no picture to write to " + path;
        return false;
    }
    return platform::PngEncoder::write(*image.getSurface(), path, false, error);
}

int ImageFile::convert(const std::string& in, const std::string& out, std::FILE* err)
{
    Image image{lang::String(in.c_str())};
    // This test comes first because the surface is dereferenced below without another check.
    if (!image.isLoaded()) {
        std::fprintf(err, "sprongle: cannot read %s as a GIF, PNG or JPEG picture\n", in.c_str());
        return 1;
    }
    std::string error;
    if (!platform::PngEncoder::write(*image.getSurface(), out, image.hasAlpha(), error)) {
        std::fprintf(err, "sprongle: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
