/*
 * Hands each libFuzzer input unchanged to keptGame and rejects none.
 */
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzentry::keptGame(data, size);
    return 0;
}
