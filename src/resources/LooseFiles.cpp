/*
 * Decides which folder a loose file is read from and whether it may be read at all. Both
 * folderFor() and localised() look in the archive folder before the program folder, through
 * holds(), which counts only regular files. refusal() checks one name in one given folder and
 * returns its reason as text.
 */
#include "resources/LooseFiles.h"

#include "resources/ResourceLibrary.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

bool holds(const std::string& folder, const std::string& name)
{
    // A name no file can have (too long, say) is simply not there.
    std::error_code unreadable;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / name, unreadable);
}

} // namespace

LooseFiles::LooseFiles(std::string archiveFolder, std::string programFolder)
    : archiveFolder(std::move(archiveFolder)), programFolder(std::move(programFolder))
{
    // Needs this->, as the parameters of the same names have been moved from. An empty
    // archiveFolder then means that only the program folder is searched.
    if (this->archiveFolder == this->programFolder)
        this->archiveFolder.clear();
}

const std::string& LooseFiles::folderFor(const std::string& name) const
{
    if (archiveFolder.empty())
        return programFolder;
    if (!holds(archiveFolder, name) && holds(programFolder, name))
        return programFolder;
    return archiveFolder;
}

std::string LooseFiles::refusal(const std::string& folder, const std::string& name)
{
    const std::filesystem::path relative(name);
    // Joining an absolute name to a folder with the path operator "/" drops the folder, so such
    // names are caught first.
    bool leaves = relative.is_absolute();
    // Whole path components are compared: "a..b" passes, while "a/../b" is refused although it
    // would end up inside.
    for (const std::filesystem::path& part : relative)
        leaves = leaves || part == "..";
    if (leaves)
        return "the name leaves its folder " + folder;
    const std::filesystem::path path = std::filesystem::path(folder) / relative;
    std::error_code unreadable;
    const std::filesystem::file_status status = std::filesystem::status(path, unreadable);
    if (!std::filesystem::exists(status))
        return std::string();
    if (!std::filesystem::is_regular_file(status))
        return path.string() + " is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(path, unreadable);
    if (!unreadable && size > static_cast<std::uintmax_t>(kMaxSize))
        return path.string() + " holds " + std::to_string(size) + " bytes; a loose file may hold at most " +
               std::to_string(kMaxSize);
    return std::string();
}

std::string LooseFiles::notRead(const std::string& what, const std::string& name, const std::string& why)
{
    return "the " + what + " \"" + name + "\" is not read: " + why;
}

std::string LooseFiles::localised(const std::string& name, const std::vector<std::string>& languages) const
{
    // Language outranks folder: an earlier language's copy in the program folder beats a later
    // one's beside the archive.
    for (const std::string& language : languages) {
        const std::string own = ResourceLibrary::kLanguageFolder + language + "/" + name;
        if ((!archiveFolder.empty() && holds(archiveFolder, own)) || holds(programFolder, own))
            return own;
    }
    return name;
}
