#pragma once

// What a flying ball tells the board's owner when it bounces on the floor line, so that
// the owner can play the sound: the ball itself knows nothing of the game.
class BounceListener {
public:
    virtual ~BounceListener() = default;
    virtual void ballBounced() = 0;
};
