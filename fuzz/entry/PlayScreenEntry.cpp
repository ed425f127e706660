#include "FuzzEntries.h"
#include "Support.h"

#include "game/SprongyCanvas.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "resources/DataFile.h"
#include "runtime/ObjectArray.h"
#include "runtime/Ref.h"
#include "runtime/StringArray.h"

#include <climits>
#include <vector>

namespace fuzzentry {

namespace {

// Frames stepped on the title (the demo starts after 100) and in a game, painted
// every few frames: enough for the numbers to place, move and draw every sprite.
constexpr int kTitleFrames = 110;
constexpr int kGameFrames = 60;
constexpr int kPaintEvery = 10;

void step(SprongyCanvas& canvas, int frames)
{
    for (int i = 0; i < frames; ++i) {
        canvas.updateSprites();
        if (i % kPaintEvery == 0)
            canvas.paintSprites();
    }
}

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
        // Blank pictures of a few sizes, one per name as the loader gives them, and no sounds.
        const int count = canvas->getImageNames()->length();
        std::vector<lang::Ref<Image>> pictures;
        auto images = lang::make<ImageArray>(count);
        for (int i = 0; i < count; ++i) {
            pictures.push_back(lang::make<Image>(8 + 16 * (i % 5), 8 + 12 * (i % 7), true));
            images->set(i, pictures.back().get());
        }
        auto clips = lang::make<lang::ObjectArray>(canvas->getSoundNames()->length());
        canvas->resourcesLoaded(images.get(), clips.get());
        step(*canvas, kTitleFrames);
        canvas->startGame(false);
        step(*canvas, kGameFrames);
    }
    canvas->destroy();
}

}  // namespace fuzzentry
