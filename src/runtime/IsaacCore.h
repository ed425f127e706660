#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lang {

// The ISAAC generator with 256 words of state. Rotating replaces every right shift of the
// published algorithm, in the mixing and in the generation step, by a right rotation (the
// game's own variant); with Rotating false it is the published algorithm.
template <bool Rotating>
class IsaacCore {
public:
    static constexpr int size = 256;

    // Initialises from seed words (the published "flag" form) and generates the first batch.
    void seed(const std::array<uint32_t, size>& words);
    // Fills the batch with the next 256 results.
    void generate();
    uint32_t result(int i) const { return results[i]; }

    // The whole state, as words, and back: what the next batches depend on.
    static constexpr int stateWords = 2 * size + 3;
    std::vector<uint32_t> state() const;
    // Takes exactly stateWords words; false (and unchanged) otherwise.
    bool setState(const std::vector<uint32_t>& words);

private:
    static uint32_t right(uint32_t x, int n);
    static void mix(std::array<uint32_t, 8>& w);

    std::array<uint32_t, size> results{};
    std::array<uint32_t, size> memory{};
    uint32_t accA = 0;
    uint32_t accB = 0;
    uint32_t counter = 0;
};

extern template class IsaacCore<true>;
extern template class IsaacCore<false>;

} // namespace lang
