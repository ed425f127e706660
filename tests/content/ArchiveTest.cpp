// The built archive read as the game reads it, and the built program's own check of it.

#include "BuiltContent.h"

#include <sstream>

namespace {

using namespace content;

class BuiltArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gameBuilt())
            GTEST_SKIP() << "the game and its content are not built";
        lists = readBuiltDataFile();
    }
    DataLists lists;
};

TEST_F(BuiltArchive, TheDataFileHoldsWhatTheGameTakesFromIt)
{
    ASSERT_EQ(lists.error, "");
    const PanelPlaces places(lists.params);
    EXPECT_GE(places.pages, 1);
    EXPECT_GT(int(lists.images.size()), places.lastImage);
    EXPECT_GT(int(lists.params.size()), places.lastParam);
    EXPECT_EQ(lists.sounds.size(), 20u);
    // The high-score panel's headings and its two prompt lines.
    ASSERT_GE(lists.texts.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NE(lists.texts[i], "") << "text " << i;
}

TEST_F(BuiltArchive, EveryPictureDecodesWithTheGamesDecoders)
{
    ASSERT_FALSE(lists.images.empty());
    for (size_t i = 0; i < lists.images.size(); ++i) {
        const std::string& name = lists.images[i];
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
            // Image packs are plain files beside the program.
            EXPECT_TRUE(fs::is_regular_file(kBuildDir / name)) << "image " << i << " " << name;
            continue;
        }
        lang::Ref<Image> picture = archivePicture(name);
        EXPECT_TRUE(picture->isLoaded()) << "image " << i << " " << name;
        EXPECT_GT(picture->getWidth() * picture->getHeight(), 0) << "image " << i << " " << name;
    }
}

TEST_F(BuiltArchive, EverySoundAndTextIsThere)
{
    ResourceLibrary library;
    ASSERT_TRUE(library.isLoaded()) << library.error();
    EXPECT_EQ(fs::canonical(library.path()), fs::canonical(kArchive));
    for (size_t i = 0; i < lists.sounds.size(); ++i) {
        std::string name = lists.sounds[i];
        if (!name.empty() && name[0] == '*')  // streamed, read from the same place
            name.erase(0, 1);
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(library.read(name, bytes)) << "sound " << i << " " << name;
        EXPECT_GT(bytes.size(), 44u) << "sound " << i << " " << name;  // more than a WAV header
    }
    // The confirmation box of the high-score panel: its message and its title.
    EXPECT_NE(library.loadString(101), "");
    EXPECT_NE(library.loadString(102), "");
}

// The program's own check, run from a folder that holds nothing of the game, so that
// only --data and the program's own folder can lead it to the archive and the pack.
TEST_F(BuiltArchive, TheProgramsCheckFindsNothingMissing)
{
    const FreshFolder elsewhere("check-data");
    support::GameRun check;
    check.home = elsewhere / "home";
    check.workDir = elsewhere.path();
    check.options = {"--data", kBuildDir.string(), "--check-data", "+datfile"};
    check.script.reset();
    const RunResult checked = check.run();
    EXPECT_TRUE(checked.exitedWith(0)) << checked;
    EXPECT_EQ(checked.err, "");
    const std::string& json = checked.out;

    // It read the same lists as the game's reader.
    std::string names = "\"images\":[";
    for (size_t i = 0; i < lists.images.size(); ++i)
        names += (i ? ",\"" : "\"") + lists.images[i] + "\"";
    EXPECT_NE(json.find(names + "]"), std::string::npos) << json;
    std::string params = "\"params\":[";
    for (size_t i = 0; i < lists.params.size(); ++i)
        params += (i ? "," : "") + std::to_string(lists.params[i]);
    EXPECT_NE(json.find(params + "]"), std::string::npos) << json;
}

}  // namespace
