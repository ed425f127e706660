#pragma once

#include <string>
#include <vector>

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
    // The player's own language's copy of a file ("lang/de/difficulty.bin") when one of
    // the folders holds one, for the first of `languages` that has it; else `name`.
    std::string localised(const std::string& name, const std::vector<std::string>& languages) const;

    // Larger loose files are not read: the game's own are a few hundred kilobytes,
    // and a pack may not be larger than 10 MB.
    static constexpr long long kMaxSize = 64LL << 20;

    // Why the loose file `name` in `folder` must not be read, or empty when it may be
    // (a missing file may: its reader treats it as missing). A name must stay inside
    // its folder (no absolute name, no ".."), and only regular files up to kMaxSize
    // are read: a device, a FIFO or a terminal would never end or never answer.
    static std::string refusal(const std::string& folder, const std::string& name);
    // How the game and --check-data say it: 'the image "x.png" is not read: why'.
    static std::string notRead(const std::string& what, const std::string& name, const std::string& why);

private:
    std::string archiveFolder;
    std::string programFolder;
};
