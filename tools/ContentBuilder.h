#pragma once

#include "Bytes.h"
#include "DataFileReader.h"

#include <map>
#include <string>

// Makes the whole content of the game from content/: the archive SprongleRes.zip
// (data file, texts, pictures, sounds, music) and the image packs beside it.
class ContentBuilder {
public:
    explicit ContentBuilder(std::string contentDir);

    // Builds into `outDir`, then checks what it wrote; throws BuildError on any fault.
    void build(const std::string& outDir) const;

    // How the loader reads a data-file name: drops "*", then "@" or "+"; "" for a name
    // that is a file beside the program (the packs).
    static std::string entryName(const std::string& listedName);
    static bool isPack(const std::string& listedName);

private:
    std::string contentDir_;
};
