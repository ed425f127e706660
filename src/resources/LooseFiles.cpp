#include "resources/LooseFiles.h"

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
