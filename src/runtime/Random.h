#pragma once

#include "runtime/IsaacCore.h"
#include "runtime/Object.h"

#include <cstdint>
#include <vector>

namespace lang {

// The game's one random generator: ISAAC with rotations, seeded through a small linear
// congruential generator. Safe to share between threads; a single thread sees exactly the
// sequence its seed gives.
class Random : public Object {
public:
    // Unseeded: draws work, from an all-zero state, until setSeed() is called.
    Random();

    void setSeed(int seed);
    // A batch is handed out from its last word down to its first.
    uint32_t next();
    // Uniform in 0 .. bound inclusive, from the top bits of next(); 0 for a negative bound.
    int nextInt(int bound);
    bool instanceOf(const char* className) const override;

    // Everything the next draws depend on, as words, so that a game carried over to
    // another run draws on exactly as it would have.
    std::vector<uint32_t> state();
    // False, and nothing changed, when the words are no state state() gave.
    bool setState(const std::vector<uint32_t>& words);

private:
    uint32_t draw();

    IsaacCore<true> core;
    int32_t remaining;
};

} // namespace lang
