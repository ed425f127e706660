#pragma once

// The game and its content as the normal build makes them, for the tests that run the
// real program (their targets use sprongle_runs_game, which defines SPRONGLE_EXECUTABLE).

#include <filesystem>

namespace built {

inline const std::filesystem::path kBuildDir = SPRONGLE_BUILD_DIR;
inline const std::filesystem::path kArchive = kBuildDir / "SprongleRes.zip";

inline std::filesystem::path program()
{
#ifdef SPRONGLE_EXECUTABLE
    return SPRONGLE_EXECUTABLE;
#else
    return {};
#endif
}

// Both the program and the archive are there.
inline bool present()
{
    return !program().empty() && std::filesystem::exists(program()) && std::filesystem::exists(kArchive);
}

} // namespace built
