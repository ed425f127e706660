#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace platform {

// A zip archive opened read-only with libzip. Entry names are matched without
// regard to case, so that an asset asked for as "Logo" finds "logo".
// Not thread-safe: one user at a time (the resource library holds a lock).
class ZipArchive {
public:
    // Entries larger than this are refused rather than read: a damaged or hostile
    // header must not make the game allocate gigabytes.
    static constexpr std::uint64_t kMaxEntrySize = 256u << 20;

    // Null when the archive cannot be opened; `error` then says why.
    static std::unique_ptr<ZipArchive> open(const std::string& path, std::string& error);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& path() const { return path_; }
    bool contains(const std::string& name) const;

    enum class ReadResult { Ok, Missing, Damaged };
    // Reads the whole entry into `bytes` (emptied first). On Damaged, `error` says
    // what is wrong with the entry.
    ReadResult read(const std::string& name, std::vector<unsigned char>& bytes, std::string& error) const;

private:
    ZipArchive(zip* archive, std::string path);
    std::int64_t locate(const std::string& name) const;

    zip* archive_;
    std::string path_;
};

}  // namespace platform
