#pragma once

#include <cstddef>
#include <cstdint>

// One function for each reader of bytes that come from outside the program. The
// fuzz targets and the regression suite both call these, so that an input found
// by the fuzzer is replayed through exactly the same code by the normal tests.
//
// None of them may throw, crash or leak, whatever the bytes: that is the property
// being checked. Anything a reader reports as a failure is the expected outcome.
namespace fuzzentry {

// Image(const uint8_t*, int): GIF, PNG or JPEG by signature.
void image(const uint8_t* data, size_t size);
// The data file's four lists, read from a file as the game and --check-data read it,
// and the tokenizer over the same bytes.
void dataFile(const uint8_t* data, size_t size);
// The archive's numbered texts, strings.txt.
void stringTable(const uint8_t* data, size_t size);
// A ".bin" image pack as the loader reads it.
void imagePack(const uint8_t* data, size_t size);
// The bytes as the game's resource archive: every entry read, the texts parsed.
void archive(const uint8_t* data, size_t size);
// The bytes as the player's settings store, user.db: opened, read and written to.
void userStore(const uint8_t* data, size_t size);
// The bytes as a sound file, loaded as the game loads its sounds (an effect, a
// streamed sound, a module by its name), played and stopped; a module is also
// rendered for a moment.
void sound(const uint8_t* data, size_t size);
// The bytes as the data file of a real game canvas: read as the game reads it and,
// when the game would start from it, its numbers build the play screen from blank
// pictures (resourcesLoaded), which then runs on the title and in a game.
void playScreen(const uint8_t* data, size_t size);
// The bytes as the four entries of a game kept in the settings store (the entry's own
// file says how they are split), read into a play screen built from the game's own data
// file as the title's Continue reads them; a game that reads is then played for a while.
void keptGame(const uint8_t* data, size_t size);

}  // namespace fuzzentry
