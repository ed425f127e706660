/*
 * Decodes the input as an image and reads its pixels back; the volatile sink keeps the compiler
 * from dropping those reads.
 */
#include "FuzzEntries.h"
#include "Support.h"

#include "graphics/Image.h"
#include "runtime/Ref.h"

#include <climits>

namespace fuzzentry {

void image(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return;
    const lang::Ref<Image> picture = lang::adopt(new Image(data, static_cast<int>(size)));
    volatile uint32_t sink = touchPixels(*picture);
    (void)sink;
}

}  // namespace fuzzentry
