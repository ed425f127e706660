#include "resources/DataFile.h"

#include "resources/ByteArrayInputStream.h"
#include "resources/FileInputStream.h"
#include "resources/ResourceLibrary.h"
#include "resources/StreamTokenizer.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"

#include <string>
#include <vector>

namespace {

// Reads the lists of one data file, naming the file in every error it raises.
class ListReader {
public:
    ListReader(StreamTokenizer& tokenizer, std::string path) : tokenizer(tokenizer), path(std::move(path)) {}

    void readStrings(lang::StringArray& array, const char* list)
    {
        const int count = readCount(list);
        std::vector<lang::String*> items;
        try {
            for (int i = 0; i < count; ++i) {
                expectItem(list, i, count);
                items.push_back(new lang::String(tokenizer.sval));
            }
        } catch (...) {
            store(array, items);
            throw;
        }
        store(array, items);
    }

    void readIntegers(lang::IntArray& array, const char* list)
    {
        const int count = readCount(list);
        std::vector<int> items;
        try {
            for (int i = 0; i < count; ++i) {
                expectItem(list, i, count);
                items.push_back(integerValue());
            }
        } catch (...) {
            store(array, items);
            throw;
        }
        store(array, items);
    }

private:
    // Errors of the stream and the tokenizer do not say which file they came from.
    int next()
    {
        try {
            return tokenizer.nextToken();
        } catch (lang::Exception* e) {
            const std::string message = "Error reading " + path + ": " + e->getMessage().c_str();
            e->release();
            throw new lang::Exception(message.c_str());
        }
    }

    // A count that is not a number, the end of the file included, reads as 0.
    int readCount(const char* list)
    {
        next();
        const int count = integerValue();
        if (count < 0)
            fail(std::string("the count of the ") + list + " is negative (" + std::to_string(count) + ")");
        return count;
    }

    // Without this the rest of a list would be filled in from nothing, as many times
    // as a damaged count says.
    void expectItem(const char* list, int index, int count)
    {
        if (next() == StreamTokenizer::TT_EOF)
            fail(std::string("the file ends in the ") + list + " after " + std::to_string(index) + " of " +
                 std::to_string(count) + " items");
    }

    // Truncated toward zero, held within the int range.
    int integerValue() const
    {
        if (tokenizer.ttype != StreamTokenizer::TT_NUMBER)
            return 0;
        const double value = tokenizer.nval;
        if (value >= 2147483647.0)
            return 2147483647;
        if (value <= -2147483648.0)
            return -2147483647 - 1;
        return static_cast<int>(value);
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw new lang::Exception((path + ": " + what).c_str());
    }

    static void store(lang::StringArray& array, const std::vector<lang::String*>& items)
    {
        array.setLength(static_cast<int>(items.size()));
        for (int i = 0; i < array.length(); ++i)
            array.set(i, items[i]);
    }

    static void store(lang::IntArray& array, const std::vector<int>& items)
    {
        array.setLength(static_cast<int>(items.size()));
        for (int i = 0; i < array.length(); ++i)
            array.set(i, items[i]);
    }

    StreamTokenizer& tokenizer;
    std::string path;
};

}  // namespace

void DataFile::read(const lang::String& directory, const lang::String& name, lang::StringArray& imageNames,
                    lang::StringArray& soundNames, lang::IntArray& gameParams, lang::StringArray& texts)
{
    const lang::String fileName(name.length() == 0 ? kDefaultName : name.c_str());
    const bool embedded = fileName.startsWith("+");
    const lang::String path = embedded ? fileName : FileInputStream::joinPath(fileName, directory);

    lang::Ref<InputStream> stream;
    if (embedded) {
        // An archive without the entry would give four empty lists and a game that
        // cannot start, with nothing said; a missing archive has its own message box.
        ResourceLibrary library;
        if (library.isLoaded() && !library.contains(fileName.c_str())) {
            const std::string message = std::string(fileName.c_str()) + ": the resource archive " + library.path() +
                                        " has no entry " + (fileName.c_str() + 1);
            throw new lang::Exception(message.c_str());
        }
        stream = lang::adopt<InputStream>(new ByteArrayInputStream(fileName));
    } else
        stream = lang::adopt<InputStream>(new FileInputStream(path));

    lang::Ref<StreamTokenizer> tokenizer = lang::make<StreamTokenizer>(stream.get());
    tokenizer->eolIsSignificant(false);
    tokenizer->commentChar(';');
    tokenizer->quoteChar('"');
    tokenizer->parseNumbers();

    ListReader reader(*tokenizer, path.c_str());
    try {
        reader.readStrings(imageNames, "image list");
        reader.readStrings(soundNames, "sound list");
        reader.readIntegers(gameParams, "integer list");
        reader.readStrings(texts, "text list");
    } catch (...) {
        stream->close();
        throw;
    }
    stream->close();
}
