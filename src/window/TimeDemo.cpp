#include "window/TimeDemo.h"

#include "platform/WindowSystem.h"
#include "window/Component.h"
#include "window/InputFeeder.h"
#include "window/LoaderCanvas.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kShowTimeoutMs = 10000;
constexpr int kPixelsPerBuffer = 640 * 480;

double percentOfBudget(double micros)
{
    return 100.0 * micros / double(TimeDemo::kFrameBudgetMicros);
}

// The value that follows "name": in a dump, or an empty text.
std::string dumpValue(const std::string& json, const char* name)
{
    std::string key = std::string("\"") + name + "\":";
    size_t at = json.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    size_t end = json.find_first_of(",}", at);
    return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

} // namespace

TimeDemo::TimeDemo(int frames, std::FILE* out, InputFeeder* input)
    : wanted(frames), out(out), input(input), copyFrom(kPixelsPerBuffer, 0x11223344u), copyTo(kPixelsPerBuffer)
{
}

void TimeDemo::beforeLogicStep(int, const std::atomic<bool>& stopping)
{
    if (!canvas || closing)
        return;
    waitForCanvas(stopping);
    if (stopping)
        return;
    FrameStats now = canvas->getFrameStats();
    if (counting) {
        // The step just run, and its paint when there was one.
        bool painted = now.paints > previous.paints;
        int64_t pixels = painted ? now.lastDirtyPixels : 0;
        tally.addFrame(now.lastLogicMicros, painted ? now.lastPaintMicros : 0, pixels);
        tally.addCpu(now.lastLogicCpuMicros, painted ? now.lastPaintCpuMicros : 0);
        if (pixels > 0)
            tally.addCopy(timeCopy(pixels));
    }
    previous = now;
    if (tally.frameCount() >= wanted) {
        finish();
        return;
    }
    tally.addStep();
    bool playing = demoPlaying();
    if (playing && !wasPlaying)
        tally.addDemo();
    wasPlaying = playing;
    // The posted clicks start games of their own and leave the demo whenever they
    // like: what they make the game do costs frames as much as the demo does.
    counting = playing || input;
    idleSteps = counting ? 0 : idleSteps + 1;
    if (idleSteps > kPatience) {
        std::fprintf(stderr, "sprongle: --timedemo: no demo played in %d frames\n", kPatience);
        failed_ = true;
        requestClose();
    }
}

bool TimeDemo::demoPlaying()
{
    std::string json;
    canvas->appendDumpFields(json);
    std::string demo = dumpValue(json, "demo");
    if (demo.empty())
        return true;
    // State 0 is the title screen, where a finished demo waits for the next one.
    return demo == "true" && dumpValue(json, "state") != "0";
}

// memcpy of the same number of pixels, as whole rows of a buffer the size of the
// window, timed the way the canvas times its paints.
double TimeDemo::timeCopy(int64_t pixels)
{
    size_t n = size_t(std::min<int64_t>(pixels, kPixelsPerBuffer));
    auto begin = std::chrono::steady_clock::now();
    std::memcpy(copyTo.data(), copyFrom.data(), n * sizeof(uint32_t));
    // The copy must not be left out as a store that nothing reads.
    asm volatile("" : : "r"(copyTo.data()) : "memory");
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
}

void TimeDemo::waitForCanvas(const std::atomic<bool>& stopping)
{
    // The canvas paints only once its window has been shown and painted.
    if (canvasShown)
        return;
    platform::WindowId w = canvas->canvasComponent()->getWindow();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kShowTimeoutMs);
    while (!platform::WindowSystem::visible(w) && !stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (stopping)
        return;
    canvasShown = true;
    // Input that came sooner would land on the loading screen behind the canvas.
    if (input)
        input->start(canvas);
}

void TimeDemo::finish()
{
    Figures f = tally.figures();
    if (input) {
        // Stopped before the window closes, so that nothing is posted to a game going away.
        input->stop();
        f.inputPosted = true;
        f.inputCommands = input->posted();
        f.inputRounds = input->rounds();
    }
    std::fputs(report(f).c_str(), out);
    std::fflush(out);
    completed_ = true;
    requestClose();
}

void TimeDemo::Tally::addFrame(int64_t logicMicros, int64_t paintMicros, int64_t dirtyPixels)
{
    frames++;
    logicTotal += logicMicros;
    logicMax = std::max(logicMax, logicMicros);
    paintTotal += paintMicros;
    paintMax = std::max(paintMax, paintMicros);
    if (dirtyPixels > 0)
        paintedMicros += paintMicros;
    dirtyTotal += dirtyPixels;
    int64_t cost = std::max<int64_t>(0, logicMicros + paintMicros);
    frameMax = std::max(frameMax, cost);
    costCounts[size_t(std::min<int64_t>(cost, kFrameBudgetMicros + 1))]++;
}

