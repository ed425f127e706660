#pragma once

#include "resources/InputStream.h"
#include "resources/ResourceLibrary.h"
#include "runtime/String.h"

#include <memory>
#include <vector>

// A stream over bytes in memory: a caller's block, or an entry of the resource
// archive, which the stream holds (and keeps the archive loaded) until destroyed.
class ByteArrayInputStream : public InputStream {
public:
    // The caller keeps `bytes` alive for the stream's life; a negative size reads as 0.
    ByteArrayInputStream(const unsigned char* bytes, int size);
    // The archive entry `name` ("+" in front or not). A missing entry gives an empty
    // stream without a word; a missing archive is shown in a message box (title
    // "Error") and gives an empty stream too.
    explicit ByteArrayInputStream(const lang::String& name);

    int read(unsigned char* buffer, int offset, int length) override;
    int read() override;
    // Does nothing: the bytes stay until the stream is destroyed.
    void close() override;
    void reset() override;
    int skip(int n) override;

    bool instanceOf(const char* className) const override;

private:
    const unsigned char* bytes = nullptr;
    int size = 0;
    int position = 0;
    std::vector<unsigned char> resource;
    std::unique_ptr<ResourceLibrary> module;
};
