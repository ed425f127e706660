/*
 * Opens real files, links, a FIFO and device paths through FileInputStream and checks which are
 * accepted, what the errors say and how the read position moves. The fixture writes a fresh file
 * of ten letters for each test, so the expected bytes can be counted off by hand. Failures are
 * thrown as exception pointers, which failureOf turns into plain text for comparison.
 */
#include "TempDir.h"

#include "resources/FileInputStream.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include <fstream>

namespace {

// The message of the exception thrown by `open`, or "" when nothing was thrown.
template <class Open>
std::string failureOf(Open open)
{
    try {
        open();
    } catch (lang::Exception* e) {
        // The message is copied into a std::string first, as the release may free the exception
        // together with its text.
        const std::string message = e->getMessage().c_str();
        e->release();
        return message;
    }
    return std::string();
}

class FileStream : public testing::Test {
protected:
    void SetUp() override { std::ofstream(dir.file("data.bin"), std::ios::binary) << "ABCDEFGHIJ"; }
    TempDir dir;
};

// Mind the argument order: joinPath and the constructor take the name first and the directory
// second, while the table lists the directory first. A slash already at the end is not doubled,
// and an empty directory leaves the name relative.
TEST_F(FileStream, JoinsDirectoryAndNameWithOneSlash)
{
    const struct {
        std::string directory;
        std::string name;
        std::string path;
    } cases[] = {
        {dir.path(), "data.bin", dir.path() + "/data.bin"},
        {dir.path() + "/", "data.bin", dir.path() + "/data.bin"},
        {"", "relative.dat", "relative.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory + " + " + c.name);
        EXPECT_STREQ(FileInputStream::joinPath(c.name.c_str(), c.directory.c_str()).c_str(), c.path.c_str());
    }
    const auto stream = lang::make<FileInputStream>(lang::String("data.bin"), lang::String((dir.path() + "/").c_str()));
    EXPECT_EQ(stream->read(), 'A');
}

TEST_F(FileStream, FailureToOpenNamesThePath)
{
    const std::string missing = dir.path() + "/missing.dat";
    EXPECT_EQ(failureOf([&] { lang::make<FileInputStream>(lang::String("missing.dat"), lang::String(dir.path().c_str())); }),
              "Error Opening " + missing);
    EXPECT_EQ(failureOf([&] { lang::make<FileInputStream>(missing.c_str()); }), "Error Opening " + missing);
    // A folder needs refusing in its own right, since on Linux opening one for reading can succeed
    // and only the read fails.
    EXPECT_EQ(failureOf([&] { lang::make<FileInputStream>(dir.path().c_str()); }), "Error Opening " + dir.path());
}

// Only regular files are read: a FIFO nobody writes to would block the opening (and
// the game's loader with it), a terminal or /dev/stdin would wait for a person, and
// /dev/zero never ends.
TEST_F(FileStream, OnlyRegularFilesOpen)
{
    const std::string fifo = dir.file("pipe.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.wav"));
    // A link is judged by what it leads to: zero.wav is refused because its target is a device,
    // and link.bin below opens because its target is a regular file.
    for (const std::string& path : {fifo, dir.file("zero.wav"), std::string("/dev/zero"), std::string("/dev/stdin")})
        EXPECT_EQ(failureOf([&] { lang::make<FileInputStream>(path.c_str()); }), "Error Opening " + path);
    std::filesystem::create_symlink(dir.file("data.bin"), dir.file("link.bin"));
    EXPECT_EQ(lang::make<FileInputStream>(dir.file("link.bin").c_str())->read(), 'A');
}

TEST_F(FileStream, ReadsSkipsAndResets)
{
    const auto stream = lang::make<FileInputStream>(dir.file("data.bin").c_str());
    unsigned char buffer[16] = {};
    EXPECT_EQ(stream->read(buffer, 3, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 3, 4), "ABCD");
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_EQ(stream->read(), 'G');
    EXPECT_EQ(stream->read(buffer, 0, 16), 3);
    EXPECT_EQ(stream->read(), -1);
    EXPECT_EQ(stream->read(buffer, 0, 16), 0);
    stream->reset();
    EXPECT_EQ(stream->read(), 'A');
    stream->close();
    stream->close();
    EXPECT_EQ(stream->read(), -1);
    EXPECT_EQ(stream->read(buffer, 0, 16), 0);
    EXPECT_EQ(stream->skip(3), 0);
}

TEST_F(FileStream, ReadErrorIsAFileError)
{
    // Reading a process's memory from address 0 fails with an I/O error.
    const auto stream = lang::make<FileInputStream>("/proc/self/mem");
    // Only the read is inside the lambda, so the message cannot come from the opening, which has
    // to succeed first.
    EXPECT_EQ(failureOf([&] { stream->read(); }), "File error");
}

}  // namespace
