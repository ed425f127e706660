#include "FuzzEntries.h"
#include "Support.h"

#include "game/SprongyCanvas.h"
#include "resources/DataFile.h"
#include "runtime/Ref.h"

#include <climits>

namespace fuzzentry {

namespace {

// Frames stepped on the title (the demo starts after 100) and in a game, painted
// every few frames: enough for the numbers to place, move and draw every sprite.
constexpr int kTitleFrames = 110;
constexpr int kGameFrames = 60;
constexpr int kPaintEvery = 10;

}  // namespace

void playScreen(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return;
    const std::string folder = scratchFolder("play");
    if (!writeFile(folder + "/" + DataFile::kDefaultName, data, size))
        return;

    auto canvas = lang::make<SprongyCanvas>(1234);
    canvas->setSize(640, 480);
    // The game's own reading and refusals: a data file it would not start from is
    // not handed on.
    canvas->init(lang::String(folder.c_str()), nullptr, lang::String(""), -1);
    if (canvas->hasUsableData()) {
        loadBlankResources(*canvas);
        stepFrames(*canvas, kTitleFrames, kPaintEvery);
        canvas->startGame(false);
        stepFrames(*canvas, kGameFrames, kPaintEvery);
    }
    canvas->destroy();
}

}  // namespace fuzzentry
