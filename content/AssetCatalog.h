#pragma once

#include "Bytes.h"
#include "Layout.h"

#include <string>
#include <vector>

// Which program makes each file of the archive. The data file decides which files are
// wanted; the catalog knows how to make each of them, and says so when it cannot.
namespace AssetCatalog {

// An entry of the archive (the name without "+", "@" or "*").
Bytes make(const std::string& entry, const Layout& layout, const std::string& contentDir);
// The entries of an image pack, in order.
std::vector<std::string> packEntries(const std::string& pack);
// Entries that the data file does not list but the loading screen asks for.
std::vector<std::string> loadingScreenEntries();
// Entries the program itself asks for by name: its window icon, the keyboard's cursor
// on the board and focus rings, the clear-scores question, the demo's caption, the
// sound switch and the high-score panel's picture.
std::vector<std::string> programEntries();

// The sizes the desktop's icon theme gets, in pixels: every size a theme has a folder
// for, up to the software centres' largest.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// The archive's "icon.png", the window's icon, and the size the scalable icon is drawn
// at: as large as a window manager shows one.
constexpr int kWindowIconSize = 256;
// The icon as a PNG file of `size` x `size` pixels.
Bytes icon(int size);
// The same icon as an SVG document, drawn at the largest size, for the theme's scalable
// folder; and the symbolic one, 16 units square as such icons are.
Bytes scalableIcon();
Bytes symbolicIcon();

} // namespace AssetCatalog
