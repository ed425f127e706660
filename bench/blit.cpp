// The alpha blitter against pixman's OVER on the same sprites: balls of the
// board (opaque inside, a soft rim, transparent around) spread over a
// 640 x 480 back buffer, once drawn here and once the game's own ball strip
// from the built resource archive, each ball a different cell of it, drawn as
// the game draws an animated sprite (the strip placed so that the cell lands on
// the ball, clipped to the ball). Prints the time per pixel of each (its fastest run)
// and the ratios, taken from rounds that run both sides in turn.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/FancyHelper.h"
#include "graphics/Image.h"
#include "graphics/Rectangle.h"
#include "resources/ImageOpener.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBall = 44;
constexpr int kColumns = 13;
constexpr int kRows = 10;

// A shaded ball with a one-pixel soft edge, as the content builder's
// anti-aliased drawing gives, in straight (not premultiplied) alpha.
lang::Ref<Image> makeBall() {
    auto image = lang::make<Image>(kBall, kBall, true);
    uint32_t* p = image->getPixels();
    double c = (kBall - 1) / 2.0, r = kBall / 2.0 - 2;
    for (int y = 0; y < kBall; ++y)
        for (int x = 0; x < kBall; ++x) {
            double d = std::hypot(x - c, y - c);
            double a = std::clamp(r + 0.5 - d, 0.0, 1.0);
            int shade = static_cast<int>(200 - 120 * d / r);
            shade = std::clamp(shade, 0, 255);
            p[y * kBall + x] = static_cast<uint32_t>(std::lround(a * 255)) << 24 | static_cast<uint32_t>(shade) << 16 |
                               static_cast<uint32_t>(shade / 2) << 8 | 40u;
        }
    image->setAlpha(true);
    return image;
}

struct Scene {
    lang::Ref<Image> ball = makeBall();
    std::vector<uint32_t> back = std::vector<uint32_t>(kWidth * kHeight, 0xFF336699);
    std::vector<uint32_t> premultiplied;

    Scene() {
        for (int i = 0; i < kBall * kBall; ++i) {
            uint32_t s = ball->getPixels()[i], a = s >> 24;
            auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
            premultiplied.push_back(a << 24 | mul(s >> 16 & 0xFF) << 16 | mul(s >> 8 & 0xFF) << 8 | mul(s & 0xFF));
        }
    }

    template <class Draw>
    void everyBall(Draw&& draw) {
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) draw(8 + col * (kBall + 4), 4 + row * (kBall + 3) + (col & 1) * 20);
    }
};

constexpr long long kPixelsPerFrame = static_cast<long long>(kColumns) * kRows * kBall * kBall;

// The game's ball strip: kinds across, the frames of each kind down.
struct GameScene {
    lang::Ref<Image> strip;
    std::vector<uint32_t> back = std::vector<uint32_t>(kWidth * kHeight, 0xFF336699);
    std::vector<uint32_t> premultiplied;
    int columns = 0, rows = 0;

    GameScene() {
        ResourceLibrary::setDataDirectory(SPRONGLE_CONTENT_DIR);
        ImageOpener::install();
        ResourceLibrary library;
        strip = lang::make<Image>(lang::String("+balls.png"));
        columns = strip->getWidth() / kBall;
        rows = strip->getHeight() / kBall;
        const uint32_t* p = strip->getPixels();
        for (int i = 0; p && i < strip->getWidth() * strip->getHeight(); ++i) {
            uint32_t v = p[i], a = v >> 24;
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            premultiplied.push_back(a << 24 | mul(v >> 16 & 0xFF) << 16 | mul(v >> 8 & 0xFF) << 8 | mul(v & 0xFF));
        }
    }
    bool ok() const { return columns > 0 && rows > 0 && strip->hasAlpha(); }

    // Each ball of the board with the strip cell it shows.
    template <class Draw>
    void everyBall(Draw&& draw) {
        int n = 0;
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col, ++n)
                draw(8 + col * (kBall + 4), 4 + row * (kBall + 3) + (col & 1) * 20, (n % columns) * kBall,
                     (n / columns % rows) * kBall);
    }
};

// One frame of balls each, with the game's blitter and with pixman's OVER, on the balls
// drawn here and on the game's strip.
class OursDrawn {
public:
    OursDrawn() { helper->setSource(scene.ball.get()); }
    bool ok() const { return true; }
    void frame() {
        Rectangle clip(0, 0, kWidth, kHeight);
        scene.everyBall([&](int x, int y) { helper->blit(scene.back.data(), kWidth, kHeight, x, y, &clip, nullptr, false); });
    }

private:
    Scene scene;
    lang::Ref<FancyHelper> helper = lang::make<FancyHelper>();
};

