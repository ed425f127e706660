#pragma once

#include "window/AutomationHook.h"
#include "window/FrameStats.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class InputFeeder;

// --timedemo N: the game is stepped as fast as it goes while its demo plays, and
// the cost of each demo frame is taken from the canvas's own account: the logic
// step, the paint with the copy to the window, the pixels repainted. Frames on
// the title screen between two demos (the game starts a new demo by itself when
// one ends) are stepped but not counted; a canvas whose dumps say nothing of a
// demo has every frame counted. After N counted frames the figures are printed
// and the main window is closed.
//
// With --script as well, an InputFeeder posts the script's input throughout. Its
// clicks start and play real games, so then every stepped frame is counted, demo
// or not, and a run without a demo is no failure.
//
// Painting is judged against memcpy of the same number of pixels, timed right
// after each paint in this process, so that a busy machine slows both sides alike.
class TimeDemo : public AutomationHook {
public:
    // The frame budget at the game's 25 frames a second.
    static constexpr int64_t kFrameBudgetMicros = 40000;
    // Goals: a frame on average and at worst within these shares of the budget. (The paint
    // per dirty pixel against memcpy is a figure with no goal: its blends alone take
    // several times a copy.)
    static constexpr double kAverageGoalPercent = 2.0;
    static constexpr double kWorstGoalPercent = 25.0;
    // Steps in a row outside a demo after which the run gives up.
    static constexpr int kPatience = 5000;

    // input, when given, is started once the canvas is shown and stopped when the
    // figures are in; it must outlive the run.
    TimeDemo(int frames, std::FILE* out, InputFeeder* input = nullptr);

    void beforeLogicStep(int frame, const std::atomic<bool>& stopping) override;

    // Every frame was counted and the figures printed.
    bool completed() const { return completed_; }

    // What a run measured; averages are over the counted frames.
    struct Figures {
        int64_t frames = 0;
        int64_t demos = 0;   // demos that started during the run
        int64_t steps = 0;   // logic steps, title frames included
        double logicAvgMicros = 0;
        int64_t logicMaxMicros = 0;
        double paintAvgMicros = 0;
        int64_t paintMaxMicros = 0;
        double dirtyPixelsAvg = 0;
        double paintVsMemcpy = 0;   // paint time per dirty pixel over memcpy time per pixel
        double budgetAvgPercent = 0;
        double budgetMaxPercent = 0;
        // The frame (logic and paint) that 99 in 100 frames do not exceed: on a busy
        // machine the worst frame is often one the system took the processor from.
        double budgetP99Percent = 0;
        // The worst frame in processor time of the thread that ran it.
        double cpuMaxPercent = 0;
        // Input was posted from a script all along (and every frame counted).
        bool inputPosted = false;
        int64_t inputCommands = 0;
        int64_t inputRounds = 0;
    };

    // The accounting, kept apart from the canvas so that it can be checked on its own.
    class Tally {
    public:
        // One counted frame: logic and paint cost, pixels repainted (0, 0 when nothing was).
        void addFrame(int64_t logicMicros, int64_t paintMicros, int64_t dirtyPixels);
        // How long memcpy of the last frame's dirty pixels took.
        void addCopy(double micros) { copyMicros += micros; }
        // The processor time the last frame's logic and paint took.
        void addCpu(int64_t logicMicros, int64_t paintMicros) { cpuMax = std::max(cpuMax, logicMicros + paintMicros); }
        void addDemo() { demos++; }
        void addStep() { steps++; }
        int64_t frameCount() const { return frames; }
        Figures figures() const;

    private:
        int64_t frames = 0, demos = 0, steps = 0;
        int64_t logicTotal = 0, logicMax = 0;
        int64_t paintTotal = 0, paintMax = 0;
        int64_t paintedMicros = 0;   // paint time of the frames that repainted something
        int64_t dirtyTotal = 0;
        // Frames by their cost in whole microseconds, the last slot for every frame
        // over the budget: a long run keeps no list of its frames.
        std::vector<int64_t> costCounts = std::vector<int64_t>(kFrameBudgetMicros + 2);
        int64_t frameMax = 0;
        int64_t cpuMax = 0;
        double copyMicros = 0;
    };

    // Readable lines with the goals, then one line of key=value pairs.
    static std::string report(const Figures& f);

private:
    // Whether the canvas's dump says a demo is playing (true when it says nothing of one).
    bool demoPlaying();
    double timeCopy(int64_t pixels);
    void waitForCanvas(const std::atomic<bool>& stopping);
    void finish();

    int wanted;
    std::FILE* out;
    InputFeeder* input;
    Tally tally;
    FrameStats previous;
    bool counting = false;     // the step about to run belongs to a demo
    bool wasPlaying = false;
    int idleSteps = 0;
    bool canvasShown = false;
    bool completed_ = false;
    std::vector<uint32_t> copyFrom;
    std::vector<uint32_t> copyTo;
};
