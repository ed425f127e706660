// The paint into the back buffer alone, against memcpy of the same pixels. The game
// runs as `sprongle` runs it (any command line works; bench/paint.sh gives a seeded
// headless --timedemo), on a canvas that times each paint of the sprites into the
// back buffer and, right after it on the same thread, a contiguous memcpy of as many
// pixels as the frame had dirty. The copy to the window is not part of the paint
// here: --timedemo's own figure counts it.
//
//   bench_paint --data BUILD_DIR --headless --timedemo 3000 --seed 1

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/SprongyCanvas.h"
#include "window/Program.h"

namespace {

constexpr int kPixelsPerBuffer = 640 * 480;

struct Tally {
    int64_t paints = 0;
    int64_t pixels = 0;
    double paintNanos = 0;
    double copyNanos = 0;
    // Each frame's paint over its own copy: their median shrugs off the frames the system
    // took the processor from, which on a busy machine move the totals a lot.
    std::vector<double> frameRatios;
};

Tally tally;

class TimedCanvas : public SprongyCanvas {
public:
    using SprongyCanvas::SprongyCanvas;

    // Runs on the render thread only, so the tally needs no lock.
    void paintSprites() override
    {
        auto begin = std::chrono::steady_clock::now();
        SprongyCanvas::paintSprites();
        double nanos = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        const int64_t dirtyPixels = getFrameStats().lastDirtyPixels;
        if (dirtyPixels <= 0)
            return;
        tally.paints++;
        tally.pixels += dirtyPixels;
        tally.paintNanos += nanos;
        const double copy = timeCopy(dirtyPixels);
        tally.copyNanos += copy;
        if (copy > 0)
            tally.frameRatios.push_back(nanos / copy);
    }

private:
    double timeCopy(int64_t pixels)
    {
        const size_t n = size_t(std::min<int64_t>(pixels, kPixelsPerBuffer));
        auto begin = std::chrono::steady_clock::now();
        std::memcpy(copyTo.data(), copyFrom.data(), n * sizeof(uint32_t));
        // The copy must not be left out as a store that nothing reads.
        asm volatile("" : : "r"(copyTo.data()) : "memory");
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    }

    std::vector<uint32_t> copyFrom = std::vector<uint32_t>(kPixelsPerBuffer, 0x11223344u);
    std::vector<uint32_t> copyTo = std::vector<uint32_t>(kPixelsPerBuffer);
};

} // namespace

int main(int argc, char** argv)
{
    const int status = Program::main(argc, argv, [](const std::optional<int>& seed) {
        return lang::Ref<LoaderCanvas>(seed ? lang::make<TimedCanvas>(*seed) : lang::make<TimedCanvas>());
    });
    if (tally.paints == 0 || tally.copyNanos <= 0) {
        std::fprintf(stderr, "bench_paint: no frame painted anything\n");
        return status != 0 ? status : 1;
    }
    const double ratio = tally.paintNanos / tally.copyNanos;
    std::vector<double>& ratios = tally.frameRatios;
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    const double median = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    std::printf("paint into the back buffer: %lld painted frames, %.0f dirty pixels and %.1f us a frame; "
                "%.2f x memcpy of the same pixels in all, %.2f x in the median frame\n",
                static_cast<long long>(tally.paints), double(tally.pixels) / double(tally.paints),
                tally.paintNanos / 1000.0 / double(tally.paints), ratio, median);
    std::printf("paint frames=%lld dirty_px_avg=%.0f paint_avg_us=%.2f memcpy_avg_us=%.3f paint_vs_memcpy=%.2f "
                "median_frame_ratio=%.2f\n",
                static_cast<long long>(tally.paints), double(tally.pixels) / double(tally.paints),
                tally.paintNanos / 1000.0 / double(tally.paints), tally.copyNanos / 1000.0 / double(tally.paints),
                ratio, median);
    return status;
}
