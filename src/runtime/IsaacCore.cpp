/*
 * Generates pseudo-random words in batches of 256. seed() spreads the seed words through memory
 * with mix() and ends with generate(), so a batch is ready at once. Each generate() overwrites
 * results and advances memory, accA, accB and counter together; state() and setState() carry them
 * all as one flat list. Nothing here locks, so the owner must serialise calls.
 */
#include "runtime/IsaacCore.h"

#include <algorithm>
#include <bit>

namespace lang {

namespace {

constexpr uint32_t goldenRatio = 0x9e3779b9;

} // namespace

template <bool Rotating>
uint32_t IsaacCore<Rotating>::right(uint32_t x, int n)
{
    // For example, right(1, 2) is 0x40000000 when rotating and 0 when shifting.
    if constexpr (Rotating)
        return std::rotr(x, n);
    else
        return x >> n;
}

template <bool Rotating>
void IsaacCore<Rotating>::mix(std::array<uint32_t, 8>& w)
{
    uint32_t& a = w[0];
    uint32_t& b = w[1];
    uint32_t& c = w[2];
    uint32_t& d = w[3];
    uint32_t& e = w[4];
    uint32_t& f = w[5];
    uint32_t& g = w[6];
    uint32_t& h = w[7];
    // Each line reads words changed by the lines above it, so the order of the statements is part
    // of the result.
    a ^= b << 11;       d += a; b += c;
    b ^= right(c, 2);   e += b; c += d;
    c ^= d << 8;        f += c; d += e;
    d ^= right(e, 16);  g += d; e += f;
    e ^= f << 10;       h += e; f += g;
    f ^= right(g, 4);   a += f; g += h;
    g ^= h << 8;        b += g; h += a;
    h ^= right(a, 9);   c += h; a += b;
}

template <bool Rotating>
void IsaacCore<Rotating>::seed(const std::array<uint32_t, size>& words)
{
    accA = accB = counter = 0;
    results = words;
    std::array<uint32_t, 8> w;
    w.fill(goldenRatio);
    for (int round = 0; round < 4; ++round)
        mix(w);
    // Two passes: the seed words into the memory, then the memory through itself, so that
    // every seed word reaches every word of the state.
    for (const std::array<uint32_t, size>* source : {&results, &memory}) {
        for (int i = 0; i < size; i += 8) {
            // The second pass adds these eight words before the loop below overwrites them, which
            // lets memory be its own source.
            for (int k = 0; k < 8; ++k)
                w[k] += (*source)[i + k];
            mix(w);
            for (int k = 0; k < 8; ++k)
                memory[i + k] = w[k];
        }
    }
    generate();
}

template <bool Rotating>
void IsaacCore<Rotating>::generate()
{
    ++counter;
    accB += counter;
    for (int i = 0; i < size; ++i) {
        // Kept because memory[i] is replaced before the old word is added into accB.
        const uint32_t x = memory[i];
        switch (i % 4) {
        case 0: accA ^= accA << 13; break;
        case 1: accA ^= right(accA, 6); break;
        case 2: accA ^= accA << 2; break;
        default: accA ^= right(accA, 16); break;
        }
        // Half the table away, wrapping: i = 200 reads word 72, which this pass has already
        // replaced.
        accA += memory[(i + 128) % size];
        // Bits 2 to 9 of x pick the word: x = 1028 shifts to 257, which the mask turns into 1.
        const uint32_t y = memory[(x >> 2) & 255] + accA + accB;
        memory[i] = y;
        accB = memory[(y >> 10) & 255] + x;
        results[i] = accB;
    }
}

template <bool Rotating>
std::vector<uint32_t> IsaacCore<Rotating>::state() const
{
    // setState() relies on this order: results, memory, accA, accB, counter.
    std::vector<uint32_t> words(results.begin(), results.end());
    words.insert(words.end(), memory.begin(), memory.end());
    words.insert(words.end(), {accA, accB, counter});
    return words;
}

template <bool Rotating>
bool IsaacCore<Rotating>::setState(const std::vector<uint32_t>& words)
{
    if (words.size() != static_cast<size_t>(stateWords))
        return false;
    std::copy(words.begin(), words.begin() + size, results.begin());
    std::copy(words.begin() + size, words.begin() + 2 * size, memory.begin());
    accA = words[2 * size];
    accB = words[2 * size + 1];
    counter = words[2 * size + 2];
    return true;
}

// At the end: an explicit instantiation makes only the members defined above it (gcc
// made the later ones all the same, clang leaves them undefined).
template class IsaacCore<true>;
template class IsaacCore<false>;

} // namespace lang
