#pragma once

#include <string>

// Where the game's loose files (image packs, pictures and sounds named without "+")
// are read from: beside the resource archive first, so that an installed game finds
// the files installed with it, then the program's own folder, where a game run from
// its build or unpacked folder keeps them.
class LooseFiles {
public:
    // Either folder may be empty; an archive folder equal to the program's counts once.
    LooseFiles(std::string archiveFolder, std::string programFolder);

    // The first folder holding a file `name`; when neither does, the archive's folder
    // (where the file belongs), or the program's without an archive.
    const std::string& folderFor(const std::string& name) const;

private:
    std::string archiveFolder;
    std::string programFolder;
};
