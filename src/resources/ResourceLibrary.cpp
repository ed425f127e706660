#include "resources/ResourceLibrary.h"

#include "platform/ZipArchive.h"
#include "resources/StringTable.h"
#include "runtime/String.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#if !defined(SPRONGLE_DATA_DIR) || !defined(SPRONGLE_DATA_FROM_PROGRAM)
#error "SPRONGLE_DATA_DIR and SPRONGLE_DATA_FROM_PROGRAM (the installed data folder) must be defined by the build"
#endif

namespace {

// The archive is shared by every load in the process, so it lives here, guarded by
// one lock; libzip does not allow two threads in one archive at once.
struct Shared {
    std::mutex mutex;
    int loads = 0;
    std::unique_ptr<platform::ZipArchive> archive;
    std::optional<StringTable> strings;
    // What was said about the string table: told once a run, however often the
    // archive is opened and its table parsed again.
    std::set<std::string> toldOfStrings;
    std::string dataDirectory;
    std::vector<std::string> languages;
};

Shared& shared()
{
    static Shared state;
    return state;
}

std::string entryName(const std::string& name)
{
    return !name.empty() && name[0] == '+' ? name.substr(1) : name;
}

bool isFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The entry to read for `name`: the best language's own copy, else the common one.
std::string localised(const Shared& state, const std::string& name)
{
    for (const std::string& language : state.languages) {
        const std::string own = ResourceLibrary::kLanguageFolder + language + "/" + name;
        if (state.archive->contains(own))
            return own;
    }
    return name;
}

// A damaged entry is said on standard error and then treated as missing: the game
// goes on without that asset, as it would without the entry.
bool readEntry(const platform::ZipArchive& archive, const std::string& name, std::vector<unsigned char>& bytes)
{
    std::string why;
    const platform::ZipArchive::ReadResult result = archive.read(name, bytes, why);
    if (result == platform::ZipArchive::ReadResult::Damaged)
        std::fprintf(stderr, "sprongle: %s: entry %s is damaged: %s\n", archive.path().c_str(), name.c_str(),
                     why.c_str());
    return result == platform::ZipArchive::ReadResult::Ok;
}

// Where the installed game's data is looked for: the installed data folder as seen
// from the program, then the one it was configured for; or, when the environment
// names one (ResourceLibrary::kInstalledDataVariable), that folder alone, or none.
std::vector<std::string> installedFolders(const std::string& program)
{
    if (const char* chosen = std::getenv(ResourceLibrary::kInstalledDataVariable))
        return *chosen ? std::vector<std::string>{chosen} : std::vector<std::string>();
    const std::filesystem::path besideProgram = std::filesystem::path(program) / SPRONGLE_DATA_FROM_PROGRAM;
    return {besideProgram.lexically_normal().string(), std::string(SPRONGLE_DATA_DIR)};
}

// The first folder holding the archive wins: the --data folder, the program's own,
// then the installed ones.
bool openArchive(Shared& state, std::string& error)
{
    const std::string program = ResourceLibrary::programDirectory();
    std::vector<std::string> folders;
    if (!state.dataDirectory.empty())
        folders.push_back(state.dataDirectory);
    folders.push_back(program);
    for (std::string installed : installedFolders(program)) {
        if (installed.size() > 1 && installed.back() == '/')
            installed.pop_back();
        if (std::find(folders.begin(), folders.end(), installed) == folders.end())
            folders.push_back(installed);
    }

    // A folder given with --data is where the player means the game to be read from:
    // another folder's copy would silently be a different game.
    if (!state.dataDirectory.empty() && !isFile(std::filesystem::path(state.dataDirectory) / ResourceLibrary::kFileName)) {
        error = std::string("The resource archive ") + ResourceLibrary::kFileName + " is not in " +
                state.dataDirectory + ", the folder given with --data";
        return false;
    }
    std::string lookedIn;
    for (const std::string& folder : folders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / ResourceLibrary::kFileName;
        if (!isFile(candidate)) {
            lookedIn += (lookedIn.empty() ? "" : ", ") + folder;
            continue;
        }
        std::string why;
        state.archive = platform::ZipArchive::open(candidate.string(), why);
        // A damaged archive is reported as such rather than passed over for another
        // copy, so that the player learns which file to replace.
        if (!state.archive)
            error = "The resource archive " + candidate.string() + " cannot be read: " + why;
        return state.archive != nullptr;
    }
    error = std::string("The resource archive ") + ResourceLibrary::kFileName + " was not found. Looked in: " + lookedIn;
    return false;
}

lang::String loadResourceString(int id)
{
    ResourceLibrary library;
    return lang::String(library.loadString(id).c_str());
}

}  // namespace

