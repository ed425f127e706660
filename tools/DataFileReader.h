#pragma once

#include "Bytes.h"

#include <string>
#include <vector>

// The four lists at the head of the game's data file, read with exactly the game's
// tokenizer rules (";" comments end only at a carriage return, '"' quotes, numbers made
// of digits, '-' and '.'), so that what the builder checks is what the game will see.
struct DataFileLists {
    std::vector<std::string> imageNames;
    std::vector<std::string> soundNames;
    std::vector<int> params;
    std::vector<std::string> texts;
};

class DataFileReader {
public:
    static DataFileLists read(const Bytes& text);
    // The source is kept with plain line feeds; the game ends comments only at a carriage
    // return, so the archived copy gets CR LF line ends.
    static Bytes withCarriageReturns(const Bytes& text);
};
