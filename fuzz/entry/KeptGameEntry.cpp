#include "FuzzEntries.h"
#include "Support.h"

#include "game/SaveRecord.h"
#include "game/SavedGame.h"
#include "game/SprongyCanvas.h"
#include "runtime/Ref.h"
#include "runtime/Synchronized.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzentry {

namespace {

constexpr const char* kEntryNames[] = {"SAVEDGAME", "SAVEDGAMEBOARD", "SAVEDGAMEBALLS", "SAVEDGAMERANDOM"};
// Frames stepped paused, as the game comes back, and then played, painted every few
// frames: enough for flying balls to land and a cascade to go on from the kept state.
constexpr int kPausedFrames = 5;
constexpr int kPlayedFrames = 60;
constexpr int kPaintEvery = 10;

// A play screen that takes a kept game as the title's Continue does.
class KeptGameCanvas : public SprongyCanvas {
public:
    using SprongyCanvas::SprongyCanvas;

    // Why the game cannot be read, or nothing when it is now the one in play.
    std::string read(const SavedGame::Entries& entries, bool take)
    {
        lang::Synchronized guard(this, true);
        int frame = getAnimationFrame();
        const std::string why = SavedGame::read(entries, {flow.state(), view, screen}, frame, take);
        if (take && why.empty()) {
            setAnimationFrame(frame);
            flow.continued();
        }
        return why;
    }

    void resume()
    {
        lang::Synchronized guard(this, true);
        flow.togglePause();
    }

    std::string dump()
    {
        std::string json;
        appendDumpFields(json);
        return json;
    }
};

// The input: a byte of flags, then the four entries in the order of kEntryNames, each
// a 4-byte little-endian length and that many bytes (fewer when the input ends first).
// An entry the input does not reach is missing. An entry whose flag bit (1 << index) is
// clear holds only the numbers and is framed here as the game frames it: the checksum
// would otherwise stop nearly every change at the frame. With its bit set the bytes are
// the stored entry as they are, so that the frame's own checks are reached too.
SavedGame::Entries entriesOf(const uint8_t* data, size_t size)
{
    SavedGame::Entries entries;
    if (size == 0)
        return entries;
    const unsigned flags = data[0];
    size_t at = 1;
    for (unsigned index = 0; index < 4 && size - at >= 4; ++index) {
        const size_t claimed = size_t(data[at]) | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16 |
                               size_t(data[at + 3]) << 24;
        at += 4;
        const size_t length = claimed < size - at ? claimed : size - at;
        std::vector<unsigned char> bytes(data + at, data + at + length);
        at += length;
        entries.emplace_back(kEntryNames[index], (flags & (1u << index)) != 0 ? bytes : SaveRecord::frame(bytes));
    }
    return entries;
}

// A broken promise of the reader: said, and stopped at, so the fuzzer keeps the input.
void fault(const char* what)
{
    std::fprintf(stderr, "sprongle fuzz: the kept game %s\n", what);
    std::abort();
}

}  // namespace

void keptGame(const uint8_t* data, size_t size)
{
    const SavedGame::Entries entries = entriesOf(data, size);

    auto canvas = lang::make<KeptGameCanvas>(1234);
    canvas->setSize(640, 480);
    canvas->init(lang::String(SPRONGLE_CONTENT_DIR), nullptr, lang::String(""), -1);
    if (!canvas->hasUsableData())
        fault("entry found the game's own data file unusable");
    loadBlankResources(*canvas);
    stepFrames(*canvas, 2, kPaintEvery);

    // The title checks the kept game before it offers it, and Continue takes it: the two
    // must agree, and a game refused must leave the title as it was.
    const std::string before = canvas->dump();
    const std::string offered = canvas->read(entries, false);
    if (canvas->dump() != before)
        fault("checked before it is offered changed the game");
    const std::string taken = canvas->read(entries, true);
    if (offered.empty() != taken.empty())
        fault(offered.empty() ? "offered could not be taken" : "refused was taken all the same");
    if (!taken.empty()) {
        if (canvas->dump() != before)
            fault("refused changed the game all the same");
    } else {
        stepFrames(*canvas, kPausedFrames, kPaintEvery);
        canvas->resume();
        stepFrames(*canvas, kPlayedFrames, kPaintEvery);
    }
    canvas->destroy();
}

}  // namespace fuzzentry