void ResourceLibrary::setDataDirectory(const std::string& directory)
{
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    state.dataDirectory = directory;
}

void ResourceLibrary::setLanguages(std::vector<std::string> languages)
{
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    state.languages = std::move(languages);
    state.strings.reset();
}

std::vector<std::string> ResourceLibrary::languages()
{
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    return state.languages;
}

std::string ResourceLibrary::programDirectory()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

std::string ResourceLibrary::archiveDirectory()
{
    ResourceLibrary library;
    return library.isLoaded() ? std::filesystem::path(library.path()).parent_path().string() : std::string();
}

void ResourceLibrary::installStringLoader()
{
    lang::String::setResourceStringLoader(&loadResourceString);
}

ResourceLibrary::ResourceLibrary()
{
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    if (state.loads == 0 && !openArchive(state, error_))
        return;
    ++state.loads;
    loaded_ = true;
}

ResourceLibrary::~ResourceLibrary()
{
    if (!loaded_)
        return;
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    if (--state.loads == 0) {
        state.archive.reset();
        state.strings.reset();
    }
}

std::string ResourceLibrary::path() const
{
    if (!loaded_)
        return std::string();
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    return state.archive->path();
}

bool ResourceLibrary::contains(const std::string& name) const
{
    if (!loaded_)
        return false;
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    return state.archive->contains(localised(state, entryName(name)));
}

bool ResourceLibrary::read(const std::string& name, std::vector<unsigned char>& bytes) const
{
    bytes.clear();
    if (!loaded_)
        return false;
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    return readEntry(*state.archive, localised(state, entryName(name)), bytes);
}

std::string ResourceLibrary::entryFor(const std::string& name) const
{
    if (!loaded_)
        return std::string();
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    return localised(state, entryName(name));
}

bool ResourceLibrary::read(const std::string& name, std::vector<unsigned char>& bytes, std::string& error,
                           bool common) const
{
    bytes.clear();
    if (!loaded_) {
        error = error_;
        return false;
    }
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    std::string why;
    const std::string entry = common ? entryName(name) : localised(state, entryName(name));
    switch (state.archive->read(entry, bytes, why)) {
    case platform::ZipArchive::ReadResult::Ok:
        return true;
    case platform::ZipArchive::ReadResult::Missing:
        error = "the resource archive " + state.archive->path() + " has no entry " + entry;
        return false;
    case platform::ZipArchive::ReadResult::Damaged:
        break;
    }
    error = "entry " + entry + " of the resource archive " + state.archive->path() + " is damaged: " + why;
    return false;
}

std::string ResourceLibrary::loadString(int id) const
{
    if (!loaded_)
        return std::string();
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    if (!state.strings) {
        // Parsed once per opening of the archive, so a problem is told once, not per text.
        std::vector<unsigned char> bytes;
        const std::string entry = localised(state, kStringsEntry);
        readEntry(*state.archive, entry, bytes);
        std::vector<std::string> problems;
        state.strings = StringTable::parse(bytes, problems);
        for (const std::string& problem : problems) {
            const std::string said = state.archive->path() + ": " + entry + " " + problem;
            if (state.toldOfStrings.insert(said).second)
                std::fprintf(stderr, "sprongle: %s\n", said.c_str());
        }
    }
    return state.strings->get(id);
}

std::string ResourceLibrary::language() const
{
    if (!loaded_)
        return std::string();
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    const std::string entry = localised(state, kStringsEntry);
    if (entry == kStringsEntry)
        return std::string();
    const std::size_t start = std::string(kLanguageFolder).size();
    return entry.substr(start, entry.find('/', start) - start);
}
