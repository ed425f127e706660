#include "resources/ImageOpener.h"

#include "graphics/Image.h"
#include "resources/ByteArrayInputStream.h"
#include "resources/FileInputStream.h"
#include "runtime/Ref.h"

#include <sys/stat.h>

namespace {

Image::Reader open(const lang::String& name)
{
    lang::Ref<InputStream> stream;
    if (name.startsWith("+")) {
        stream = lang::adopt<InputStream>(new ByteArrayInputStream(name));
    } else {
        // A missing picture file is no error: the game goes on without the image.
        struct stat info;
        if (stat(name.c_str(), &info) != 0)
            return Image::Reader();
        stream = lang::adopt<InputStream>(new FileInputStream(name));
    }
    return [stream](unsigned char* buffer, int room) { return stream->read(buffer, 0, room); };
}

}  // namespace

void ImageOpener::install()
{
    Image::setOpener(&open);
}
