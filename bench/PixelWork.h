#pragma once

// The fills and blends of one paint, taken down as the paint makes them and done again
// alone on a copy of the same pixels: what the paint costs without the work around its
// pixels (walking the sprites, their bounds against the dirty area, clip regions,
// drawing contexts). bench_paint reports the paint against it.

#include <cstdint>
#include <vector>

#include "graphics/FancyHelper.h"
#include "graphics/Image.h"
#include "platform/SurfaceRect.h"
#include "runtime/Ref.h"

class PixelWork {
public:
    // What drawing contexts on the back buffer hand to it.
    struct Op {
        bool blend = false;
        std::uint32_t colour = 0;          // a fill's
        lang::Ref<Image> source;           // a blend's, with its factors in helper
        lang::Ref<FancyHelper> helper;
        int x = 0;                         // where the source's corner goes, image coordinates
        int y = 0;
        bool targetAlpha = false;
        std::vector<platform::SurfaceRect> boxes;  // the clipped boxes the paint touched
    };

    void clear();
    void add(Op op) { ops.push_back(std::move(op)); }
    // A drawing call other than a fill or an alpha blend (text, a plain copy, a curve):
    // left out of the replay, so counted for the report.
    void countOther() { others++; }
    int otherCalls() const { return others; }
    int calls() const { return int(ops.size()); }

    // Does every fill and blend again, in order, on target (an image of the back
    // buffer's size holding the pixels the paint started from); answers the nanoseconds.
    double replay(Image& target) const;

private:
    std::vector<Op> ops;
    int others = 0;
};
