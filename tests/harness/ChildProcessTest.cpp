// The programs the tests run: how they ended and what they said comes back, and none
// of them, nor anything they started, outlives the test or makes it wait past its limit.

#include "support/ChildProcess.h"
#include "support/Command.h"
#include "support/RunningProgram.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using support::ChildProcess;
using support::Command;
using support::Launch;
using support::Outcome;

// Whether the process ends (soon: a killed process takes a moment to go): gone, or
// dead and waiting to be reaped by whoever took it over (which on some machines
// never comes round to it).
bool ends(pid_t pid)
{
    return support::waitFor(
        [&] {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string text;
            std::getline(stat, text);
            const std::size_t state = text.rfind(") ");
            return !stat || state == std::string::npos || text.compare(state + 2, 1, "Z") == 0;
        },
        std::chrono::seconds(10));
}

TEST(ChildProcess, SaysHowTheProgramEndedAndWhatItPrinted)
{
    struct Case {
        const char* command;
        int exitCode, signal;
        const char *out, *err;
    } cases[] = {
        {"echo said; echo complained >&2", 0, 0, "said\n", "complained\n"},
        {"exit 3", 3, 0, "", ""},
        {"echo before; kill -9 $$", -1, SIGKILL, "before\n", ""},
        {"exec /no/such/program", 127, 0, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome o = Command::run(c.command);
        EXPECT_EQ(o.exitCode, c.exitCode) << o;
        EXPECT_EQ(o.signal, c.signal);
        EXPECT_FALSE(o.timedOut);
        EXPECT_EQ(o.out, c.out);
        if (c.err) {
            EXPECT_EQ(o.err, c.err);
        }
    }
    const Outcome joined = Command::run("echo one; echo two >&2; echo three", true);
    EXPECT_EQ(joined.out, "one\ntwo\nthree\n");
    EXPECT_EQ(joined.err, "");

    Launch missing;
    missing.args = {"/no/such/program"};
    const Outcome notRun = ChildProcess::run(missing);
    EXPECT_EQ(notRun.exitCode, 127);
    EXPECT_NE(notRun.err.find("cannot run /no/such/program"), std::string::npos) << notRun.err;
}

TEST(ChildProcess, GetsTheTestsEnvironmentWithTheLaunchsChanges)
{
    setenv("HARNESS_KEPT", "kept", 1);
    setenv("HARNESS_GONE", "there", 1);
    setenv("HARNESS_CHANGED", "old", 1);
    Launch launch;
    launch.args = {"sh", "-c", "echo \"$HARNESS_KEPT|${HARNESS_GONE-unset}|$HARNESS_CHANGED|$PWD\""};
    launch.unset = {"HARNESS_GONE"};
    launch.set = {{"HARNESS_CHANGED", "new"}};
    launch.workDir = "/";
    EXPECT_EQ(ChildProcess::run(launch).out, "kept|unset|new|/\n");
}

// A program that never ends, and one that leaves a process of its own holding its
// output: each is killed, group and all, at the time limit, and wait() comes back.
TEST(ChildProcess, WhatOutstaysItsTimeIsKilledWithItsGroup)
{
    for (const char* command : {"echo $$; exec sleep 1000", "sleep 1000 & echo $!"}) {
        SCOPED_TRACE(command);
        Launch launch;
        launch.args = {"/bin/sh", "-c", command};
        launch.timeoutMs = 300;
        const Outcome o = ChildProcess::run(launch);
        EXPECT_TRUE(o.timedOut) << o;
        ASSERT_FALSE(o.out.empty());
        EXPECT_TRUE(ends(std::stoi(o.out))) << "the sleep still runs";
    }
}

// A watch that has seen enough ends the run there, though it would have gone on.
TEST(ChildProcess, AWatchThatHasSeenEnoughKillsTheRun)
{
    Launch launch;
    launch.args = {"/bin/sh", "-c", "sleep 1000 & echo $!; wait"};
    std::string seen;
    launch.watch = [&](pid_t, const std::string& piece) {
        seen += piece;
        return seen.find('\n') != std::string::npos;
    };
    const Outcome o = ChildProcess::run(launch);
    EXPECT_EQ(o.signal, SIGKILL) << o;
    EXPECT_FALSE(o.timedOut);
    ASSERT_FALSE(o.out.empty());
    EXPECT_TRUE(ends(std::stoi(o.out))) << "what the program started is killed with it";
}

// A program the test reads as it runs is stopped from the test's own thread once the
// test has seen enough.
TEST(ChildProcess, StopEndsAWaitInAnotherThread)
{
    Launch launch;
    launch.args = {"sleep", "1000"};
    ChildProcess child(launch);
    Outcome o;
    std::thread waiting([&] { o = child.wait(); });
    child.stop();
    waiting.join();
    EXPECT_EQ(o.signal, SIGKILL) << o;
    EXPECT_FALSE(o.timedOut);
}

// A test that lets go of a program it never waited for (it failed half-way, say)
// leaves nothing running and no zombie.
TEST(ChildProcess, LettingGoOfARunningProgramEndsAndReapsIt)
{
    Launch launch;
    launch.args = {"sleep", "1000"};
    launch.capture = false;
    pid_t pid = 0;
    {
        ChildProcess child(launch);
        pid = child.pid();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(kill(pid, 0), 0) << "it runs";
    }
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "reaped, not left a zombie";
}

}  // namespace

// A program run beside the test: what it prints is there while it runs, a watch of
// the launch's own still sees it, and it can be asked to end as a session asks.
TEST(RunningProgram, GathersOutputAsItComesAndEndsWhenAsked)
{
    Launch launch;
    launch.args = {"sh", "-c", "trap 'echo bye; exit 3' TERM; echo hello; while :; do sleep 0.05; done"};
    std::atomic<int> pieces{0};
    launch.watch = [&](pid_t, const std::string&) {
        ++pieces;
        return false;
    };
    support::RunningProgram program(launch);
    ASSERT_TRUE(support::waitFor([&] { return program.out() == "hello\n"; }, std::chrono::seconds(30)))
        << program.out();
    EXPECT_FALSE(program.ended());
    EXPECT_GT(pieces.load(), 0);
    program.terminate();
    const Outcome& o = program.outcome();
    EXPECT_TRUE(o.exitedWith(3)) << o;
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(program.out(), "hello\nbye\n");
}
