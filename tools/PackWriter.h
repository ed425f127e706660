#pragma once

#include "Bytes.h"

#include <vector>

// A ".bin" image pack: big-endian entry count and total size, then each entry's length
// and its bytes, every byte exclusive-or'ed with the scramble byte the loader shares.
namespace PackWriter {

Bytes write(const std::vector<Bytes>& entries);
// The reverse, for the builder's own check; throws BuildError on a damaged pack.
std::vector<Bytes> read(const Bytes& pack);

} // namespace PackWriter
