/*
 * Writes the bytes to a temporary file, lets the game's DataFile reader parse it, and copies the
 * results into standard containers. The scratch folder lives for the whole call and is removed on
 * return or throw. A reader exception becomes a BuildError, but only after the lists have been
 * emptied.
 */
#include "DataFileReader.h"

#include "resources/DataFile.h"
#include "runtime/Exception.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Releases each string after copying it. A null element becomes an empty string, so later indexes
// do not shift.
std::vector<std::string> take(lang::StringArray& array)
{
    std::vector<std::string> out;
    for (int i = 0; i < array.length(); ++i) {
        lang::String* s = array.get(i);
        out.push_back(s ? s->c_str() : "");
        if (s)
            s->release();
    }
    return out;
}

// A folder of its own for the one file the game's reader opens; gone again afterwards.
// It is made in the working folder (the build's, or a test's), so nothing is written
// outside the build tree.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::current_path() / "sprongle-content-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so pattern holds the real folder
        // name afterwards.
        if (!mkdtemp(pattern.data()))
            throw BuildError("cannot make a scratch folder in " + std::filesystem::current_path().string());
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        // The error code overload reports failure without throwing, as a destructor must not
        // throw.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

DataFileLists DataFileReader::read(const Bytes& text)
{
    const ScratchFolder folder;
    {
        // The inner block closes the stream, flushing the file before the reader opens it.
        std::ofstream out(folder.path() / DataFile::kDefaultName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size()));
        if (!out)
            throw BuildError("cannot write the data file into " + folder.path().string());
    }
    lang::StringArray images, sounds, texts;
    lang::IntArray params;
    std::string error;
    try {
        DataFile::read(lang::String(folder.path().c_str()), lang::String(DataFile::kDefaultName), images, sounds,
                       params, texts);
    } catch (lang::Exception* e) {
        // The message is copied before release() because the exception owns it.
        error = e->getMessage().c_str();
        e->release();
    }
    DataFileLists lists;
    lists.imageNames = take(images);
    lists.soundNames = take(sounds);
    lists.texts = take(texts);
    lists.params.assign(params.elements(), params.elements() + params.length());
    if (!error.empty())
        throw BuildError("the data file does not read: " + error);
    return lists;
}
