/*
 * Gives a test its own folder for as long as the object lives.
 */
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

// A fresh folder below the build tree, removed with everything in it at the end.
class TempDir {
public:
    TempDir()
    {
        const std::filesystem::path parent = std::filesystem::path(SPRONGLE_BUILD_DIR) / "test-tmp";
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / "run-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters, so it needs a string it can
        // change.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder in " + parent.string());
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The error code overload does not throw for file system errors, as a destructor must not.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder while the other still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
