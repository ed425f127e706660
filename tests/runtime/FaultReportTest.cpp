/*
 * Sends faults to a report that writes into memory and compares the text with what should be
 * there. The report's answer tells whether a fault was written, which depends on the faults it has
 * seen before, so each test starts with a new one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/FaultReport.h"
#include "runtime/Ref.h"

using namespace lang;

namespace {

// A report into memory, read back as text.
class Captured {
public:
    Captured() : file(open_memstream(&buffer, &size)), report(file) {}
    // Closing comes first because it can still update the buffer; the memory then belongs to the
    // caller and has to be freed.
    ~Captured()
    {
        std::fclose(file);
        std::free(buffer);
    }

    std::string text()
    {
        // Buffer and size are only up to date after a flush.
        std::fflush(file);
        return std::string(buffer, size);
    }

private:
    // Both have to stand before file: members are initialised in this order, and open_memstream
    // stores into these two. Placed later, they would be reset afterwards.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file;

public:
    FaultReport report;
};

// The exception is let go on return, so the next call brings a new object with perhaps the same
// message: repeats are known by their text.
bool reportOf(FaultReport& report, const char* what, const char* message)
{
    const Ref<Exception> fault = make<Exception>(message);
    return report.report(what, fault.get());
}

TEST(FaultReport, EachDistinctFaultIsWrittenOnce)
{
    struct Case {
        const char* what;
        const char* message;
        bool written;
    };
    // A fault is known by place and message together. An empty message counts as one of its own
    // and is written as (no message).
    const std::vector<Case> cases = {
        {"the logic step", "index 9 out of range", true},
        {"the logic step", "index 9 out of range", false},  // the same fault every frame
        {"the paint", "index 9 out of range", true},        // the same message elsewhere
        {"the logic step", "no such sprite", true},
        {"the logic step", "index 9 out of range", false},  // still known after others
        {"the logic step", "", true},
    };
    Captured out;
    for (const Case& c : cases)
        EXPECT_EQ(reportOf(out.report, c.what, c.message), c.written) << c.what << ": " << c.message;
    EXPECT_EQ(out.text(), "sprongle: the logic step failed: index 9 out of range\n"
                          "sprongle: the paint failed: index 9 out of range\n"
                          "sprongle: the logic step failed: no such sprite\n"
                          "sprongle: the logic step failed: (no message)\n");
}

// Messages that always differ (a frame number in each) end in one note, not an endless log.
TEST(FaultReport, EndlesslyDifferentFaultsEndInOneNote)
{
    Captured out;
    for (std::size_t i = 0; i < FaultReport::kMaxDistinct * 3; i++) {
        const std::string message = "failed on frame " + std::to_string(i);
        reportOf(out.report, "the logic step", message.c_str());
    }
    const std::string text = out.text();
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    // One line for each of the first kMaxDistinct faults and one for the closing note; the other
    // two thirds add nothing.
    EXPECT_EQ(lines, FaultReport::kMaxDistinct + 1);
    // Frames count from 0, so the last one written is kMaxDistinct - 1. The line break at the end
    // keeps a number from matching the start of a longer one, as 1 would in 10.
    const std::string lastWritten = "failed on frame " + std::to_string(FaultReport::kMaxDistinct - 1) + "\n";
    const std::string firstDropped = "failed on frame " + std::to_string(FaultReport::kMaxDistinct) + "\n";
    EXPECT_NE(text.find(lastWritten), std::string::npos);
    EXPECT_EQ(text.find(firstDropped), std::string::npos);
    EXPECT_NE(text.find("no more are written"), std::string::npos);
}

} // namespace
