/*
 * Loads a game data file of four lists (images, sounds, integers, texts), each a count followed by
 * that many items. pathOf() decides between a file on disk and an archive entry, whose path starts
 * with "+"; both ways end in readLists(), where a ListReader takes the tokens in file order. For
 * an archive entry, read() tries a translation's own file first and keeps it only if unplayable()
 * finds nothing wrong; otherwise it empties the lists and reads the common file. Errors travel as
 * lang::Exception pointers, which whoever catches them must release.
 */
#include "resources/DataFile.h"

#include "resources/ByteArrayInputStream.h"
#include "resources/FileInputStream.h"
#include "resources/PlayLayout.h"
#include "resources/ResourceLibrary.h"
#include "resources/StreamTokenizer.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads the lists of one data file, naming the file in every error it raises.
class ListReader {
public:
    ListReader(StreamTokenizer& tokenizer, std::string path) : tokenizer(tokenizer), path(std::move(path)) {}

    // Fills the array even when the list breaks off: the strings made so far are stored before the
    // exception goes on, so that the caller can still reach and release them. A list of 5 that
    // ends after 3 leaves an array of 3.
    void readStrings(lang::StringArray& array, const char* list, const char* itemName, int most)
    {
        const int count = readCount(list, itemName, most);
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

    // Stores what it has on an error, as readStrings() does. An item that is not a number is kept
    // as 0, since integerValue() answers 0 for it.
    void readIntegers(lang::IntArray& array, const char* list)
    {
        const int count = readCount(list, "numbers", DataFile::kMaxNumbers);
        std::vector<int> items;
        try {
            for (int i = 0; i < count; ++i) {
                expectItem(list, i, count);
                const int value = integerValue();
                // A number beyond the int range arrives here already clamped, so the error names
                // the clamped value and not the one in the file.
                if (value < -DataFile::kMaxValue || value > DataFile::kMaxValue)
                    fail("entry " + std::to_string(i) + " of the " + list + " is " + std::to_string(value) +
                         "; the game takes numbers from " + std::to_string(-DataFile::kMaxValue) + " to " +
                         std::to_string(DataFile::kMaxValue));
                items.push_back(value);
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
            // The text is copied out before the release, which may destroy the exception.
            const std::string message = "Error reading " + path + ": " + e->getMessage().c_str();
            e->release();
            throw new lang::Exception(message.c_str());
        }
    }

    // A count that is not a number, the end of the file included, reads as 0. A count
    // beyond the bound is refused before any item is read: the loader would take that
    // many pictures or sounds.
    int readCount(const char* list, const char* items, int most)
    {
        next();
        const int count = integerValue();
        if (count < 0)
            fail(std::string("the count of the ") + list + " is negative (" + std::to_string(count) + ")");
        if (count > most)
            fail(std::string("the ") + list + " claims " + std::to_string(count) + " " + items +
                 "; the game reads at most " + std::to_string(most));
        return count;
    }

    // Without this the rest of a list would be filled in from nothing, as many times
    // as a damaged count says.
    void expectItem(const char* list, int index, int count)
    {
        // next() also leaves the item's token in the tokenizer, where the caller then picks up its
        // string or number. index counts the items already read, so a list of 5 that stops at
        // index 3 is reported as ending "after 3 of 5 items".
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
        // The limits are tested before the cast, because converting a double outside the int range
        // is undefined. 3000000000 gives 2147483647, and -2.7 gives -2.
        if (value >= 2147483647.0)
            return 2147483647;
        // The lowest int is written as a subtraction because 2147483648 does not fit an int
        // literal.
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
        // The length is the number of items really read, not the count the file claimed.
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

    // Held by reference: the tokenizer must outlive the reader.
    StreamTokenizer& tokenizer;
    std::string path;
};

}  // namespace

// An empty name stands for kDefaultName. A name that starts with "+" is kept as it is, so the
// directory matters only for files on disk.
std::string DataFile::pathOf(const lang::String& directory, const lang::String& name)
{
    const lang::String fileName(name.length() == 0 ? kDefaultName : name.c_str());
    return fileName.startsWith("+") ? fileName.c_str() : FileInputStream::joinPath(fileName, directory).c_str();
}

namespace {

// Releases the strings a reading left behind and empties the list, so that the next reading starts
// from nothing. Null entries are skipped.
void releaseAll(lang::StringArray& list)
{
    for (int i = 0; i < list.length(); ++i)
        if (lang::String* s = list.get(i))
            s->release();
    list.setLength(0);
}

}  // namespace

// A file on disk has no fallback: its errors go straight to the caller. When this throws, the
// arrays may hold the lists read up to the fault. Only a translation's file is put through
// unplayable() here.
void DataFile::read(const lang::String& directory, const lang::String& name, lang::StringArray& imageNames,
                    lang::StringArray& soundNames, lang::IntArray& gameParams, lang::StringArray& texts)
{
    const std::string path = pathOf(directory, name);
    if (path[0] != '+') {
        lang::Ref<InputStream> stream = lang::adopt<InputStream>(new FileInputStream(path.c_str()));
        readLists(*stream, path, imageNames, soundNames, gameParams, texts);
        return;
    }

    // An archive that is missing, unreadable, without the entry or with the entry
    // damaged would give four empty lists and a game that cannot start.
    ResourceLibrary library;
    if (!library.isLoaded())
        throw new lang::Exception(library.error().c_str());
    // A translation's own data file that cannot be played is named with its language
    // folder, and the game is played from the common one: in English rather than not at all.
    const std::string own = "+" + library.entryFor(path);
    // When entryFor() leads to the common entry itself there is nothing to try first, and the read
    // at the end does the work, with its errors going to the caller.
    if (own != path) {
        // A failed read and a failed check meet here as one text for the message below; an empty
        // text means the lists can be kept.
        std::string why;
        try {
            readEntry(library, own, false, imageNames, soundNames, gameParams, texts);
            why = unplayable(own, imageNames, soundNames, gameParams);
        } catch (lang::Exception* e) {
            why = e->getMessage().c_str();
            e->release();
        }
        if (why.empty())
            return;
        std::fprintf(stderr, "sprongle: %s; the game reads the common data file %s instead\n", why.c_str(),
                     path.c_str());
        // The failed attempt may have filled some or all of the lists. Their strings are released
        // before the second reading replaces the pointers to them.
        for (lang::StringArray* list : {&imageNames, &soundNames, &texts})
            releaseAll(*list);
        gameParams.setLength(0);
    }
    readEntry(library, path, true, imageNames, soundNames, gameParams, texts);
}

// Unpacks one archive entry and parses it. common is handed on to the library: false for a
// translation's own file, whose failure read() can still make good, and true for the common one.
void DataFile::readEntry(const ResourceLibrary& library, const std::string& path, bool common,
                         lang::StringArray& imageNames, lang::StringArray& soundNames, lang::IntArray& gameParams,
                         lang::StringArray& texts)
{
    // The stream below only points into this buffer, so it has to live until readLists() returns.
    std::vector<unsigned char> entry;
    std::string error;
    if (!library.read(path, entry, error, common))
        throw new lang::Exception((path + ": " + error).c_str());
    lang::Ref<InputStream> stream =
        lang::adopt<InputStream>(new ByteArrayInputStream(entry.data(), static_cast<int>(entry.size())));
    readLists(*stream, path, imageNames, soundNames, gameParams, texts);
}

void DataFile::readLists(InputStream& stream, const std::string& path, lang::StringArray& imageNames,
                         lang::StringArray& soundNames, lang::IntArray& gameParams, lang::StringArray& texts)
{
    lang::Ref<StreamTokenizer> tokenizer = lang::make<StreamTokenizer>(&stream);
    // These settings must be in place before the first token is taken. Line ends do not count as
    // tokens, so a list may run over several lines; integerValue() relies on parseNumbers() for
    // its number tokens.
    tokenizer->eolIsSignificant(false);
    tokenizer->commentChar(';');
    tokenizer->quoteChar('"');
    tokenizer->parseNumbers();

    ListReader reader(*tokenizer, path);
    try {
        // The order of these four calls is the file's format. Each list begins where the one
        // before it ended, so a count that is too small makes the next list take a leftover item
        // as its count.
        reader.readStrings(imageNames, "image list", "images", kMaxImages);
        reader.readStrings(soundNames, "sound list", "sounds", kMaxSounds);
        reader.readIntegers(gameParams, "integer list");
        reader.readStrings(texts, "text list", "texts", kMaxTexts);
    } catch (...) {
        // The stream is closed on this way out too, and the same exception goes on; lists already
        // stored stay in the caller's arrays.
        stream.close();
        throw;
    }
    stream.close();
}

namespace {

std::string range(int low, int high)
{
    return "from " + std::to_string(low) + " to " + std::to_string(high);
}

}  // namespace

// Answers an empty string when the lists are enough to play with, else the first reason found,
// ready for a message. The order matters: the list's length is checked before entries are read,
// and the page count is bounded before the sizes reported with it are compared. The texts are not
// looked at.
std::string DataFile::unplayable(const std::string& path, const lang::StringArray& imageNames,
                                 const lang::StringArray& soundNames, const lang::IntArray& gameParams)
{
    auto tooShort = [&](const char* list, int has, const char* items, int needs) {
        return path + ": the " + list + " has " + std::to_string(has) + " " + items + "; the game needs " +
               std::to_string(needs);
    };
    const PlayLayout layout(gameParams);
    const int numbers = layout.count();
    // kPages is an index, so the list must hold kPages + 1 numbers before the page count can be
    // read.
    if (!layout.holds(PlayLayout::kPages))
        return tooShort("integer list", numbers, "numbers", PlayLayout::kPages + 1);
    const int pages = layout.pages();
    if (pages < 0 || pages > kMaxPages)
        return path + ": entry " + std::to_string(PlayLayout::kPages) + " asks for " + std::to_string(pages) +
               " instruction pages; the game shows " + range(0, kMaxPages);
    // Comes before the board size and the kind limit are read from the same list.
    if (numbers < layout.entriesNeeded())
        return tooShort("integer list", numbers, "numbers", layout.entriesNeeded()) + " with " +
               std::to_string(pages) + " instruction pages";
    // 9 columns fail for being odd; 0 is even but fails the lower bound of 2. The same holds for
    // the half-rows, and one message covers both sizes.
    const int columns = layout.value(PlayLayout::kColumns);
    const int halfRows = layout.value(PlayLayout::kHalfRows);
    // Balls fall from the column to the right on even half-rows and enter the odd
    // columns at the top half-row: only even sizes keep every source cell on the board.
    if (columns < 2 || columns > kMaxColumns || columns % 2 != 0 || halfRows < 2 || halfRows > kMaxHalfRows ||
        halfRows % 2 != 0)
        return path + ": a board of " + std::to_string(columns) + " columns and " + std::to_string(halfRows) +
               " half-rows (entries " + std::to_string(PlayLayout::kColumns) + " and " +
               std::to_string(PlayLayout::kHalfRows) + ") cannot be played: both must be even, the columns " +
               range(2, kMaxColumns) + ", the half-rows " + range(2, kMaxHalfRows);
    // The limit itself is not a kind: a value of 5 allows kinds up to 4, and the smallest value
    // taken, 2, allows kinds up to 1.
    const int kindLimit = layout.value(PlayLayout::kKindLimit);
    if (kindLimit < 2 || kindLimit > kMaxKindLimit)
        return path + ": entry " + std::to_string(PlayLayout::kKindLimit) +
               ", one more than the highest ball kind, is " + std::to_string(kindLimit) + "; the game takes " +
               range(2, kMaxKindLimit);
    // Only a shortage is refused; a list with more images than needed passes, as one with more
    // sounds does below.
    if (imageNames.length() < layout.imagesNeeded())
        return tooShort("image list", imageNames.length(), "images", layout.imagesNeeded()) + " with " +
               std::to_string(pages) + " instruction pages";
    if (soundNames.length() < PlayLayout::kSoundsNeeded)
        return tooShort("sound list", soundNames.length(), "sounds", PlayLayout::kSoundsNeeded);
    return std::string();
}
