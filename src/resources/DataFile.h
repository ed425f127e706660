#pragma once

#include "runtime/IntArray.h"
#include "runtime/String.h"
#include "runtime/StringArray.h"

#include <string>

class InputStream;
class ResourceLibrary;

// The head of the game's data file: four counted lists (image names, sound names,
// the layout integers and the high-score panel's texts), read with the game's
// tokenizer: ";" comments up to the end of the line, double-quoted names, numbers
// truncated toward zero. What follows the four lists is not read.
class DataFile {
public:
    // Read when the name given is empty.
    static constexpr const char* kDefaultName = "sprongy.dat";

    // What a data file may ask for. The game's own file lists 38 images, 20 sounds,
    // 115 numbers and 6 texts, with a board of 8 columns and 18 half-rows, 7 ball
    // kinds and 3 instruction pages; each bound leaves room for far larger content
    // while keeping what loading allocates and builds (a sprite and a panel child per
    // cell, a picture per page) small and quick.
    static constexpr int kMaxImages = 1000;
    static constexpr int kMaxSounds = 1000;
    static constexpr int kMaxNumbers = 10000;
    static constexpr int kMaxTexts = 1000;
    // Every number places something on a 640 x 480 screen or counts something small;
    // within this range no sum or product the game makes of them can overflow.
    static constexpr int kMaxValue = 100000;
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxHalfRows = 128;
    // One more than the highest ball kind.
    static constexpr int kMaxKindLimit = 64;
    static constexpr int kMaxPages = 100;

    // A name starting with "+" is the resource archive's entry; any other name is a
    // file in `directory`. Throws lang::Exception* when the file cannot be opened or
    // read (or the archive lacks the entry, or it is damaged), ends inside a list, or
    // a count or number is beyond the bounds above; the lists then keep the items
    // read before the failure. Each String put in a list is new, and the caller
    // releases it. A "+" name is read from the player's language's own copy where the
    // archive has one ("+lang/de/datfile"), unless that copy cannot be read or played:
    // it is then named on standard error and the common one is read.
    static void read(const lang::String& directory, const lang::String& name, lang::StringArray& imageNames,
                     lang::StringArray& soundNames, lang::IntArray& gameParams, lang::StringArray& texts);

    // The name the file is known by in messages: the "+" name, or the joined path.
    static std::string pathOf(const lang::String& directory, const lang::String& name);

    // Why lists read from `path` cannot make the play screen (a list shorter than
    // what the screen takes, a board or page count beyond what can be built), or
    // empty when they can.
    static std::string unplayable(const std::string& path, const lang::StringArray& imageNames,
                                  const lang::StringArray& soundNames, const lang::IntArray& gameParams);

private:
    static void readEntry(const ResourceLibrary& library, const std::string& path, bool common,
                          lang::StringArray& imageNames, lang::StringArray& soundNames, lang::IntArray& gameParams,
                          lang::StringArray& texts);
    static void readLists(InputStream& stream, const std::string& path, lang::StringArray& imageNames,
                          lang::StringArray& soundNames, lang::IntArray& gameParams, lang::StringArray& texts);
};
