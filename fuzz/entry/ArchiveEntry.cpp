#include "FuzzEntries.h"
#include "Support.h"

#include "resources/ByteArrayInputStream.h"
#include "resources/DataFile.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"
#include "runtime/IntArray.h"
#include "runtime/Ref.h"
#include "runtime/StringArray.h"

#include <zip.h>

#include <string>
#include <vector>

namespace fuzzentry {

namespace {

// The archive offers no listing, so the names are taken from libzip directly; a
// bounded number keeps one input from taking seconds.
constexpr zip_int64_t kMaxEntries = 64;

std::vector<std::string> entryNames(const std::string& path)
{
    std::vector<std::string> names;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && i < kMaxEntries; ++i)
        if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            names.emplace_back(name);
    zip_discard(archive);
    return names;
}

// The data file as the game reads it first: from the archive's "datfile" entry.
void readDataFile()
{
    lang::StringArray imageNames, soundNames, texts;
    lang::IntArray gameParams;
    try {
        DataFile::read(lang::String(""), lang::String("+datfile"), imageNames, soundNames, gameParams, texts);
    } catch (lang::Exception* e) {
        e->release();
    }
    releaseAll(imageNames);
    releaseAll(soundNames);
    releaseAll(texts);
}

}  // namespace

void archive(const uint8_t* data, size_t size)
{
    const std::string folder = scratchFolder("archive");
    static const bool directorySet = (ResourceLibrary::setDataDirectory(folder), true);
    (void)directorySet;
    const std::string path = folder + "/" + ResourceLibrary::kFileName;
    if (!writeFile(path, data, size))
        return;

    // The archive is opened by the first load and closed by the last, so each input
    // is read afresh.
    ResourceLibrary library;
    if (!library.isLoaded())
        return;
    std::vector<unsigned char> bytes;
    for (const std::string& name : entryNames(path)) {
        (void)library.contains(name);
        (void)library.read("+" + name, bytes);
        // The same entry as a stream, as images and sounds are opened.
        const lang::Ref<InputStream> stream =
            lang::adopt<InputStream>(new ByteArrayInputStream(lang::String(("+" + name).c_str())));
        unsigned char buffer[512];
        while (stream->read(buffer, 0, sizeof buffer) > 0) {
        }
    }
    (void)library.loadString(101);
    (void)library.loadString(102);
    readDataFile();
}

}  // namespace fuzzentry
