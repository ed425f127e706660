/*
 * Writes the input to a scratch file, because the pack reader takes a path, then reads the pixels
 * of the images it yields.
 */
#include "FuzzEntries.h"
#include "Support.h"

#include "graphics/Image.h"
#include "runtime/Ref.h"
#include "window/LoaderFrame.h"

#include <atomic>
#include <vector>

namespace fuzzentry {

void imagePack(const uint8_t* data, size_t size)
{
    const std::string path = scratchFolder("pack") + "/images.bin";
    if (!writeFile(path, data, size))
        return;
    std::vector<lang::Ref<Image>> images;
    const std::atomic<bool> stop{false};
    LoaderFrame::readPack(lang::String(path.c_str()), images, stop);
    uint32_t sum = 0;
    // Slots may hold a null reference, so each is tested before use.
    for (const lang::Ref<Image>& image : images)
        if (image)
            sum += touchPixels(*image);
    volatile uint32_t sink = sum;
    (void)sink;
}

}  // namespace fuzzentry
