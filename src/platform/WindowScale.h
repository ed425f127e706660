#pragma once

namespace platform {

// How a window's fixed-size client buffer sits in the real window: scaled by a
// whole factor where it fits (so pixels stay square and sharp), by a fraction
// only when the window is smaller than the buffer, centred with black bars.
// Mouse positions are mapped back through the same placement, so a pointer
// outside the picture gives client coordinates outside the buffer.
class WindowScale {
public:
    WindowScale(int clientWidth, int clientHeight);

    // The largest whole factor at which the buffer fits into an area (at least 1).
    int largestFit(int areaWidth, int areaHeight) const;

    // Where the picture goes in a window (or renderer output) of this size.
    void place(int outputWidth, int outputHeight);

    int pictureX() const { return x_; }
    int pictureY() const { return y_; }
    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }

    // Window position to client position and back, for the current placement.
    void toClient(int windowX, int windowY, int& clientX, int& clientY) const;
    void toWindow(int clientX, int clientY, int& windowX, int& windowY) const;

private:
    int clientWidth_;
    int clientHeight_;
    int x_ = 0;
    int y_ = 0;
    int width_;
    int height_;
};

} // namespace platform
