/*
 * Builds the game's archive, image packs and icons from the content folder. The data file's lists
 * decide what is made; each entry is first made in English, and those that drew text are made
 * again for each language and kept only where the bytes differ. Results gather in memory while
 * Maker collects texts that do not fit, and such a text in a shipped language stops the build
 * before the archive is written. The archive is then written under a temporary name, checked
 * together with the output folder, and renamed.
 */
#include "ContentBuilder.h"

#include "Archive.h"
#include "Art.h"
#include "AssetCatalog.h"
#include "ContentCheck.h"
#include "FontCheck.h"
#include "GameTextFit.h"
#include "Layout.h"
#include "Localiser.h"
#include "PackWriter.h"
#include "Texts.h"
#include "platform/CodePage.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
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

// Writes beside the target and renames, so a failed write leaves an existing file at `path` as it
// was.
void writeFile(const std::string& path, const Bytes& bytes)
{
    const std::string temporary = path + ".part";
    {
        // The inner block closes the stream before the rename, so that buffered bytes are written
        // out first.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw BuildError("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

// The question before the high-score table is cleared, with its title, from a string
// table, measured in the question's panel as the game lays it out.
std::vector<std::string> question(const Bytes& table, int codePage, const std::string& language)
{
    std::vector<std::string> problems;
    const StringTable texts = StringTable::parse(table, problems);
    return GameTextFit::question(Art::Size::confirmW, Art::Size::confirmH, Art::Size::confirmButtonH, texts.get(102), texts.get(101),
                                 codePage, language);
}

bool endsWith(const std::string& s, const std::string& tail)
{
    // The size test must come first: with a shorter s the subtraction would wrap round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

ContentBuilder::ContentBuilder(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// At most one "*" and then one mark are dropped: "*+a.png" and "@a.png" both give "a.png", while
// "a.png" without a mark gives "".
std::string ContentBuilder::entryName(const std::string& listed)
{
    std::string name = listed;
    if (!name.empty() && name[0] == '*')
        name.erase(0, 1);
    if (!name.empty() && (name[0] == '+' || name[0] == '@'))
        return name.substr(1);
    return "";
}

// The mark outweighs the ending: "@a.bin" is an archive entry, and "a.bin" is a pack.
bool ContentBuilder::isPack(const std::string& listed)
{
    return entryName(listed).empty() && endsWith(listed, ".bin");
}

std::string ContentBuilder::textsTemplate() const
{
    const Bytes dataFile = readFile(contentDir_ + "/sprongy.dat");
    return Localiser::textsTemplate(readFile(contentDir_ + "/strings.txt"), DataFileReader::read(dataFile).texts);
}

std::vector<Catalog> ContentBuilder::readCatalogs(const std::vector<std::string>& files)
{
    std::vector<Catalog> catalogs;
    // The file's stem becomes the language name, which later picks the folder, the code page and
    // the overflow list, so the files must be named exactly after their languages.
    for (const std::string& file : files)
        catalogs.push_back(Catalog::read(readFile(file), std::filesystem::path(file).stem().string()));
    return catalogs;
}

namespace {

// One file of the archive or a pack, made in one language; whether it drew any text
// says whether the other languages need a copy of their own.
struct Made {
    Bytes bytes;
    bool holdsText = false;
};

// Makes entries one at a time and gathers the overflow reports of the whole build, so that one
// failure can list them together. It holds references to the layout and the folder name, which
// must outlive it.
class Maker {
public:
    Maker(const Layout& layout, const std::string& contentDir) : layout_(layout), contentDir_(contentDir) {}

    Made make(const std::string& entry, const Catalog& catalog)
    {
        // AssetCatalog::make is not given the catalog. The language object has to be made before
        // the drawing and asked afterwards, as it counts the texts drawn and holds those that
        // overflowed.
        const Texts::Language language(catalog);
        Made made{AssetCatalog::make(entry, layout_, contentDir_), false};
        made.holdsText = language.textsDrawn() > 0;
        note(catalog, language.overflows());
        return made;
    }

    // Texts of the catalog's language that do not fit, found outside the pictures.
    void note(const Catalog& catalog, const std::vector<std::string>& found)
    {
        // The test language is kept apart so that its overflows are reported without failing the
        // build.
        std::vector<std::string>& list = catalog.language() == Localiser::kTestLanguage ? testOverflows_ : overflows_;
        list.insert(list.end(), found.begin(), found.end());
    }

    // Every text of every shipped language that did not fit, one a line; the test
    // language's go to `testReport` instead.
    void failOnOverflows(const std::string& testReport) const
    {
        // Written before the throw, and even when empty, so the report matches this build and not
        // an earlier one.
        writeFile(testReport, lines(testOverflows_));
        if (overflows_.empty())
            return;
        // The number in the message is counted from the finished lines, so repeated reports count
        // once.
        const Bytes all = lines(overflows_);
        throw BuildError(std::to_string(std::count(all.begin(), all.end(), '\n')) + " text(s) do not fit where they are drawn:\n" +
                         std::string(all.begin(), all.end()));
    }

private:
    // A picture drawn twice (a button's two looks) tells its overflow once.
    static Bytes lines(const std::vector<std::string>& all)
    {
        // The set only filters repeats; the text keeps the order in which the overflows were
        // found.
        std::string text;
        std::set<std::string> told;
        for (const std::string& o : all)
            if (told.insert(o).second)
                text += "  " + o + "\n";
        return Bytes(text.begin(), text.end());
    }

    const Layout& layout_;
    const std::string& contentDir_;
    std::vector<std::string> overflows_, testOverflows_;
};

} // namespace

// The English pass has to finish before the languages: it fills textPictures and textPacks, which
// say what to make again, and the English bytes that the copies are compared with.
void ContentBuilder::build(const std::string& outDir, const std::vector<Catalog>& languages) const
{
    FontCheck::requireArtFaces();
    const Bytes dataFile = readFile(contentDir_ + "/sprongy.dat");
    const DataFileLists lists = DataFileReader::read(dataFile);
    const Layout layout(lists.params);
    const Bytes strings = readFile(contentDir_ + "/strings.txt");
    const Catalog english;
    Maker maker(layout, contentDir_);

    std::map<std::string, Bytes> entries;
    std::map<std::string, std::vector<std::string>> packParts;
    std::map<std::string, Bytes> packs;
    std::vector<std::string> textPictures;
    entries["datfile"] = dataFile;
    entries["strings.txt"] = strings;
    maker.note(english, GameTextFit::check(layout, lists.texts, platform::CodePage::kWestern, "en"));
    maker.note(english, question(strings, platform::CodePage::kWestern, "en"));
    // An entry named more than once, in the lists or by the catalog's own entries below, is made
    // once and so appears once in textPictures.
    auto add = [&](const std::string& entry) {
        if (entries.count(entry))
            return;
        Made made = maker.make(entry, english);
        entries[entry] = std::move(made.bytes);
        if (made.holdsText)
            textPictures.push_back(entry);
    };
    // Reads the part names from packParts, which must be filled for this name first. One part with
    // text is enough to set holdsText for the pack, and the caller must start it at false.
    auto pack = [&](const std::string& name, const Catalog& catalog, bool& holdsText) {
        std::vector<Bytes> parts;
        for (const std::string& part : packParts[name]) {
            Made made = maker.make(part, catalog);
            holdsText |= made.holdsText;
            parts.push_back(std::move(made.bytes));
        }
        return PackWriter::write(parts);
    };
    std::vector<std::string> textPacks;
    for (const std::string& name : lists.imageNames) {
        // Packs are tested first because entryName gives "" for them, which would otherwise end in
        // the error below.
        if (isPack(name)) {
            packParts[name] = AssetCatalog::packEntries(name);
            bool holdsText = false;
            packs[name] = pack(name, english, holdsText);
            if (holdsText)
                textPacks.push_back(name);
        } else if (const std::string entry = entryName(name); !entry.empty())
            add(entry);
        else
            throw BuildError("the image \"" + name + "\" is neither in the archive nor a pack");
    }
    // Sounds have no pack form, so a name without a mark is a fault here even if it ends in
    // ".bin".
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

    // Each language: its tables, and its own copy of each picture its words change.
    for (const Catalog& catalog : languages) {
        const std::string folder = Localiser::folder(catalog.language());
        entries[folder + "strings.txt"] = Localiser::stringTable(strings, catalog);
        entries[folder + "datfile"] = Localiser::dataFile(dataFile, lists.texts, catalog);
        // The texts are read back from the data file just made for this language, so the check
        // measures what the game will load, in the language's own code page.
        maker.note(catalog, GameTextFit::check(layout, DataFileReader::read(entries[folder + "datfile"]).texts,
                                               Localiser::codePage(catalog.language()), catalog.language()));
        maker.note(catalog, question(entries[folder + "strings.txt"], Localiser::codePage(catalog.language()),
                                     catalog.language()));
        // Each text picture is drawn even if its copy is then dropped, because drawing is also
        // what finds the overflows. An unchanged copy is left out, so the archive has no duplicate
        // of the English picture.
        for (const std::string& entry : textPictures)
            if (Made made = maker.make(entry, catalog); made.bytes != entries[entry])
                entries[folder + entry] = std::move(made.bytes);
        for (const std::string& name : textPacks) {
            // Needed only for the call: these packs are already known to hold text.
            bool holdsText = false;
            if (Bytes own = pack(name, catalog, holdsText); own != packs[name])
                packs[folder + name] = std::move(own);
        }
    }
    // The folder must exist before the overflow report is written into it.
    std::filesystem::create_directories(outDir);
    maker.failOnOverflows(outDir + "/" + Localiser::kTestLanguage + "-overflows.txt");

    const std::string archive = outDir + "/SprongleRes.zip";
    const std::string temporary = outDir + "/SprongleRes.zip.part";
    // The temporary file lies in the same folder as the final one, so the last step is a plain
    // rename and not a copy between file systems.
    Archive::write(temporary, entries);
    // A language's packs from an earlier build that this one has no more are gone, so
    // the game never finds a stale one.
    std::filesystem::remove_all(outDir + "/lang");
    // This must follow the removal above, which would delete the new language packs too. Their
    // names contain folders, as in lang/de/, so the parent folder is made before each write.
    for (const auto& [name, bytes] : packs) {
        std::filesystem::create_directories(std::filesystem::path(outDir + "/" + name).parent_path());
        writeFile(outDir + "/" + name, bytes);
    }
    // The desktop's icons, one file a size, for the icon theme.
    std::filesystem::create_directories(outDir + "/icons");
    for (int size : AssetCatalog::kIconSizes)
        writeFile(outDir + "/icons/sprongle-" + std::to_string(size) + ".png", AssetCatalog::icon(size));
    writeFile(outDir + "/icons/sprongle.svg", AssetCatalog::scalableIcon());
    writeFile(outDir + "/icons/sprongle-symbolic.svg", AssetCatalog::symbolicIcon());
    // The archive gets its final name only once it has passed its checks, so a broken
    // build never leaves a file the game would load.
    ContentCheck::verify(temporary, outDir);
    // Reached only if verify did not throw. After a failed check the new archive stays under its
    // .part name and an earlier SprongleRes.zip is untouched, though the packs and icons beside it
    // are already the new ones.
    std::filesystem::rename(temporary, archive);
}
