/*
 * Checks the content the builder made: the entries of the archive and the packs that lie as files
 * in the build folder. One test runs the builder again and compares bytes; the others share the
 * copy that BuiltContent::get() reads once per process. Names listed in the data file lead the
 * way: a pack name is looked up on disk, and another name goes through ContentBuilder::entryName
 * to its archive entry, whose bytes are then decoded as a picture, module, sound or string table.
 */
#include "BuiltContent.h"

#include "ContentBuilder.h"
#include "ImageInfo.h"
#include "PackWriter.h"
#include "screens/HighScoreSprite.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

namespace {

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives empty Bytes and no error, so two missing files would
    // compare equal. Callers check the size or the content as well.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(BuiltArchive, SameSourcesGiveTheSameBytes)
{
    // The build has run the builder once already (or the build it took its content from
    // has): one more run from the same sources must give the same bytes. (A third run
    // showed nothing more, and under the sanitizers a run of the builder is a minute.)
    const std::filesystem::path again = std::filesystem::current_path() / "determinism";
    // build() empties the folder first, so nothing left by an earlier run can take part in the
    // comparison.
    ASSERT_TRUE(BuiltContent::build(again));
    const Bytes archive = readFile(again / "SprongleRes.zip");
    ASSERT_GT(archive.size(), 100000u);
    EXPECT_TRUE(archive == readFile(BuiltContent::archivePath()));
    for (const char* pack : {"difficulty.bin", "lang/de/difficulty.bin"}) {
        const Bytes made = readFile(again / pack);
        EXPECT_FALSE(made.empty()) << pack;
        EXPECT_TRUE(made == readFile(std::filesystem::path(BuiltContent::packDir()) / pack)) << pack;
    }
}

TEST(BuiltArchive, HoldsEveryNameTheDataFileLists)
{
    const BuiltContent& c = BuiltContent::get();
    std::set<std::string> names;
    // Both sides of the lookup are lowered, so a name that differs from its entry only in case
    // still counts as present.
    for (const auto& [name, bytes] : c.entries)
        names.insert(lower(name));
    ASSERT_GE(c.lists.imageNames.size(), 19u);
    // The count is exact because the music and effects tests below pick sounds by index: 0 to 17
    // are effects, 18 and 19 are the tunes.
    ASSERT_EQ(c.lists.soundNames.size(), 20u);
    for (const auto* list : {&c.lists.imageNames, &c.lists.soundNames})
        for (const std::string& listed : *list) {
            if (ContentBuilder::isPack(listed)) {
                EXPECT_TRUE(std::filesystem::exists(BuiltContent::packDir() + "/" + listed)) << listed;
                continue;
            }
            const std::string entry = ContentBuilder::entryName(listed);
            EXPECT_FALSE(entry.empty()) << listed << " is not an archive name";
            EXPECT_TRUE(names.count(lower(entry))) << listed << " is missing from the archive";
        }
    for (const char* loadingScreen : {"logo", "loading", "strings.txt", "datfile"})
        EXPECT_TRUE(names.count(loadingScreen)) << loadingScreen;
}

TEST(BuiltArchive, ServesAllThreeDecodersAndTheLoaderPrefixes)
{
    const BuiltContent& c = BuiltContent::get();
    bool gifWithTransparency = false, jpeg = false, replaceable = false, streamed = false;
    for (const std::string& listed : c.lists.imageNames) {
        // Tested before packs are skipped, so a pack's name can supply the prefix too.
        replaceable |= listed[0] == '@';
        if (ContentBuilder::isPack(listed))
            continue;
        // at() needs the exact case, unlike the lowered lookup above, and throws on a missing
        // entry, which ends this test as failed.
        const ImageInfo info = ImageInfo::of(c.entries.at(ContentBuilder::entryName(listed)));
        gifWithTransparency |= info.format == "GIF" && info.alpha;
        jpeg |= info.format == "JPEG";
    }
    for (const std::string& listed : c.lists.soundNames)
        streamed |= listed[0] == '*';
    EXPECT_TRUE(gifWithTransparency);
    EXPECT_TRUE(jpeg);
    EXPECT_TRUE(replaceable);
    EXPECT_TRUE(streamed);
}

TEST(BuiltArchive, PackEntriesArePicturesOnceUnscrambled)
{
    const BuiltContent& c = BuiltContent::get();
    int packs = 0;
    for (const std::string& listed : c.lists.imageNames)
        if (ContentBuilder::isPack(listed)) {
            ++packs;
            const std::vector<Bytes> entries = PackWriter::read(readFile(BuiltContent::packDir() + "/" + listed));
            ASSERT_FALSE(entries.empty());
            for (const Bytes& e : entries)
                EXPECT_EQ(ImageInfo::of(e).format, "PNG");
        }
    // Without a pack in the list the loop would check nothing and still pass.
    EXPECT_GE(packs, 1);
}

// The two tunes must load in the module player the game uses, loop for over a minute
// and make sound.
TEST(BuiltArchive, MusicModulesPlayForMoreThanAMinute)
{
    const BuiltContent& c = BuiltContent::get();
    for (int index : {18, 19}) {
        const std::string entry = ContentBuilder::entryName(c.lists.soundNames[static_cast<std::size_t>(index)]);
        const Bytes& bytes = c.entries.at(entry);
        openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr,
                                                                    nullptr, nullptr, nullptr, nullptr, nullptr);
        // Must stop here on null: the calls below use the module.
        ASSERT_NE(module, nullptr) << entry;
        EXPECT_GE(openmpt_module_get_duration_seconds(module), 60.0) << entry;
        std::vector<float> left(44100), right(44100);
        openmpt_module_set_position_seconds(module, 20.0);
        // Asks for one second of sound at 44100 Hz. Fewer frames may come back, so only the first
        // `got` are searched; with none, the peak stays 0 and the silence check fails.
        const std::size_t got = openmpt_module_read_float_stereo(module, 44100, left.size(), left.data(), right.data());
        float peak = 0;
        for (std::size_t i = 0; i < got; ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        EXPECT_GT(peak, 0.1f) << entry << " is silent twenty seconds in";
        EXPECT_LT(peak, 1.0f) << entry << " clips";
        openmpt_module_destroy(module);
    }
}

// The samples of a 16-bit mono WAV file.
std::vector<int> waveSamples(const Bytes& b)
{
    // Skips the 12 bytes of "RIFF", size and "WAVE". Chunks follow, each with a 4-byte name and a
    // 4-byte little-endian size.
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        // The top byte is widened before the shift: as an int, 128 or more shifted by 24 would
        // reach the sign bit and spoil the size.
        const std::size_t size = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | static_cast<std::size_t>(b[at + 7]) << 24;
        if (std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4)) == "data") {
            std::vector<int> out;
            // Stops at the end of the chunk or of the file, whichever comes first, and drops an
            // odd last byte: a size of 5 gives 2 samples. The cast restores the sign, so bytes FF
            // FF become -1.
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2)
                out.push_back(static_cast<std::int16_t>(b[i] | b[i + 1] << 8));
            return out;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return {};
}

