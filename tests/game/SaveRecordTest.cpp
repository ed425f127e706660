// The framing of a kept game's entries: what is written reads back, and every kind of
// bad entry is told apart before a number of it is used.

#include "game/SaveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Writes one value of each kind the record can hold. The tests below depend on this exact
// sequence: one reads it back in the same order, the other damages bytes at fixed positions in the
// result.
Bytes written() {
    SaveRecord out;
    out.putInt(-7);
    out.putDouble(2.5);
    out.putBool(true);
    out.putWords({1, 2, 3});
    return out.framed();
}

TEST(SaveRecord, WhatIsWrittenReadsBackInOrder) {
    SaveRecord in(written());
    ASSERT_TRUE(in.ok()) << in.why();
    // The reader states the range it will accept, and -7 lies within -10 to 10. getWords below
    // likewise names the count it expects, 3.
    EXPECT_EQ(in.getInt(-10, 10), -7);
    EXPECT_EQ(in.getDouble(), 2.5);
    EXPECT_TRUE(in.getBool());
    EXPECT_EQ(in.getWords(3), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(in.finished());
}

TEST(SaveRecord, BadEntriesAreToldApart) {
    const Bytes good = written();
    struct Case {
        const char* what;
        std::function<Bytes()> entry;
        const char* why;
    };
    // Returns a copy of the good entry with one bit of the chosen byte turned over. An exclusive
    // or with a nonzero mask always changes the byte, whatever it held, so the entry is sure to
    // differ.
    auto flipped = [&](std::size_t at) {
        Bytes b = good;
        b[at] ^= 0x40;
        return b;
    };
    const Case cases[] = {
        {"nothing", [] { return Bytes(); }, "cut short"},
        {"half the head", [&] { return Bytes(good.begin(), good.begin() + 6); }, "cut short"},
        {"without its last byte", [&] { return Bytes(good.begin(), good.end() - 1); }, "cut short"},
        {"with a byte more", [&] { Bytes b = good; b.push_back(0); return b; }, "damaged"},
        {"another version", [&] { Bytes b = good; b[4] = 2; return b; }, "of another format version (2)"},
        {"a garbled mark", [&] { return flipped(1); }, "damaged"},
        {"a garbled number", [&] { return flipped(14); }, "damaged"},
        {"a garbled checksum", [&] { return flipped(good.size() - 2); }, "damaged"},
        {"a length past the end", [&] { Bytes b = good; b[9] = 1; return b; }, "cut short"},
    };
    for (const Case& c : cases) {
        SaveRecord in(c.entry());
        EXPECT_FALSE(in.ok()) << c.what;
        EXPECT_EQ(in.why(), c.why) << c.what;
        // A refused record still answers getInt, with 3, the low end of the range asked for. A
        // caller that reads on gets a number within its range and not something from the bad
        // bytes.
        EXPECT_EQ(in.getInt(3, 9), 3) << c.what << ": nothing is read from it";
    }
}

// A good frame around numbers this version did not write: each is caught as it is read.
TEST(SaveRecord, NumbersOutsideWhatCanBeAreRefused) {
    // Each pair writes something the frame accepts and reads it in a way that must fail. The kind
    // counts as well as the size: a flag of true is refused by getInt(0, 10), though 1 would be in
    // range.
    struct Case {
        const char* what;
        std::function<void(SaveRecord&)> write;
        std::function<void(SaveRecord&)> read;
    };
    const Case cases[] = {
        {"a number above its range", [](SaveRecord& r) { r.putInt(11); }, [](SaveRecord& r) { r.getInt(0, 10); }},
        {"a number below its range", [](SaveRecord& r) { r.putInt(-1); }, [](SaveRecord& r) { r.getInt(0, 10); }},
        {"no number", [](SaveRecord& r) { r.putBool(true); }, [](SaveRecord& r) { r.getInt(0, 10); }},
        {"not a number", [](SaveRecord& r) { r.putDouble(std::nan("")); }, [](SaveRecord& r) { r.getDouble(); }},
        {"an endless one",
         [](SaveRecord& r) { r.putDouble(std::numeric_limits<double>::infinity()); },
         [](SaveRecord& r) { r.getDouble(); }},
        {"a far one", [](SaveRecord& r) { r.putDouble(1e9); }, [](SaveRecord& r) { r.getDouble(); }},
        {"a flag of 2", [](SaveRecord& r) { r.putInt(2); }, [](SaveRecord& r) { r.getBool(); }},
        {"words of another count", [](SaveRecord& r) { r.putWords({1, 2}); }, [](SaveRecord& r) { r.getWords(3); }},
        {"something left over",
         [](SaveRecord& r) {
             // Two numbers are written and one is read. The 1 fits its range of 0 to 5, so it is
             // finished() that finds the 2 left over and marks the record damaged.
             r.putInt(1);
             r.putInt(2);
         },
         [](SaveRecord& r) {
             r.getInt(0, 5);
             r.finished();
         }},
    };
    for (const Case& c : cases) {
        SaveRecord out;
        c.write(out);
        SaveRecord in(out.framed());
        // The frame has to be good before anything is read. That way the "damaged" checked below
        // can come only from the read, whose returned value the cases discard.
        ASSERT_TRUE(in.ok()) << c.what;
        c.read(in);
        EXPECT_EQ(in.why(), "damaged") << c.what;
    }
}

}  // namespace
