/*
 * Ties a folder on disk to an object's life: the constructor clears and creates it, and the
 * destructor removes it unless the current gtest test has recorded a failure by then.
 */
#include "support/FreshFolder.h"

#include "support/BuiltGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <unistd.h>

namespace support {

namespace {

// The running test's name ("Suite.Test"), or the suite's while it is being set up.
std::string testName()
{
    const testing::UnitTest* unit = testing::UnitTest::GetInstance();
    std::string name;
    if (const testing::TestInfo* test = unit->current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    else if (const testing::TestSuite* suite = unit->current_test_suite())
        name = suite->name();
    else
        name = "no-test";
    // Parameterised tests have slashes in their names.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

FreshFolder::FreshFolder(const std::string& name)
{
    // Shared by every FreshFolder of the process, so two made with the same name in one test still
    // differ, ending in .1 and .2.
    static std::atomic<int> made{0};
    folder = BuiltGame::buildDir() / "tests" / "work" /
             (testName() + "." + name + "." + std::to_string(getpid()) + "." + std::to_string(++made));
    std::error_code ignored;
    // Process ids come round again, so a kept folder may already have this name; its files must
    // not reach this test.
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
}

FreshFolder::~FreshFolder()
{
    if (testing::Test::HasFailure())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace support
