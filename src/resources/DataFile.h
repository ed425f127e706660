#pragma once

#include "runtime/IntArray.h"
#include "runtime/String.h"
#include "runtime/StringArray.h"

// The head of the game's data file: four counted lists (image names, sound names,
// the layout integers and the high-score panel's texts), read with the game's
// tokenizer: ";" comments up to a carriage return, double-quoted names, numbers
// truncated toward zero. What follows the four lists is not read.
class DataFile {
public:
    // Read when the name given is empty.
    static constexpr const char* kDefaultName = "sprongy.dat";

    // A name starting with "+" is the resource archive's entry; any other name is a
    // file in `directory`. Throws lang::Exception* when the file cannot be opened or
    // read (or the archive lacks the entry), or ends inside a list; the lists then keep the items read before the
    // failure. Each String put in a list is new, and the caller releases it.
    static void read(const lang::String& directory, const lang::String& name, lang::StringArray& imageNames,
                     lang::StringArray& soundNames, lang::IntArray& gameParams, lang::StringArray& texts);
};
