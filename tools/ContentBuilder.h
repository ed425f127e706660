#pragma once

#include "Bytes.h"
#include "Catalog.h"
#include "DataFileReader.h"

#include <map>
#include <string>
#include <vector>

// Makes the whole content of the game from content/: the archive SprongleRes.zip
// (data file, texts, pictures, sounds, music) and the image packs beside it.
class ContentBuilder {
public:
    explicit ContentBuilder(std::string contentDir);

    // Builds into `outDir`, then checks what it wrote; throws BuildError on any fault.
    // Every picture that holds text is drawn again in each language of `languages`; a
    // copy that differs from the English one goes into the archive (and a pack beside
    // it) under lang/<language>/, with the language's string table and data file.
    void build(const std::string& outDir, const std::vector<Catalog>& languages = {}) const;

    // The translators' template entries for the texts that are not in the art's
    // sources: the string table's and the data file's.
    std::string textsTemplate() const;

    // Compiled catalogs, each named after its language (de.mo, pt_BR.mo).
    static std::vector<Catalog> readCatalogs(const std::vector<std::string>& files);

    // How the loader reads a data-file name: drops "*", then "@" or "+"; "" for a name
    // that is a file beside the program (the packs).
    static std::string entryName(const std::string& listedName);
    static bool isPack(const std::string& listedName);

private:
    std::string contentDir_;
};
