#pragma once

// The game and its content as the normal build makes them, for the tests that run the
// real program or read its archive.

#include <filesystem>

namespace support {

class BuiltGame {
public:
    static std::filesystem::path buildDir();
    static std::filesystem::path archive();
    // Empty when this build makes no program.
    static std::filesystem::path program();
    // Both the program and the archive are there.
    static bool present();
};

}  // namespace support
