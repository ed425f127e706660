#pragma once

#include "resources/InputStream.h"
#include "runtime/String.h"

#include <cstdio>

// A stream over a file on disk, opened for binary reading at construction.
class FileInputStream : public InputStream {
public:
    // Throws Exception("Error Opening " + path) when the file cannot be opened.
    explicit FileInputStream(const char* path);
    explicit FileInputStream(const lang::String& path);
    // Opens directory + "/" + name ("/" left out when the directory ends with one, and
    // the name alone when the directory is empty); the message names the joined path.
    FileInputStream(const lang::String& name, const lang::String& directory);
    ~FileInputStream() override;

    // The path the two-argument constructor opens.
    static lang::String joinPath(const lang::String& name, const lang::String& directory);

    int read(unsigned char* buffer, int offset, int length) override;
    // Throws Exception("File error") when the file cannot be read.
    int read() override;
    void close() override;
    void reset() override;
    // Seeks n bytes on; the distance actually moved.
    int skip(int n) override;

    bool instanceOf(const char* className) const override;

private:
    void open(const char* path);

    std::FILE* file = nullptr;
};