TimeDemo::Figures TimeDemo::Tally::figures() const
{
    Figures f;
    f.frames = frames;
    f.demos = demos;
    f.steps = steps;
    if (frames == 0)
        return f;
    double n = double(frames);
    f.logicAvgMicros = double(logicTotal) / n;
    f.logicMaxMicros = logicMax;
    f.paintAvgMicros = double(paintTotal) / n;
    f.paintMaxMicros = paintMax;
    f.dirtyPixelsAvg = double(dirtyTotal) / n;
    f.paintVsMemcpy = copyMicros > 0 ? double(paintedMicros) / copyMicros : 0;
    f.budgetAvgPercent = percentOfBudget(f.logicAvgMicros + f.paintAvgMicros);
    f.budgetMaxPercent = percentOfBudget(double(frameMax));
    // The cost of the frame at index frames * 99 / 100 in order of cost.
    const int64_t rank = frames * 99 / 100;
    int64_t seen = 0;
    for (size_t micros = 0; micros < costCounts.size(); ++micros) {
        seen += costCounts[micros];
        if (seen > rank) {
            f.budgetP99Percent = percentOfBudget(micros <= size_t(kFrameBudgetMicros) ? double(micros) : double(frameMax));
            break;
        }
    }
    f.cpuMaxPercent = percentOfBudget(double(cpuMax));
    return f;
}

std::string TimeDemo::report(const Figures& f)
{
    auto verdict = [](bool met) { return met ? "met" : "missed"; };
    char head[512];
    if (f.inputPosted)
        std::snprintf(head, sizeof head,
                      "timedemo: %lld frames with input posted from a script, every stepped frame counted, "
                      "demo or game (%lld demo%s started), %lld frames stepped in all\n"
                      "input: %lld commands posted, the script gone through %lld time%s\n",
                      static_cast<long long>(f.frames), static_cast<long long>(f.demos), f.demos == 1 ? "" : "s",
                      static_cast<long long>(f.steps), static_cast<long long>(f.inputCommands),
                      static_cast<long long>(f.inputRounds), f.inputRounds == 1 ? "" : "s");
    else
        std::snprintf(head, sizeof head, "timedemo: %lld frames in %lld demo%s, %lld frames stepped in all\n",
                      static_cast<long long>(f.frames), static_cast<long long>(f.demos), f.demos == 1 ? "" : "s",
                      static_cast<long long>(f.steps));
    char text[2048];
    std::snprintf(
        text, sizeof text,
        "%s"
        "logic per frame: %.1f us on average, %lld us worst\n"
        "paint and copy to the window per frame: %.1f us on average, %lld us worst; %.0f dirty pixels per frame\n"
        "paint per dirty pixel: %.2f x memcpy of the same pixels\n"
        "a whole frame: %.3f %% of the %lld ms budget on average (goal < %.0f %%) %s, %.2f %% worst (goal < %.0f %%) %s, "
        "%.2f %% at the 99th percentile, %.2f %% worst in processor time\n"
        "timedemo frames=%lld logic_avg_us=%.1f logic_max_us=%lld paint_avg_us=%.1f paint_max_us=%lld "
        "dirty_px_avg=%.0f paint_vs_memcpy=%.2f budget_avg_pct=%.3f budget_max_pct=%.2f\n",
        head, f.logicAvgMicros, static_cast<long long>(f.logicMaxMicros), f.paintAvgMicros,
        static_cast<long long>(f.paintMaxMicros), f.dirtyPixelsAvg, f.paintVsMemcpy, f.budgetAvgPercent, static_cast<long long>(kFrameBudgetMicros / 1000),
        kAverageGoalPercent, verdict(f.budgetAvgPercent < kAverageGoalPercent), f.budgetMaxPercent, kWorstGoalPercent,
        verdict(f.budgetMaxPercent < kWorstGoalPercent), f.budgetP99Percent, f.cpuMaxPercent,
        static_cast<long long>(f.frames), f.logicAvgMicros,
        static_cast<long long>(f.logicMaxMicros), f.paintAvgMicros, static_cast<long long>(f.paintMaxMicros),
        f.dirtyPixelsAvg, f.paintVsMemcpy, f.budgetAvgPercent, f.budgetMaxPercent);
    return text;
}
