#include "window/DataCheck.h"

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "graphics/Image.h"
#include "resources/DataFile.h"
#include "resources/FileInputStream.h"
#include "resources/LooseFiles.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"
#include "runtime/IntArray.h"
#include "runtime/String.h"
#include "runtime/StringArray.h"
#include "window/LoaderFrame.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::string listJson(const lang::StringArray& list)
{
    std::string json = "[";
    for (int i = 0; i < list.length(); ++i) {
        if (i)
            json += ",";
        lang::String* s = list.get(i);
        json += s ? DataCheck::quote(s->c_str()) : "null";
    }
    return json + "]";
}

void releaseAll(lang::StringArray& list)
{
    for (int i = 0; i < list.length(); ++i)
        if (lang::String* s = list.get(i))
            s->release();
}

bool loose(const std::string& name)
{
    return name.rfind('+', 0) != 0 && name.rfind('@', 0) != 0;
}

// Whether an asset name the loader would read exists, and may be read.
bool present(const std::string& name, const std::string& directory, const ResourceLibrary& library)
{
    if (name.rfind('+', 0) == 0)
        return library.contains(name);
    if (name.rfind('@', 0) == 0)
        return library.contains("+" + name.substr(1));
    if (!LooseFiles::refusal(directory, name).empty())
        return false;
    lang::String path = FileInputStream::joinPath(lang::String(name.c_str()), lang::String(directory.c_str()));
    // A name no file can have (too long, say) is reported as missing, not thrown.
    std::error_code unreadable;
    return std::filesystem::is_regular_file(path.c_str(), unreadable);
}

int reportMissing(const lang::StringArray& list, const char* kind, const LooseFiles& folders,
                  const ResourceLibrary& library, const std::string& path, std::FILE* err)
{
    int missing = 0;
    for (int i = 0; i < list.length(); ++i) {
        lang::String* s = list.get(i);
        if (!s || s->length() == 0)
            continue;
        std::string name = s->startsWith("*") ? s->c_str() + 1 : s->c_str();
        const std::string& directory = folders.folderFor(name);
        // The game's own refusal, in its words: a name outside its folder, or no
        // regular file of a size the game reads.
        if (loose(name)) {
            const std::string why = LooseFiles::refusal(directory, name);
            if (!why.empty()) {
                const bool pack = name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0;
                std::fprintf(err, "%s: %s\n", path.c_str(),
                             LooseFiles::notRead(pack && kind == std::string("image") ? "image pack" : kind, name, why)
                                 .c_str());
                ++missing;
                continue;
            }
        }
        if (!present(name, directory, library)) {
            bool archived = name[0] == '+' || name[0] == '@';
            std::fprintf(err, "%s %d \"%s\": not in %s%s\n", kind, i, name.c_str(),
                         archived ? "the resource archive" : "the folder ", archived ? "" : directory.c_str());
            ++missing;
        }
    }
    return missing;
}

// The name as the loader reads it: "@" names by their own picture, which the player
// may replace.
std::string loadedName(const std::string& name)
{
    return name.rfind('@', 0) == 0 ? "+" + name.substr(1) : name;
}

// Every picture that is there, decoded as the game decodes it; each that gives nothing
// is named in the game's own words.
int reportEmptyPictures(const lang::StringArray& list, const LooseFiles& folders, const ResourceLibrary& library,
                        const std::string& path, std::FILE* err)
{
    int empty = 0;
    const std::atomic<bool> never{false};
    for (int i = 0; i < list.length(); ++i) {
        lang::String* s = list.get(i);
        if (!s || s->length() == 0)
            continue;
        const std::string name = s->startsWith("*") ? s->c_str() + 1 : s->c_str();
        const std::string& directory = folders.folderFor(name);
        if (!present(name, directory, library))
            continue;
        const lang::String read(loadedName(name).c_str());
        const lang::String file = read.startsWith("+") ? read : FileInputStream::joinPath(read, lang::String(directory.c_str()));
        std::vector<lang::Ref<Image>> images;
        const bool pack = read.endsWith(".bin");
        if (pack)
            LoaderFrame::readPack(file, images, never);
        else
            images.push_back(lang::make<Image>(file));
        for (std::size_t k = 0; k < images.size(); ++k) {
            if (!images[k] || images[k]->isLoaded() || images[k]->whyEmpty().empty())
                continue;
            std::fprintf(err, "%s: %s\n", path.c_str(),
                         DataCheck::emptyPicture(i, name, pack ? int(k) + 1 : 0, images[k]->whyEmpty()).c_str());
            ++empty;
        }
    }
    return empty;
}

