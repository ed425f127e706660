/*
 * Gives the fuzz entries their shared scaffolding: scratch files for readers that take a path, and
 * the steps that drive a canvas on blank pictures. One temporary folder serves the whole process,
 * and callers get named subfolders inside it. For a canvas, the entries call loadBlankResources
 * first and stepFrames after it.
 */
#include "Support.h"

#include "game/SprongyCanvas.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "runtime/ObjectArray.h"
#include "runtime/Ref.h"
#include "runtime/StringArray.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fuzzentry {

namespace {

struct Folder {
    std::string path;

    Folder()
    {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
        std::string pattern = (base / "sprongle-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so the path is copied from the pattern only
        // afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("sprongle fuzz: mkdtemp");
            std::abort();
        }
        path = pattern;
    }

    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& scratchFolder()
{
    // Created on the first call and removed at normal exit; an abort skips the destructor and
    // leaves the folder behind.
    static Folder folder;
    return folder.path;
}

std::string scratchFolder(const std::string& sub)
{
    const std::string path = scratchFolder() + "/" + sub;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may reach the disk only at fclose, so its result counts as well; it runs even
    // after a short write.
    return std::fclose(file) == 0 && written;
}

void emptyFolder(const std::string& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

void releaseAll(lang::StringArray& array)
{
    for (int i = 0; i < array.length(); ++i)
        if (lang::String* s = array.get(i))
            s->release();
    // Dropping the slots leaves no released pointers behind in the array.
    array.setLength(0);
}

uint32_t touchPixels(const Image& image)
{
    const uint32_t* pixels = image.getPixels();
    if (!image.isLoaded() || pixels == nullptr)
        return 0;
    uint32_t sum = 0;
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    for (size_t i = 0; i < count; ++i)
        sum += pixels[i];
    return sum;
}

void loadBlankResources(SprongyCanvas& canvas)
{
    const int count = canvas.getImageNames()->length();
    std::vector<lang::Ref<Image>> pictures;
    auto images = lang::make<ImageArray>(count);
    for (int i = 0; i < count; ++i) {
        // Sizes vary with the index: picture 0 is 8 by 8, picture 6 is 24 by 80.
        pictures.push_back(lang::make<Image>(8 + 16 * (i % 5), 8 + 12 * (i % 7), true));
        images->set(i, pictures.back().get());
    }
    auto clips = lang::make<lang::ObjectArray>(canvas.getSoundNames()->length());
    canvas.resourcesLoaded(images.get(), clips.get());
}

void stepFrames(SprongyCanvas& canvas, int frames, int paintEvery)
{
    for (int i = 0; i < frames; ++i) {
        canvas.updateSprites();
        // Frame 0 is painted too, so 60 frames at every 10 give six paints; paintEvery must not be
        // zero.
        if (i % paintEvery == 0)
            canvas.paintSprites();
    }
}

}  // namespace fuzzentry
