// The program from start to shutdown, headless, on a data file and archive of
// the test's own: the loader's whole pass, the game's start and the orderly end.

#include "audio/AudioClip.h"
#include "engine/GameCanvas.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "platform/WindowSystem.h"
#include "resources/PackScramble.h"
#include "resources/ResourceLibrary.h"
#include "runtime/ObjectArray.h"
#include "store/User.h"
#include "window/Frame.h"
#include "window/Program.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// A one-pixel GIF of the colour given.
Bytes gif(unsigned char r, unsigned char g, unsigned char b)
{
    return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, r, g, b, 0, 0, 0,
            ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
}

// A short silent sound.
Bytes wav()
{
    const std::uint32_t samples = 800, dataBytes = samples * 2;
    Bytes out;
    auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back((unsigned char)v); out.push_back((unsigned char)(v >> 8)); };
    text("RIFF"); u32(36 + dataBytes); text("WAVE");
    text("fmt "); u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    text("data"); u32(dataBytes);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

void putInt(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(v >> shift));
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

std::string text(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// What the loader handed over, and whether the game was started.
struct Seen {
    std::vector<std::string> images; // "-" none, "e" empty, else the first pixel as rrggbb
    std::vector<int> clipKinds;      // -1 for none
    bool started = false;
};

// The real canvas with the game's two answers: it accepts what the loader
// gives and, once started, asks the window to close, as a player would.
class ProbeCanvas : public GameCanvas {
public:
    explicit ProbeCanvas(Seen& seen) : seen(seen) {}

    void init(const lang::String& dir, lang::Object* owner, const lang::String& dataFile, int unused) override
    {
        GameCanvas::init(dir, owner, dataFile, unused);
        readResourceList(dir);
    }
    bool acceptResources() override { return true; }
    void resourcesLoaded(ImageArray* images, lang::ObjectArray* clips) override
    {
        for (int i = 0; i < images->length(); ++i) {
            Image* image = images->get(i);
            char colour[8];
            if (image && image->isLoaded())
                std::snprintf(colour, sizeof colour, "%06x", image->getPixels()[0] & 0xFFFFFF);
            seen.images.push_back(!image ? "-" : !image->isLoaded() ? "e" : colour);
        }
        for (int i = 0; i < clips->length(); ++i) {
            auto* clip = static_cast<AudioClip*>(clips->get(i));
            seen.clipKinds.push_back(clip ? clip->getKind() : -1);
        }
        GameCanvas::resourcesLoaded(images, clips);
    }
    void start() override
    {
        GameCanvas::start();
        seen.started = true;
        platform::Message close;
        close.id = platform::MessageId::CloseRequest;
        close.window = getWindowHandle();
        platform::WindowSystem::post(close);
    }

private:
    Seen& seen;
};

} // namespace

TEST(StartupTest, LoadsEverythingStartsTheGameAndEndsCleanly)
{
    const fs::path programDir = ResourceLibrary::programDirectory();
    const fs::path data = fs::current_path() / "startup-data";
    const fs::path home = fs::current_path() / "startup-home";
    fs::remove_all(data);
    fs::remove_all(home);
    fs::create_directories(data);
    fs::create_directories(home);
    setenv("SPRONGLE_HOME", home.c_str(), 1);

    // Files beside the program: a pack whose second entry is damaged (it runs
    // past the size in the header), and the picture the store puts in place of "@over".
    Bytes pack;
    Bytes blue = gif(0, 0, 255);
    putInt(pack, 3);
    putInt(pack, std::uint32_t(8 + 4 + blue.size() + 4 + 10));
    for (int i = 0; i < 2; ++i) {
        putInt(pack, std::uint32_t(blue.size()));
        for (unsigned char b : blue)
            pack.push_back(b ^ kPackScramble);
    }
    writeFile(programDir / "startup-tiles.bin", pack);
    writeFile(programDir / "startup-red.gif", gif(255, 0, 0));
    {
        auto store = lang::make<User>();
        store->open("Sprongle");
        store->setString("over", "startup-red.gif");
    }

    writeArchive(data / "SprongleRes.zip",
                 {{"datfile", "; the test's data file\r\n"
                              "6 \"+green.gif\" \"startup-tiles.bin\" \"@over\" \"*+green.gif\" \"\" \"+missing.gif\"\n"
                              "3 \"+ping.wav\" \"*+ping.wav\" \"\"\n"
                              "0\n"
                              "0\n"},
                  {"strings.txt", "102\tSprongle test\n"},
                  {"green.gif", text(gif(0, 255, 0))},
                  {"ping.wav", text(wav())}});

    const int threadsBefore = threadCount();
    Seen seen;
    std::string dataArg = data.string();
    const char* argv[] = {"sprongle", "--headless", "--data", dataArg.c_str()};
    int status = Program::main(4, argv, [&](const std::optional<int>&) {
        return lang::Ref<LoaderCanvas>(lang::make<ProbeCanvas>(seen));
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.images, (std::vector<std::string>{"00ff00", "0000ff", "ff0000", "00ff00", "-", "e"}));
    EXPECT_EQ(seen.clipKinds, (std::vector<int>{AudioClip::kEffect, AudioClip::kStream, -1}));
    EXPECT_TRUE(seen.started);
    EXPECT_EQ(threadCount(), threadsBefore) << "every thread the run started has ended";
    fs::remove(programDir / "startup-tiles.bin");
    fs::remove(programDir / "startup-red.gif");
}
