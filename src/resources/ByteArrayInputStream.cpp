/*
 * Serves reads from a block of memory through a position that moves from 0 up to size. Both
 * constructors come down to the same pair of bytes and size; a failed load leaves them null and 0,
 * so that later reads find nothing.
 */
#include "resources/ByteArrayInputStream.h"

#include "platform/ZipArchive.h"
#include "resources/ErrorMessage.h"

#include <algorithm>
#include <cstring>
#include <limits>

ByteArrayInputStream::ByteArrayInputStream(const unsigned char* bytes, int size)
    : bytes(bytes), size(bytes != nullptr ? std::max(size, 0) : 0)
{
}

ByteArrayInputStream::ByteArrayInputStream(const lang::String& name) : module(std::make_unique<ResourceLibrary>())
{
    if (!module->isLoaded()) {
        ErrorMessage::show("Error", module->error().c_str());
        module.reset();
        return;
    }
    static_assert(platform::ZipArchive::kMaxEntrySize <= std::numeric_limits<int>::max(),
                  "an archive entry's size must fit the stream's int size");
    // bytes points into resource, so resource must not be resized or refilled while the stream is
    // in use.
    if (module->read(name.c_str(), resource)) {
        bytes = resource.data();
        size = static_cast<int>(resource.size());
    }
}

int ByteArrayInputStream::read(unsigned char* buffer, int offset, int length)
{
    // The end of the data answers 0 here, but -1 from the single-byte read().
    if (length <= 0 || offset < 0 || position >= size)
        return 0;
    // Comparing with what is left avoids the overflow that position + length could have. With size
    // 10, position 8 and length 5, it copies 2 bytes.
    const int count = std::min(length, size - position);
    std::memcpy(buffer + offset, bytes + position, static_cast<std::size_t>(count));
    position += count;
    return count;
}

int ByteArrayInputStream::read()
{
    // The bytes are unsigned, so a byte of 255 comes back as 255 and cannot be taken for the -1 of
    // the end.
    return position < size ? bytes[position++] : -1;
}

void ByteArrayInputStream::close() {}

void ByteArrayInputStream::reset()
{
    position = 0;
}

int ByteArrayInputStream::skip(int n)
{
    // A negative count would move the position before the first byte, where a read
    // would leave the block: it skips nothing instead.
    if (n <= 0)
        return 0;
    const int moved = std::min(n, size - position);
    position += moved;
    return moved;
}

bool ByteArrayInputStream::instanceOf(const char* className) const
{
    return isClassName(className, "ByteArrayInputStream") || InputStream::instanceOf(className);
}