// pixman's OVER of a premultiplied copy of one picture onto the back buffer.
class PixmanOver {
public:
    PixmanOver(uint32_t* source, int width, int height, uint32_t* back) {
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, source, width * 4);
        dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, back, kWidth * 4);
    }
    ~PixmanOver() {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
    PixmanOver(const PixmanOver&) = delete;
    PixmanOver& operator=(const PixmanOver&) = delete;
    void draw(int fx, int fy, int x, int y) { pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, fx, fy, 0, 0, x, y, kBall, kBall); }

private:
    pixman_image_t* src;
    pixman_image_t* dst;
};

class PixmanDrawn {
public:
    bool ok() const { return true; }
    void frame() { scene.everyBall([&](int x, int y) { over.draw(0, 0, x, y); }); }

private:
    Scene scene;
    PixmanOver over{scene.premultiplied.data(), kBall, kBall, scene.back.data()};
};

class OursGame {
public:
    OursGame() { helper->setSource(scene.strip.get()); }
    bool ok() const { return scene.ok(); }
    void frame() {
        scene.everyBall([&](int x, int y, int fx, int fy) {
            Rectangle clip(x, y, kBall, kBall);
            helper->blit(scene.back.data(), kWidth, kHeight, x - fx, y - fy, &clip, nullptr, false);
        });
    }

private:
    GameScene scene;
    lang::Ref<FancyHelper> helper = lang::make<FancyHelper>();
};

class PixmanGame {
public:
    bool ok() const { return scene.ok(); }
    void frame() { scene.everyBall([&](int x, int y, int fx, int fy) { over.draw(fx, fy, x, y); }); }

private:
    GameScene scene;
    PixmanOver over{scene.premultiplied.data(), scene.strip->getWidth(), scene.strip->getHeight(), scene.back.data()};
};

template <class Drawer>
void frames(benchmark::State& state) {
    Drawer drawer;
    if (!drawer.ok()) {
        state.SkipWithError("no ball strip in the built SprongleRes.zip");
        return;
    }
    for (auto _ : state) {
        drawer.frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixelsPerFrame);
}

// Other work on the machine only ever slows a repetition down, so the
// fastest of several is the figure compared.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(frames<OursDrawn>)->Name("blit/ours")->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", fastest);
BENCHMARK(frames<PixmanDrawn>)->Name("blit/pixman_over")->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", fastest);
BENCHMARK(frames<OursGame>)->Name("blit/ours_game")->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", fastest);
BENCHMARK(frames<PixmanGame>)->Name("blit/pixman_game")->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", fastest);

// The ratio from rounds that each time both sides one right after the other, the order
// changing from round to round, so that a change of the machine's load between two
// runs falls on both alike; the median round's ratio is the figure. (The ratio of two
// fastest runs taken apart flipped between meeting and missing the goal with the load.)
template <class Ours, class Theirs>
double interleavedRatio() {
    Ours ours;
    Theirs theirs;
    if (!ours.ok() || !theirs.ok()) return -1;
    constexpr int kRounds = 31, kFramesARound = 40;
    auto timeOf = [](auto& drawer) {
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesARound; ++i) {
            drawer.frame();
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    // Warm both first.
    timeOf(ours);
    timeOf(theirs);
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        double o, t;
        if (round % 2 == 0) {
            o = timeOf(ours);
            t = timeOf(theirs);
        } else {
            t = timeOf(theirs);
            o = timeOf(ours);
        }
        ratios.push_back(o / t);
    }
    std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
    return ratios[kRounds / 2];
}

// Keeps the time of each run so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred)
                nanosPerPixel[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit) / kPixelsPerFrame;
    }
    std::map<std::string, double> nanosPerPixel;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* oursName, const char* pixmanName, const char* what, double r) {
        auto o = reporter.nanosPerPixel.find(oursName), p = reporter.nanosPerPixel.find(pixmanName);
        if (o == reporter.nanosPerPixel.end() || p == reporter.nanosPerPixel.end() || r < 0)
            return;
        std::printf("%s: ours %.3f ns/pixel, pixman OVER %.3f ns/pixel (fastest runs), ratio ours/pixman %.2f "
                    "(median of interleaved rounds; goal <= 1.0) %s\n",
                    what, o->second, p->second, r, r <= 1.0 ? "met" : "missed");
    };
    ratio("blit/ours", "blit/pixman_over", "drawn balls", interleavedRatio<OursDrawn, PixmanDrawn>());
    ratio("blit/ours_game", "blit/pixman_game", "the game's ball strip", interleavedRatio<OursGame, PixmanGame>());
    benchmark::Shutdown();
    return 0;
}
