/*
 * Feeds libFuzzer's bytes to playScreen; the result of 0 rejects no input.
 */
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzentry::playScreen(data, size);
    return 0;
}
