#pragma once

#include <string>
#include <vector>

// The game's resource archive, SprongleRes.zip: every embedded asset (names that
// start with "+") and the numbered texts. Process-wide and shared between threads.
//
// Each ResourceLibrary object is one load of the archive: the file is opened by the
// first load and closed when the last one goes, so a long-lived user (an open
// resource stream, the loading frame's pass) keeps it open while short ones come
// and go.
class ResourceLibrary {
public:
    static constexpr const char* kFileName = "SprongleRes.zip";
    // The environment variable naming the folder looked in last, in place of the
    // installed data folders; set but empty, no installed folder is looked in. Tests
    // and development builds keep an installed copy of the game out with it.
    static constexpr const char* kInstalledDataVariable = "SPRONGLE_INSTALLED_DATA";
    static constexpr const char* kStringsEntry = "strings.txt";

    // The folder looked in first (the --data option); empty for none.
    static void setDataDirectory(const std::string& directory);
    // The directory of the running program, without a trailing "/".
    static std::string programDirectory();
    // The folder of the archive the game reads (the game's loose files, such as
    // image packs, live beside it); empty when there is no readable archive.
    static std::string archiveDirectory();
    // Makes lang::String::loadResourceString read the archive's texts. Called once
    // at start-up.
    static void installStringLoader();
    // The player's languages, best first (LanguageChoice). An entry is read from
    // "lang/<language>/<name>" when the archive holds that, else from "<name>" itself,
    // so that every picture and table falls back to English on its own. Set at
    // start-up, before anything is read.
    static void setLanguages(std::vector<std::string> languages);
    static std::vector<std::string> languages();
    static constexpr const char* kLanguageFolder = "lang/";

    // Loads the archive, or says in error() which file was looked for and where.
    ResourceLibrary();
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    bool isLoaded() const { return loaded_; }
    const std::string& error() const { return error_; }
    // The archive file in use; empty when not loaded.
    std::string path() const;

    // Names may carry the leading "+" of an asset name or not; case does not matter.
    bool contains(const std::string& name) const;
    // The entry's bytes; false, with `bytes` empty, when the archive is not loaded or
    // lacks the entry. A damaged entry is named on standard error and reads as missing.
    bool read(const std::string& name, std::vector<unsigned char>& bytes) const;
    // The same for an entry the game cannot do without: false with `error` saying
    // that the archive is not loaded, lacks the entry or holds it damaged. `common`
    // reads the common (English) entry even where a language has its own.
    bool read(const std::string& name, std::vector<unsigned char>& bytes, std::string& error,
              bool common = false) const;
    // The entry `name` is read from: the player's language's own copy
    // ("lang/de/datfile") or the common one ("datfile"); empty when not loaded.
    std::string entryFor(const std::string& name) const;
    // Text `id` of strings.txt; empty when there is none.
    std::string loadString(int id) const;
    // The first of the player's languages that the archive has a string table for;
    // empty for English.
    std::string language() const;

private:
    bool loaded_ = false;
    std::string error_;
};
