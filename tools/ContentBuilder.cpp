#include "ContentBuilder.h"

#include "Archive.h"
#include "AssetCatalog.h"
#include "ContentCheck.h"
#include "FontCheck.h"
#include "Layout.h"
#include "PackWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BuildError("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    return Bytes(s.begin(), s.end());
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw BuildError("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

ContentBuilder::ContentBuilder(std::string contentDir) : contentDir_(std::move(contentDir)) {}

std::string ContentBuilder::entryName(const std::string& listed)
{
    std::string name = listed;
    if (!name.empty() && name[0] == '*')
        name.erase(0, 1);
    if (!name.empty() && (name[0] == '+' || name[0] == '@'))
        return name.substr(1);
    return "";
}

bool ContentBuilder::isPack(const std::string& listed)
{
    return entryName(listed).empty() && endsWith(listed, ".bin");
}

void ContentBuilder::build(const std::string& outDir) const
{
    FontCheck::requireArtFaces();
    const Bytes dataFile = readFile(contentDir_ + "/sprongy.dat");
    const DataFileLists lists = DataFileReader::read(dataFile);
    const Layout layout(lists.params);

    std::map<std::string, Bytes> entries;
    std::map<std::string, Bytes> packs;
    entries["datfile"] = dataFile;
    entries["strings.txt"] = readFile(contentDir_ + "/strings.txt");
    auto add = [&](const std::string& entry) {
        if (!entries.count(entry))
            entries[entry] = AssetCatalog::make(entry, layout, contentDir_);
    };
    for (const std::string& name : lists.imageNames) {
        if (isPack(name)) {
            std::vector<Bytes> parts;
            for (const std::string& part : AssetCatalog::packEntries(name))
                parts.push_back(AssetCatalog::make(part, layout, contentDir_));
            packs[name] = PackWriter::write(parts);
        } else if (const std::string entry = entryName(name); !entry.empty())
            add(entry);
        else
            throw BuildError("the image \"" + name + "\" is neither in the archive nor a pack");
    }
    for (const std::string& name : lists.soundNames) {
        const std::string entry = entryName(name);
        if (entry.empty())
            throw BuildError("the sound \"" + name + "\" is not in the archive");
        add(entry);
    }
    for (const std::string& entry : AssetCatalog::loadingScreenEntries())
        add(entry);
    for (const std::string& entry : AssetCatalog::programEntries())
        add(entry);

    std::filesystem::create_directories(outDir);
    const std::string archive = outDir + "/SprongleRes.zip";
    const std::string temporary = outDir + "/SprongleRes.zip.part";
    Archive::write(temporary, entries);
    for (const auto& [name, bytes] : packs)
        writeFile(outDir + "/" + name, bytes);
    // The desktop's icons, one file a size, for the icon theme.
    std::filesystem::create_directories(outDir + "/icons");
    for (int size : AssetCatalog::kIconSizes)
        writeFile(outDir + "/icons/sprongle-" + std::to_string(size) + ".png", AssetCatalog::icon(size));
    writeFile(outDir + "/icons/sprongle.svg", AssetCatalog::scalableIcon());
    writeFile(outDir + "/icons/sprongle-symbolic.svg", AssetCatalog::symbolicIcon());
    // The archive gets its final name only once it has passed its checks, so a broken
    // build never leaves a file the game would load.
    ContentCheck::verify(temporary, outDir);
    std::filesystem::rename(temporary, archive);
}
