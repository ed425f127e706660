/*
 * Checks the number generator in two layers. IsaacCore is compared with reference words read from
 * a data file, and Random is then compared with a core seeded by the test's own model of the
 * seeding, coreSeededLikeRandom with its Lcg. Later tests mostly run two generators from the same
 * seed, so that a difference in how many words were used shows up as a difference in the words
 * that follow. Batches hold 256 words, and many loops are long enough to cross from one to the
 * next.
 */
#include "runtime/IsaacCore.h"
#include "runtime/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace lang;

namespace {

// Reads hexadecimal words of eight digits written without separators; leftover characters at a
// line's end are ignored. A file that can't be opened gives an empty vector, which the caller's
// size check turns into a failure.
std::vector<uint32_t> readReference()
{
    std::ifstream in(SPRONGLE_TEST_DATA "/runtime/isaac-reference.txt");
    std::vector<uint32_t> words;
    std::string line;
    while (std::getline(in, line))
        for (size_t at = 0; at + 8 <= line.size(); at += 8)
            words.push_back(static_cast<uint32_t>(std::stoul(line.substr(at, 8), nullptr, 16)));
    return words;
}

template <bool Rotating>
std::vector<uint32_t> batchesAfterSeed(const std::array<uint32_t, 256>& seed, int batches)
{
    IsaacCore<Rotating> core;
    core.seed(seed);
    std::vector<uint32_t> out;
    for (int b = 0; b < batches; ++b) {
        // Seeding already leaves one batch ready, as the tests of Random rely on; this steps past
        // it, so the words collected begin with the batch after it.
        core.generate();
        for (int i = 0; i < 256; ++i)
            out.push_back(core.result(i));
    }
    return out;
}

} // namespace

TEST(IsaacCoreTest, WithLogicalShiftsReproducesThePublishedOutput)
{
    const std::vector<uint32_t> reference = readReference();
    ASSERT_EQ(reference.size(), 512u);
    EXPECT_EQ(batchesAfterSeed<false>({}, 2), reference);
}

TEST(IsaacCoreTest, WithRotationsTheSameSeedGivesAnotherSequence)
{
    const std::vector<uint32_t> published = batchesAfterSeed<false>({}, 2);
    const std::vector<uint32_t> rotated = batchesAfterSeed<true>({}, 2);
    int same = 0;
    for (size_t i = 0; i < published.size(); ++i)
        same += published[i] == rotated[i];
    // Two unrelated 32-bit words agree about once in four billion, so even a few matches in 512
    // places would mean that the sequences are related.
    EXPECT_LT(same, 4);
}

namespace {

// The auxiliary generator as the seeding describes it; checked below against the values
// it is known to give for seed 1.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state(seed) {}
    uint32_t next()
    {
        // Unsigned arithmetic wraps at 32 bits. From state 1 this gives 2745024, and bits 16 to 30
        // of that are 41, the first value expected for seed 1.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 32767;
    }

private:
    uint32_t state;
};

IsaacCore<true> coreSeededLikeRandom(int seed)
{
    Lcg lcg(static_cast<uint32_t>(seed));
    // The first draw decides how many are thrown away. For seed 1 it is 41, so draws 2 to 42 are
    // dropped and the seed words start with draw 43.
    for (uint32_t skip = lcg.next() % 10000; skip > 0; --skip)
        lcg.next();
    std::array<uint32_t, 256> words;
    for (uint32_t& word : words)
        word = lcg.next();
    IsaacCore<true> core;
    core.seed(words);
    return core;
}

} // namespace

TEST(RandomTest, TheAuxiliaryGeneratorOfTheTestGivesTheKnownValues)
{
    Lcg lcg(1);
    for (uint32_t expected : {41u, 18467u, 6334u, 26500u, 19169u})
        EXPECT_EQ(lcg.next(), expected);
}

TEST(RandomTest, HandsOutEachBatchFromItsLastWordDown)
{
    for (int seed : {0, 1, -7, 123456789}) {
        IsaacCore<true> core = coreSeededLikeRandom(seed);
        Random random;
        random.setSeed(seed);
        // The core is read straight after seeding, with no generate call: Random's first 256 draws
        // are that batch, backwards.
        for (int i = 255; i >= 0; --i)
            ASSERT_EQ(random.next(), core.result(i)) << "seed " << seed << " index " << i;
        core.generate();
        EXPECT_EQ(random.next(), core.result(255)) << "seed " << seed;
    }
}