// Every sound that is there, decoded as the game decodes it, on a silent output:
// the check plays nothing.
int reportSilentSounds(const lang::StringArray& list, const LooseFiles& folders, const ResourceLibrary& library,
                       const std::string& path, std::FILE* err)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!SoundSystem::startAudio(-1)) {
        std::fprintf(err, "%s: the sounds cannot be checked: the sound system does not start\n", path.c_str());
        return 1;
    }
    int silent = 0;
    for (int i = 0; i < list.length(); ++i) {
        lang::String* s = list.get(i);
        if (!s || s->length() == 0)
            continue;
        const bool streamed = s->startsWith("*");
        const std::string name = streamed ? s->c_str() + 1 : s->c_str();
        const std::string& directory = folders.folderFor(name);
        if (!present(name, directory, library))
            continue;
        lang::Ref<AudioClip> clip =
            AudioClip::fromAssetName(lang::String(name.c_str()), !streamed, lang::String(directory.c_str()));
        if (clip->hasSound())
            continue;
        std::fprintf(err, "%s: sound %d \"%s\" is left silent: it is no sound or music the game can play\n",
                     path.c_str(), i, name.c_str());
        ++silent;
    }
    SoundSystem::stopAudio();
    return silent;
}

} // namespace

std::string DataCheck::emptyPicture(int index, const std::string& name, int packEntry, const std::string& why)
{
    std::string said = "image " + std::to_string(index) + " \"" + name + "\"";
    if (packEntry > 0)
        said += ", entry " + std::to_string(packEntry) + " of the pack,";
    return said + " is left empty: " + why;
}

std::string DataCheck::quote(const char* text)
{
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += char(*p);
        } else if (*p == '\n') {
            out += "\\n";
        } else if (*p < 0x20 || *p >= 0x7F) {
            out += "\\u00";
            out += hex[*p >> 4];
            out += hex[*p & 15];
        } else {
            out += char(*p);
        }
    }
    return out + "\"";
}

int DataCheck::run(const std::string& file, std::FILE* out, std::FILE* err)
{
    // The game reads the files a data file names from beside its archive or from
    // its own folder; a data file given as a file names files beside it.
    ResourceLibrary library;
    std::string directory = ResourceLibrary::programDirectory(), name = file;
    LooseFiles folders(ResourceLibrary::archiveDirectory(), directory);
    if (file.rfind('+', 0) != 0) {
        std::filesystem::path p(file);
        directory = p.parent_path().string();
        name = p.filename().string();
        folders = LooseFiles(std::string(), directory);
    }
    lang::StringArray images, sounds, texts;
    lang::IntArray params;
    int status = 0;
    // The same reasons, in the same words, as the game gives when it will not start.
    const lang::String folder(directory.c_str()), fileName(name.c_str());
    try {
        DataFile::read(folder, fileName, images, sounds, params, texts);
        const std::string problem = DataFile::unplayable(DataFile::pathOf(folder, fileName), images, sounds, params);
        if (!problem.empty()) {
            std::fprintf(err, "%s\n", problem.c_str());
            status = 1;
        }
    } catch (lang::Exception* e) {
        std::fprintf(err, "%s\n", e->toString().c_str());
        e->release();
        status = 1;
    }
    std::string json = "{\"images\":" + listJson(images) + ",\"sounds\":" + listJson(sounds) + ",\"params\":[";
    for (int i = 0; i < params.length(); ++i)
        json += (i ? "," : "") + std::to_string(params.get(i));
    json += "],\"texts\":" + listJson(texts) + "}\n";
    std::fputs(json.c_str(), out);

    // Said once: the data file's own reading already told it when it needed the archive.
    if (!library.isLoaded() && status == 0)
        std::fprintf(err, "%s\n", library.error().c_str());
    const std::string path = DataFile::pathOf(folder, fileName);
    int missing = reportMissing(images, "image", folders, library, path, err) +
                  reportMissing(sounds, "sound", folders, library, path, err);
    // Only a file the game would start from is worth decoding: the rest was said above.
    if (status == 0 && library.isLoaded()) {
        missing += reportEmptyPictures(images, folders, library, path, err) +
                   reportSilentSounds(sounds, folders, library, path, err);
    }
    for (lang::StringArray* list : {&images, &sounds, &texts})
        releaseAll(*list);
    return status || missing ? 1 : 0;
}
