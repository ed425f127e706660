#pragma once

// What the board tells its owner during a gravity pass, so that the owner can move the
// ball pictures along with the values.
class DropListener {
public:
    virtual ~DropListener() = default;
    // The ball of (fromC, fromH) has fallen into (c, h); its picture should glide there
    // in `steps` frames.
    virtual void ballFell(int c, int h, int fromC, int fromH, int steps) = 0;
    // The top cell (c, h) of an odd column is empty: answers the value of the ball that
    // enters it, whose picture glides in over `steps` frames.
    virtual int ballEntered(int c, int h, int steps) = 0;
};
