/*
 * Reads entries, texts and error messages through the resource library, using real zip files
 * written into a fresh folder for each test. Set-up points the library at that folder and sends
 * every error message to a list, so a test can check the bytes that came back as well as what was
 * shown. The data directory and the message handler belong to the whole process, which is why
 * tear-down resets both. A test writes its archive before it makes a stream or library, because
 * opening happens at that moment; users alive at the same time share one open archive.
 */
#include "TempDir.h"
#include "ZipBuilder.h"

#include "resources/ByteArrayInputStream.h"
#include "resources/ErrorMessage.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <iterator>

namespace {

struct Shown {
    std::string title;
    std::string text;
};
std::vector<Shown> shown;

// Handed over as a bare function with no context argument, so the list it fills has to be
// reachable without the fixture.
void remember(const char* title, const char* text)
{
    shown.push_back({title, text});
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // The unnamed stream is closed at the end of the statement, so the file is complete when the
    // caller opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readAll(InputStream& stream)
{
    std::string bytes;
    // The end is tested on the int, before narrowing to char: a byte 0, as at the start of kLogo,
    // does not stop the loop, only a negative result does.
    for (int c = stream.read(); c >= 0; c = stream.read())
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

// The length 10 is needed because the first byte is zero; taken as a C string, the literal would
// end at once.
const std::string kLogo("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10);

class ResourceArchive : public testing::Test {
protected:
    void SetUp() override
    {
        // The list outlives each test, so messages of the one before have to go first.
        shown.clear();
        ErrorMessage::setHandler(&remember);
        ResourceLibrary::setDataDirectory(dir.path());
        ResourceLibrary::installStringLoader();
    }
    void TearDown() override
    {
        // Runs before the member dir is destroyed, so the library is never left pointing at a
        // removed folder.
        ResourceLibrary::setDataDirectory("");
        ErrorMessage::setHandler(nullptr);
    }

    std::string archivePath() const { return dir.file(ResourceLibrary::kFileName); }

    void writeArchive(ZipBuilder builder = ZipBuilder()) const
    {
        // The builder is the method's own copy: entries a test added come first, the two standard
        // ones follow, and the test's builder stays as it was.
        builder.add("Logo", kLogo).add("sounds/Click.wav", "RIFF").write(archivePath());
    }

    TempDir dir;
};

TEST_F(ResourceArchive, FindsAnEntryWhateverTheCaseAndWithOrWithoutThePlus)
{
    writeArchive();
    // The archive holds Logo and sounds/Click.wav. So +LOGO is found with the plus dropped and the
    // case ignored, and a folder stays part of the name.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"+Logo", kLogo}, {"Logo", kLogo}, {"+LOGO", kLogo}, {"logo", kLogo}, {"+sounds/click.WAV", "RIFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = lang::make<ByteArrayInputStream>(lang::String(c.name));
        EXPECT_EQ(readAll(*stream), c.bytes);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(ResourceArchive, MissingEntryReadsAsEmptyWithoutAMessage)
{
    writeArchive();
    const auto stream = lang::make<ByteArrayInputStream>(lang::String("+nothing"));
    unsigned char buffer[100];
    EXPECT_EQ(stream->read(), -1);
    // At the end the block read gives 0 while the single-byte read gives -1, so a loop over blocks
    // has to stop at 0.
    EXPECT_EQ(stream->read(buffer, 0, 100), 0);
    EXPECT_EQ(stream->skip(5), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ResourceArchive, SkipReadAndResetMoveWithinTheEntry)
{
    writeArchive();
    const auto stream = lang::make<ByteArrayInputStream>(lang::String("+logo"));
    unsigned char buffer[8] = {};
    // The 2 is an offset into the buffer: bytes 0 to 3 of the entry land in buffer[2] to
    // buffer[5].
    EXPECT_EQ(stream->read(buffer, 2, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 2, 4), kLogo.substr(0, 4));
    // Four of the ten bytes are read, so a skip of 1000 is cut to the 6 that are left.
    EXPECT_EQ(stream->skip(1000), 6);
    EXPECT_EQ(stream->read(), -1);
    EXPECT_EQ(stream->read(buffer, 0, 8), 0);
    // Closing does not use the stream up: after reset it starts again at byte 0.
    stream->close();
    stream->reset();
    EXPECT_EQ(stream->read(), 0);
    // A negative skip does not go back: byte 0 was just read, and the next one is still byte 1.
    EXPECT_EQ(stream->skip(-3), 0);
    EXPECT_EQ(stream->read(), 1);
}

TEST_F(ResourceArchive, StreamOverACallersBlock)
{
    const unsigned char block[] = {7, 8, 9};
    const auto stream = lang::make<ByteArrayInputStream>(block, 3);
    EXPECT_EQ(stream->read(), 7);
    unsigned char buffer[5];
    // One of the three bytes is gone, so a request for five gives the two left, 8 and 9.
    EXPECT_EQ(stream->read(buffer, 0, 5), 2);
    EXPECT_EQ(buffer[1], 9);
    // A negative length counts as an empty block.
    const auto negative = lang::make<ByteArrayInputStream>(block, -4);
    EXPECT_EQ(negative->read(), -1);
}

TEST_F(ResourceArchive, MissingArchiveShowsWhereItWasLookedForAndReadsEmpty)
{
    // A folder given with --data is the only place looked in: a copy elsewhere would
    // be another game than the one asked for.
    const auto stream = lang::make<ByteArrayInputStream>(lang::String("+logo"));
    EXPECT_EQ(stream->read(), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error");
    EXPECT_EQ(shown[0].text, std::string("The resource archive ") + ResourceLibrary::kFileName + " is not in " +
                                 dir.path() + ", the folder given with --data");

    // Texts are looked up without a message.
    EXPECT_STREQ(lang::String::loadResourceString(101).c_str(), "");
    EXPECT_EQ(shown.size(), 1u);

    // Without --data, every place is named; an installed copy of the game is kept out.
    ResourceLibrary::setDataDirectory("");
    // The final 1 replaces a value inherited from the shell that runs the tests.
    setenv(ResourceLibrary::kInstalledDataVariable, "", 1);
    ResourceLibrary library;
    EXPECT_FALSE(library.isLoaded());
    // Matched only up to the program's folder, since further places may follow it in the list.
    EXPECT_NE(library.error().find("was not found. Looked in: " + ResourceLibrary::programDirectory()),
              std::string::npos)
        << library.error();
}

// The folder the environment names stands in for the installed ones, looked in after
// the program's own; wherever the tests run, an installed game is then never read.
TEST_F(ResourceArchive, TheInstalledDataFolderIsTheOneTheEnvironmentNames)
{
    writeArchive();
    ResourceLibrary::setDataDirectory("");
    setenv(ResourceLibrary::kInstalledDataVariable, dir.path().c_str(), 1);
    {
        // Kept in its own block so that the archive is closed again; while this library lived, the
        // one below could share it and count as loaded.
        ResourceLibrary library;
        EXPECT_TRUE(library.isLoaded()) << library.error();
        EXPECT_EQ(library.path(), archivePath());
    }
    // This folder is never created, so the search has to fail and name it last.
    const std::string elsewhere = dir.file("elsewhere");
    setenv(ResourceLibrary::kInstalledDataVariable, elsewhere.c_str(), 1);
    ResourceLibrary library;
    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(library.error().ends_with("Looked in: " + ResourceLibrary::programDirectory() + ", " + elsewhere))
        << library.error();
}

TEST_F(ResourceArchive, ArchiveThatIsNotAZipIsNamedAsUnreadable)
{
    writeFile(archivePath(), "this is not a zip archive");
    ResourceLibrary library;
    EXPECT_FALSE(library.isLoaded());
    EXPECT_NE(library.error().find(archivePath()), std::string::npos);
    EXPECT_NE(library.error().find("cannot be read"), std::string::npos);
}

TEST_F(ResourceArchive, DamagedEntryReadsAsMissingAndOthersStillRead)
{
    // Stored uncompressed, the 300 equal bytes can be found again in the finished file.
    const std::string picture(300, 'P');
    ZipBuilder builder;
    builder.add("picture", picture, true);
    writeArchive(builder);
    std::string bytes = readFile(archivePath());
    const std::size_t at = bytes.find(picture);
    ASSERT_NE(at, std::string::npos);
    // One changed byte leaves all sizes and offsets alone: the archive still opens, and only this
    // entry's checksum no longer fits.
    bytes[at + 100] = 'Q';
    writeFile(archivePath(), bytes);

    // Without an error argument, read reports the damage on stderr; with one, as further down, the
    // text goes to the caller.
    testing::internal::CaptureStderr();
    ResourceLibrary library;
    std::vector<unsigned char> read;
    EXPECT_FALSE(library.read("+picture", read));
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(read.empty());
    EXPECT_NE(warning.find("picture"), std::string::npos);
    EXPECT_TRUE(library.read("+logo", read));
    EXPECT_EQ(read.size(), kLogo.size());

    // An entry the game cannot do without says what is wrong instead.
    std::string error;
    EXPECT_FALSE(library.read("+picture", read, error));
    EXPECT_EQ(error.rfind("entry picture of the resource archive " + archivePath() + " is damaged: ", 0), 0u) << error;
    EXPECT_FALSE(library.read("+nothing", read, error));
    EXPECT_EQ(error, "the resource archive " + archivePath() + " has no entry nothing");
}

TEST_F(ResourceArchive, LoadsNestSoAnOpenStreamKeepsTheArchiveOpen)
{
    writeArchive();
    {
        const auto holder = lang::make<ByteArrayInputStream>(lang::String("+logo"));
        // With the file gone, the second library can only load by sharing the archive the stream
        // holds open. Once both have ended, the next library has to go to the disk and finds
        // nothing.
        std::filesystem::remove(archivePath());
        ResourceLibrary second;
        EXPECT_TRUE(second.isLoaded());
        EXPECT_TRUE(second.contains("+sounds/CLICK.wav"));
    }
    ResourceLibrary afterwards;
    EXPECT_FALSE(afterwards.isLoaded());
}

// The loader thread reads images while other threads load sounds and texts; loads
// start and end in every order.
TEST_F(ResourceArchive, ThreadsShareTheArchive)
{
    ZipBuilder builder;
    builder.add("strings.txt", "5\tfive\n");
    writeArchive(builder);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Even threads read the entry and odd ones look up a text. No user spans the whole run, so the
    // archive may be closed by one thread just as another asks for it.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 200; ++i) {
                if (t % 2 == 0) {
                    const auto stream = lang::make<ByteArrayInputStream>(lang::String("+logo"));
                    wrong += readAll(*stream) != kLogo;
                } else {
                    wrong += std::string(lang::String::loadResourceString(5).c_str()) != "five";
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(ResourceArchive, ResourceStringsComeFromTheStringTable)
{
    ZipBuilder builder;
    // Mixes CR LF, LF and an empty line. In 103 the file holds a backslash and an n, which come
    // back as a line break; 104 is absent and gives an empty text.
    builder.add("strings.txt", "101\tClear all scores?\r\n102\tHigh scores\n\n103\tTwo\\nlines\n");
    writeArchive(builder);
    EXPECT_STREQ(lang::String::loadResourceString(101).c_str(), "Clear all scores?");
    EXPECT_STREQ(lang::String::loadResourceString(102).c_str(), "High scores");
    EXPECT_STREQ(lang::String::loadResourceString(103).c_str(), "Two\nlines");
    EXPECT_STREQ(lang::String::loadResourceString(104).c_str(), "");
}

}  // namespace
