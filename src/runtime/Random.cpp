/*
 * Hands out a batched generator's words one at a time under the object's monitor. draw() reads
 * each batch from its last word down to its first and generates another when none is left.
 * remaining is both the number of unread words and the read position, so state() saves it after
 * the core's words.
 */
#include "runtime/Random.h"

#include "runtime/Synchronized.h"

#include <bit>

namespace lang {

namespace {

// The small generator that turns a seed into ISAAC's seed words.
class SeedSource {
public:
    explicit SeedSource(uint32_t seed) : state(seed) {}
    uint32_t next()
    {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 32767;
    }

private:
    uint32_t state;
};

} // namespace

Random::Random() : remaining(0) {}

void Random::setSeed(int seed)
{
    Synchronized guard(this, true);
    SeedSource source(static_cast<uint32_t>(seed));
    // The seed also decides how many values are thrown away, 0 to 9999, before the seed words are
    // taken.
    const uint32_t skipped = source.next() % 10000;
    for (uint32_t i = 0; i < skipped; ++i)
        source.next();
    std::array<uint32_t, IsaacCore<true>::size> words;
    for (uint32_t& word : words)
        word = source.next();
    core.seed(words);
    // core.seed() has already made a batch, so the next draw reads its word 255.
    remaining = IsaacCore<true>::size;
}

// Every draw holds the monitor: two threads drawing at once must not both take the last
// word of a batch or read one that is being regenerated.
uint32_t Random::draw()
{
    if (--remaining < 0) {
        core.generate();
        remaining = IsaacCore<true>::size - 1;
    }
    return core.result(remaining);
}

uint32_t Random::next()
{
    Synchronized guard(this, true);
    return draw();
}

int Random::nextInt(int bound)
{
    if (bound < 0)
        return 0;
    // A bound of 0 still takes one bit, since shifting a 32-bit word by 32 is undefined.
    const int bits = bound == 0 ? 1 : std::bit_width(static_cast<uint32_t>(bound));
    const uint32_t mask = (1u << bits) - 1;
    Synchronized guard(this, true);
    uint32_t value;
    // The bound is inclusive. For 5, three bits are drawn and a 6 or 7 is drawn again, which keeps
    // 0 to 5 equally likely.
    do
        value = (draw() >> (32 - bits)) & mask;
    while (value > static_cast<uint32_t>(bound));
    return static_cast<int>(value);
}

std::vector<uint32_t> Random::state()
{
    Synchronized guard(this, true);
    std::vector<uint32_t> words = core.state();
    words.push_back(static_cast<uint32_t>(remaining));
    return words;
}

bool Random::setState(const std::vector<uint32_t>& words)
{
    if (words.empty() || words.back() > static_cast<uint32_t>(IsaacCore<true>::size))
        return false;
    Synchronized guard(this, true);
    // remaining is set only after the core accepts its words, so a refused list changes neither.
    if (!core.setState(std::vector<uint32_t>(words.begin(), words.end() - 1)))
        return false;
    remaining = static_cast<int32_t>(words.back());
    return true;
}

bool Random::instanceOf(const char* className) const
{
    return isClassName(className, "Random") || Object::instanceOf(className);
}

} // namespace lang
