#include "window/TimeDemo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The last line of a report: the figures as key=value pairs.
std::string lastLine(const std::string& report)
{
    EXPECT_FALSE(report.empty());
    EXPECT_EQ(report.back(), '\n');
    size_t start = report.rfind('\n', report.size() - 2);
    return report.substr(start == std::string::npos ? 0 : start + 1);
}

} // namespace

TEST(TimeDemoTest, TallyAveragesOverEveryFrameAndJudgesPaintOnlyWherePixelsWere)
{
    TimeDemo::Tally tally;
    tally.addDemo();
    for (int i = 0; i < 4; ++i)
        tally.addStep();
    tally.addFrame(100, 300, 1000);
    tally.addCopy(50);
    tally.addFrame(300, 0, 0);     // nothing changed: no paint, no copy
    tally.addFrame(200, 900, 3000);
    tally.addCopy(100);
    tally.addFrame(0, 0, 0);

    TimeDemo::Figures f = tally.figures();
    EXPECT_EQ(f.frames, 4);
    EXPECT_EQ(f.demos, 1);
    EXPECT_EQ(f.steps, 4);
    EXPECT_DOUBLE_EQ(f.logicAvgMicros, 150);
    EXPECT_EQ(f.logicMaxMicros, 300);
    EXPECT_DOUBLE_EQ(f.paintAvgMicros, 300);
    EXPECT_EQ(f.paintMaxMicros, 900);
    EXPECT_DOUBLE_EQ(f.dirtyPixelsAvg, 1000);
    // 1200 us of painting where 4000 pixels changed, against 150 us of copying them.
    EXPECT_DOUBLE_EQ(f.paintVsMemcpy, 8);
    EXPECT_DOUBLE_EQ(f.budgetAvgPercent, 100.0 * 450 / 40000);
    // The worst frame is the worst sum of one frame's logic and paint, not the sum of the worsts.
    EXPECT_DOUBLE_EQ(f.budgetMaxPercent, 100.0 * 1100 / 40000);
}

TEST(TimeDemoTest, TheNinetyNinthPercentileLeavesOutTheRareSlowFrame)
{
    TimeDemo::Tally tally;
    for (int i = 0; i < 199; ++i)
        tally.addFrame(100, 100, 10);
    tally.addFrame(30000, 10000, 10);   // the system took the processor away once
    tally.addCpu(150, 250);
    tally.addCpu(100, 200);
    TimeDemo::Figures f = tally.figures();
    EXPECT_DOUBLE_EQ(f.budgetMaxPercent, 100.0);
    EXPECT_DOUBLE_EQ(f.budgetP99Percent, 100.0 * 200 / 40000);
    EXPECT_DOUBLE_EQ(f.cpuMaxPercent, 100.0 * 400 / 40000);
}

TEST(TimeDemoTest, FramesOverTheBudgetStillCountForTheNinetyNinthPercentile)
{
    TimeDemo::Tally tally;
    for (int i = 0; i < 98; ++i)
        tally.addFrame(10, 10, 1);
    tally.addFrame(50000, 0, 1);
    tally.addFrame(60000, 20000, 1);
    TimeDemo::Figures f = tally.figures();
    EXPECT_DOUBLE_EQ(f.budgetMaxPercent, 200.0);
    // In order of cost the frame at index 99 is the worst, over the budget: its cost is reported.
    EXPECT_DOUBLE_EQ(f.budgetP99Percent, 200.0);
}

TEST(TimeDemoTest, NoFramesGiveZerosNotNonsense)
{
    TimeDemo::Figures f = TimeDemo::Tally().figures();
    EXPECT_EQ(f.frames, 0);
    EXPECT_EQ(f.paintVsMemcpy, 0);
    EXPECT_EQ(lastLine(TimeDemo::report(f)),
              "timedemo frames=0 logic_avg_us=0.0 logic_max_us=0 paint_avg_us=0.0 paint_max_us=0 dirty_px_avg=0 "
              "paint_vs_memcpy=0.00 budget_avg_pct=0.000 budget_max_pct=0.00\n");
}

TEST(TimeDemoTest, ReportEndsWithOneLineOfEveryFigureAndSaysWhichGoalsWereMet)
{
    TimeDemo::Figures f;
    f.frames = 5000;
    f.demos = 2;
    f.steps = 5500;
    f.logicAvgMicros = 20.5;
    f.logicMaxMicros = 2013;
    f.paintAvgMicros = 63.25;
    f.paintMaxMicros = 4557;
    f.dirtyPixelsAvg = 8684.4;
    f.paintVsMemcpy = 3.5;
    f.budgetAvgPercent = 0.209;
    f.budgetMaxPercent = 30.5;
    std::string report = TimeDemo::report(f);
    EXPECT_EQ(report.rfind("timedemo: 5000 frames in 2 demos, 5500 frames stepped in all\n", 0), 0u) << report;
    EXPECT_EQ(lastLine(report),
              "timedemo frames=5000 logic_avg_us=20.5 logic_max_us=2013 paint_avg_us=63.2 paint_max_us=4557 "
              "dirty_px_avg=8684 paint_vs_memcpy=3.50 budget_avg_pct=0.209 budget_max_pct=30.50\n");
    EXPECT_NE(report.find("paint per dirty pixel: 3.50 x memcpy of the same pixels\n"), std::string::npos) << report;
    EXPECT_NE(report.find("on average (goal < 2 %) met"), std::string::npos) << report;
    EXPECT_NE(report.find("worst (goal < 25 %) missed"), std::string::npos) << report;
}

// With input posted, the frames are every frame stepped, not the demo's: the report
// must say so, and how much input went in, and keep its last line as it is.
TEST(TimeDemoTest, AReportOfARunWithPostedInputSaysSo)
{
    TimeDemo::Figures f;
    f.frames = 300;
    f.steps = 301;
    f.demos = 1;
    f.inputPosted = true;
    f.inputCommands = 57;
    f.inputRounds = 3;
    std::string report = TimeDemo::report(f);
    EXPECT_EQ(report.rfind("timedemo: 300 frames with input posted from a script, every stepped frame counted, demo or "
                           "game (1 demo started), 301 frames stepped in all\n"
                           "input: 57 commands posted, the script gone through 3 times\n",
                           0),
              0u)
        << report;
    EXPECT_EQ(lastLine(report).rfind("timedemo frames=300 ", 0), 0u) << report;
}
