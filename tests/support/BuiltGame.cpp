/*
 * Answers paths fixed by macros when the tests are compiled; only present() looks at the disk.
 */
#include "support/BuiltGame.h"

namespace support {

std::filesystem::path BuiltGame::buildDir()
{
    return SPRONGLE_BUILD_DIR;
}

std::filesystem::path BuiltGame::archive()
{
    return buildDir() / "SprongleRes.zip";
}

std::filesystem::path BuiltGame::program()
{
#ifdef SPRONGLE_EXECUTABLE
    return SPRONGLE_EXECUTABLE;
#else
    return {};
#endif
}

bool BuiltGame::present()
{
    // An empty program path answers false without touching the disk.
    return !program().empty() && std::filesystem::exists(program()) && std::filesystem::exists(archive());
}

}  // namespace support
