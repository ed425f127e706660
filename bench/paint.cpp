// The paint into the back buffer alone, against memcpy of the same pixels. The game
// runs as `sprongle` runs it (any command line works; bench/paint.sh gives a seeded
// headless --timedemo), on a canvas that times each paint of the sprites into the
// back buffer and, right after it on the same thread, a contiguous memcpy of as many
// pixels as the frame had dirty. The copy to the window is not part of the paint
// here: --timedemo's own figure counts it.
//
// And the paint against its own pixel work: after each paint the same paint runs
// twice more over the same area (painting is a function of the sprites and the area,
// so the picture stays as it was), once taking down every fill and blend it makes,
// once timed; the fills and blends taken down are then done again alone on a copy of
// the same pixels, timed. The timed paint and the replay run one
// right after the other, in turns, both on warm caches; their ratio is the work the
// paint does around its pixels.
//
//   bench_paint --data BUILD_DIR --headless --timedemo 3000 --seed 1

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PixelWork.h"
#include "RecordingGraphics.h"
#include "game/SprongyCanvas.h"
#include "graphics/Region.h"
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
    // The paint again on warm caches, and its fills and blends done alone.
    double warmPaintNanos = 0;
    double pixelWorkNanos = 0;
    std::vector<double> overheads;
    int64_t pixelCalls = 0;
    int64_t otherCalls = 0;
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
        timePixelWork();
    }

private:
    // Sets the area the next paint covers to a copy of region.
    void setDirty(const platform::PixmanRegion& region)
    {
        Region copy(std::make_unique<platform::PixmanRegion>(region));
        dirtyRegion.swap(copy);
        dirty = true;
    }

    void timePixelWork()
    {
        if (!paintedRegion.getHandle() || !backBuffer || !backGraphics)
            return;
        const platform::PixmanRegion painted(*paintedRegion.getHandle());
        const int width = backBuffer->getWidth(), height = backBuffer->getHeight();
        if (!scratch || scratch->getWidth() != width || scratch->getHeight() != height)
            scratch = lang::make<Image>(width, height, true);
        // The replay fills and blends over a copy of the same pixels, not the picture.
        std::memcpy(scratch->getPixels(), backBuffer->getPixels(), size_t(width) * size_t(height) * 4);

        work.clear();
        lang::Ref<Graphics> plain = backGraphics;
        backGraphics = lang::adopt(new RecordingGraphics(backBuffer.get(), plain->getHelper(), &work));
        setDirty(painted);
        SprongyCanvas::paintSprites();
        backGraphics = plain;

        double paint = 0, alone = 0;
        auto timedPaint = [&] {
            setDirty(painted);
            auto begin = std::chrono::steady_clock::now();
            SprongyCanvas::paintSprites();
            paint = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        };
        if (tally.paints % 2) {
            timedPaint();
            alone = work.replay(*scratch);
        } else {
            alone = work.replay(*scratch);
            timedPaint();
        }
        // What present() copies to the window is what the first paint covered.
        setDirty(painted);
        paintedRegion.swap(dirtyRegion);
        dirtyRegion.clear();
        dirty = false;
        if (alone <= 0)
            return;
        tally.warmPaintNanos += paint;
        tally.pixelWorkNanos += alone;
        tally.overheads.push_back(paint / alone);
        tally.pixelCalls += work.calls();
        tally.otherCalls += work.otherCalls();
    }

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
    lang::Ref<Image> scratch;
    PixelWork work;
};

double median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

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
    const double medianRatio = median(tally.frameRatios);
    const double overhead = tally.pixelWorkNanos > 0 ? tally.warmPaintNanos / tally.pixelWorkNanos : 0;
    const double medianOverhead = median(tally.overheads);
    std::printf("paint into the back buffer: %lld painted frames, %.0f dirty pixels and %.1f us a frame; "
                "%.2f x memcpy of the same pixels in all, %.2f x in the median frame\n",
                static_cast<long long>(tally.paints), double(tally.pixels) / double(tally.paints),
                tally.paintNanos / 1000.0 / double(tally.paints), ratio, medianRatio);
    std::printf("paint against its own fills and blends done alone on the same pixels (warm caches, in turns): "
                "%.2f x in all, %.2f x in the median frame (goal < 1.5); %.1f fills and blends a frame, "
                "%.1f other drawing calls (text, plain copies) left in the paint's side\n",
                overhead, medianOverhead, double(tally.pixelCalls) / double(tally.paints),
                double(tally.otherCalls) / double(tally.paints));
    std::printf("paint frames=%lld dirty_px_avg=%.0f paint_avg_us=%.2f memcpy_avg_us=%.3f paint_vs_memcpy=%.2f "
                "median_frame_ratio=%.2f paint_vs_pixel_work=%.2f median_frame_overhead=%.2f\n",
                static_cast<long long>(tally.paints), double(tally.pixels) / double(tally.paints),
                tally.paintNanos / 1000.0 / double(tally.paints), tally.copyNanos / 1000.0 / double(tally.paints),
                ratio, medianRatio, overhead, medianOverhead);
    return status;
}
