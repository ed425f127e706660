#include "FuzzEntries.h"
#include "Support.h"

#include "runtime/BooleanArray.h"
#include "runtime/ObjectArray.h"
#include "runtime/Ref.h"
#include "store/User.h"
#include "store/UserDatabase.h"

#include <cstdlib>

namespace fuzzentry {

namespace {

const char* const kIntegers[] = {"FULLSCREEN", "EASY", "VOLUMEMUSIC", "VOLUMEFX", "MIXBUFFER",
                                 "USEWINMM",   "SHOWLINK", "CREDITS",   "SCORE0",   "LEVEL0"};
const char* const kTexts[] = {"VISITURL", "SCORENAME0", "SCOREMODE0", "balls", "Images\\balls"};
const char* const kModes[] = {"", "easy", "normal", "EASY"};

// Every read and write the game makes, so that whatever a damaged or foreign store
// holds meets each of them.
void exercise(User& user)
{
    for (const char* name : kIntegers)
        (void)user.getInt(name, -7);
    for (const char* name : kTexts)
        (void)user.getString(name, "default").length();
    lang::BooleanArray bytes;
    for (const char* name : kTexts)
        (void)user.getBinary(name, bytes);
    lang::ObjectArray keys;
    user.getSubKeys(keys);
    for (int i = 0; i < keys.length(); ++i)
        if (lang::Object* key = keys.get(i))
            key->release();
    for (const char* mode : kModes)
        for (int i = -1; i <= User::kTableSize; ++i) {
            (void)user.getScoreName(mode, i).length();
            (void)user.getScoreLevel(mode, i);
            (void)user.getScore(mode, i);
            (void)user.getScoreSetting(mode, i);
        }
    (void)user.getCredits();
    (void)user.subtractCredits(3);

    user.setInt("FULLSCREEN", 1);
    user.setString("Images\\balls", "balls.png");
    user.setBinary("EASY", bytes);
    (void)user.addScore("fuzz", "easy", 4, 1200, 1);
    (void)user.addScore("fuzz", 2, 300, 0);
    user.remove("Images");
    user.clearScores("easy");
}

}  // namespace

void userStore(const uint8_t* data, size_t size)
{
    const std::string home = scratchFolder("home");
    static const bool homeSet = setenv("SPRONGLE_HOME", home.c_str(), 1) == 0;
    if (!homeSet)
        return;
    // A damaged store is moved aside and a fresh one made: those files must not
    // carry over into the next input.
    emptyFolder(home);
    if (!writeFile(home + "/" + UserDatabase::kFileName, data, size))
        return;
    const lang::Ref<User> user = lang::make<User>();
    user->open("Sprongle");
    exercise(*user);
}

}  // namespace fuzzentry
