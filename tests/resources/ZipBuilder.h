#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes a real zip archive with libzip, as the content builder does, so that the
// archive reader is tested on the same kind of file the game ships.
class ZipBuilder {
public:
    // `stored` keeps the bytes uncompressed, so that a test can find and damage them.
    ZipBuilder& add(const std::string& name, const std::string& bytes, bool stored = false);
    // Throws std::runtime_error when libzip cannot write the file.
    void write(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
        bool stored;
    };
    std::vector<Entry> entries_;
};
