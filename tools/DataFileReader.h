#pragma once

#include "Bytes.h"

#include <string>
#include <vector>

// The four lists at the head of the game's data file, read by the game's own reader, so
// that what the builder checks is exactly what the game will see.
struct DataFileLists {
    std::vector<std::string> imageNames;
    std::vector<std::string> soundNames;
    std::vector<int> params;
    std::vector<std::string> texts;
};

class DataFileReader {
public:
    // Throws BuildError with the reader's message when the text does not read.
    static DataFileLists read(const Bytes& text);
};
