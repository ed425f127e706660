#pragma once

#include "runtime/Object.h"

// A source of bytes that the asset readers (images, the data file, sounds) read
// from, whether the bytes come from a file or from the resource archive.
// Not synchronised: one thread reads a given stream.
class InputStream : public lang::Object {
public:
    // Copies up to `length` bytes to buffer + offset; the number copied, 0 at the end.
    virtual int read(unsigned char* buffer, int offset, int length) = 0;
    // The next byte as 0..255, or -1 at the end.
    virtual int read() = 0;
    // Releases the source; later reads give the end of input.
    virtual void close() = 0;
    // Goes back to the first byte.
    virtual void reset() = 0;
    // Advances by up to n bytes; the number skipped.
    virtual int skip(int n) = 0;

    bool instanceOf(const char* className) const override;
};