// Effects are cut short and laid over each other all the time: each must begin and end
// on silence (no click) and leave headroom for the mix.
TEST(BuiltArchive, EffectsStartAndEndOnSilenceWithHeadroom)
{
    const BuiltContent& c = BuiltContent::get();
    for (int i = 0; i < 18; ++i) {
        const std::string entry = ContentBuilder::entryName(c.lists.soundNames[static_cast<std::size_t>(i)]);
        const std::vector<int> samples = waveSamples(c.entries.at(entry));
        // An empty result, from a file without a data chunk, stops here. The minimum also keeps
        // the indices counted back from the end in range.
        ASSERT_GT(samples.size(), 1000u) << entry;
        int peak = 0;
        for (int v : samples)
            peak = std::max(peak, std::abs(v));
        // With the next check this allows peaks from 4096 to 24574.
        EXPECT_LT(peak, 32767 * 3 / 4) << entry << " leaves no headroom";
        EXPECT_GT(peak, 32767 / 8) << entry << " is too quiet to hear in the game";
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_LT(std::abs(samples[k]), 400) << entry << " starts with a click";
            EXPECT_LT(std::abs(samples[samples.size() - 1 - k]), 400) << entry << " ends with a click";
        }
    }
}

TEST(BuiltArchive, TheWindowTitleAndTheClearQuestionAreInTheStringTable)
{
    const Bytes& b = BuiltContent::get().entries.at("strings.txt");
    const std::string text(b.begin(), b.end());
    // A line is a number, a tab and the text. Including the line break pins the whole title, not
    // just its beginning.
    EXPECT_NE(text.find("102\tSprongle\n"), std::string::npos);
    EXPECT_NE(text.find("101\t"), std::string::npos);
}

// The name saved for a player who types none must be one a player could type: no
// longer than the name field takes, in every language (the test language, made longer
// on purpose, aside).
TEST(BuiltArchive, EveryLanguagesDefaultNameFitsTheNameField)
{
    int languages = 0;
    for (const auto& [entry, bytes] : BuiltContent::get().entries) {
        // The ending "/strings.txt" is 12 characters long, and the size test keeps size() - 12
        // from wrapping below zero. For "lang/de/strings.txt", 19 long, the comparison starts at
        // 7.
        const bool table = entry == "strings.txt" ||
                           (entry.rfind("lang/", 0) == 0 && entry.size() > 12 &&
                            entry.compare(entry.size() - 12, 12, "/strings.txt") == 0);
        if (!table || entry == "lang/qps/strings.txt")
            continue;
        ++languages;
        const std::string text(bytes.begin(), bytes.end());
        const std::string key = std::to_string(HighScoreSprite::kDefaultNameText) + "\t";
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << entry;
        const std::size_t from = at + key.size();
        // On a last line without a line break find() gives npos, and substr then takes everything
        // up to the end of the text.
        const std::string name = text.substr(from, text.find('\n', from) - from);
        EXPECT_FALSE(name.empty()) << entry;
        EXPECT_LE(name.size(), static_cast<std::size_t>(HighScoreSprite::kMaxNameLength))
            << entry << ": \"" << name << "\" (one byte a letter in the language's code page)";
    }
    // The main table counts as one, so at least one language table must have been checked too.
    EXPECT_GT(languages, 1) << "the languages' string tables are missing";
}

} // namespace
