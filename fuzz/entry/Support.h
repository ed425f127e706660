#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Image;
class SprongyCanvas;

namespace lang {
class StringArray;
}

namespace fuzzentry {

// Some readers only take a file name, so each input is written to a file first.
// The folder is private to the process (fuzz jobs run side by side) and removed at exit.

// The process's own folder, made on first use; a sub-folder name gives (and makes) one below it.
const std::string& scratchFolder();
std::string scratchFolder(const std::string& sub);
// Replaces the file's contents with the bytes; false when it cannot be written.
bool writeFile(const std::string& path, const uint8_t* data, size_t size);
// Removes every file in the folder (not the folder itself).
void emptyFolder(const std::string& folder);

// Releases the new String a reader put in each slot, and empties the array.
void releaseAll(lang::StringArray& array);
// Reads back every pixel the image claims to have: a decoder that gives a size
// larger than the surface it filled shows up here, not later in a blit.
uint32_t touchPixels(const Image& image);

// Hands a canvas whose data file it accepted blank pictures of a few sizes, one per
// name as the loader gives them, and no sounds: the play screen is then built.
void loadBlankResources(SprongyCanvas& canvas);
// Steps the canvas's frames, painting every `paintEvery`th from the first.
void stepFrames(SprongyCanvas& canvas, int frames, int paintEvery);

}  // namespace fuzzentry