TEST(RandomTest, SameSeedSameSequenceAndReseedingRestarts)
{
    Random a;
    Random b;
    a.setSeed(42);
    b.setSeed(42);
    std::vector<uint32_t> first;
    // 600 draws use two whole batches and 88 words of a third, so the reseeding below also has to
    // drop a batch in use.
    for (int i = 0; i < 600; ++i) {
        first.push_back(a.next());
        ASSERT_EQ(first.back(), b.next());
    }
    a.setSeed(42);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(a.next(), first[i]);
    b.setSeed(43);
    EXPECT_NE(b.next(), first[0]);
}

// The bound is inclusive, and the number of bits is what the bound needs in binary, but at least
// one. With bound 6, three bits are taken: a word starting 111 gives 7 and is drawn again, one
// starting 110 gives 6 and is kept.
TEST(RandomTest, NextIntTakesTheTopBitsAndRejectsValuesAboveTheBound)
{
    struct Case {
        int bound;
        int bits;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{6, 3}, Case{100, 7},
                         Case{0x7fffffff, 31}}) {
        Random drawn;
        Random raw;
        drawn.setSeed(99);
        raw.setSeed(99);
        for (int i = 0; i < 300; ++i) {
            uint32_t expected;
            // Rejected words are used up on both sides, so one retry too many or too few would put
            // all later draws out of step. Even bound 0 rejects a word whose top bit is set.
            do
                expected = raw.next() >> (32 - c.bits);
            while (expected > static_cast<uint32_t>(c.bound));
            ASSERT_EQ(drawn.nextInt(c.bound), static_cast<int>(expected)) << "bound " << c.bound;
        }
    }
}

TEST(RandomTest, NextIntCoversExactlyZeroToTheBound)
{
    Random random;
    random.setSeed(5);
    for (int bound : {0, 1, 6}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(random.nextInt(bound));
        // Seeing bound + 1 different values, the smallest 0 and the largest the bound, leaves no
        // gap in the range.
        EXPECT_EQ(seen.size(), static_cast<size_t>(bound + 1)) << "bound " << bound;
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), bound);
    }
}

TEST(RandomTest, NegativeBoundGivesZeroWithoutDrawing)
{
    Random random;
    Random twin;
    random.setSeed(8);
    twin.setSeed(8);
    EXPECT_EQ(random.nextInt(-5), 0);
    EXPECT_EQ(random.nextInt(INT32_MIN), 0);
    // The twin made no bounded draws, so equal next words show that the negative bounds used none.
    EXPECT_EQ(random.next(), twin.next());
}

TEST(RandomTest, UnseededGeneratorDrawsWithoutFault)
{
    Random random;
    for (int i = 0; i < 600; ++i)
        ASSERT_LE(random.nextInt(10), 10);
}

// Threads drawing at once must between them receive exactly the words one thread would
// have drawn: none twice, none skipped, none from a batch being rewritten.
TEST(RandomTest, ConcurrentDrawsShareOutTheSingleThreadSequence)
{
    constexpr int threads = 4;
    constexpr int perThread = 5000;
    Random shared;
    Random alone;
    shared.setSeed(2024);
    alone.setSeed(2024);
    // Each worker fills a vector of its own, so the generator is the only thing the threads
    // compete for.
    std::vector<std::vector<uint32_t>> drawn(threads);
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < perThread; ++i)
                drawn[t].push_back(shared.next());
        });
    go = true;
    for (std::thread& worker : workers)
        worker.join();

    // Which thread gets which word is up to the scheduler, so order is ignored; a multiset still
    // counts a word handed out twice.
    std::multiset<uint32_t> all;
    for (const auto& words : drawn)
        all.insert(words.begin(), words.end());
    std::multiset<uint32_t> expected;
    for (int i = 0; i < threads * perThread; ++i)
        expected.insert(alone.next());
    EXPECT_EQ(all, expected);
}

// A state taken mid-batch and given to another generator draws on exactly as the first
// does, across the next batches; words no state could be are refused, changing nothing.
TEST(RandomTest, AStateTakenOverDrawsOnTheSameSequence)
{
    lang::Random first;
    first.setSeed(77);
    for (int i = 0; i < 300; ++i)
        first.nextInt(1000);
    const std::vector<uint32_t> state = first.state();
    lang::Random second;
    // Seeded differently first, so that the agreement can only come from the state taken over.
    second.setSeed(5);
    ASSERT_TRUE(second.setState(state));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(second.next(), first.next()) << "draw " << i;

    lang::Random third, twin;
    third.setSeed(5);
    twin.setSeed(5);
    std::vector<uint32_t> tooShort(state.begin(), state.end() - 2);
    std::vector<uint32_t> badCount = state;
    // The last word of a state is a count within the batch of 256, so 257 can't occur.
    badCount.back() = 257;
    EXPECT_FALSE(third.setState(tooShort));
    EXPECT_FALSE(third.setState(badCount));
    EXPECT_EQ(third.next(), twin.next());
}
