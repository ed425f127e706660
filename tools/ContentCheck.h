#pragma once

#include <string>

// Reads a built archive back and holds it against its own data file: every name the
// lists give is there, every picture has the frame grid and the cell size the game
// cuts it into, every element fits the screen or its panel, every sound and module
// is what the game's players read. Throws BuildError naming the first fault.
namespace ContentCheck {

void verify(const std::string& archivePath, const std::string& packDir);

} // namespace ContentCheck
