#pragma once

// An empty folder below the build tree for one test's files: a settings home, copies
// of the data, scripts. Its name holds the test's name, the process and a count, so
// that tests run side by side, several runs of the same test at once and several
// folders of one test never share one. It is removed again when the test passed, and
// kept for a look when it failed.

#include <filesystem>
#include <string>

namespace support {

class FreshFolder {
public:
    explicit FreshFolder(const std::string& name);
    ~FreshFolder();
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::filesystem::path operator/(const std::filesystem::path& inside) const { return folder / inside; }

private:
    std::filesystem::path folder;
};

}  // namespace support
