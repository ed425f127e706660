#pragma once

namespace platform {

// How the picture grows with the window.
enum class ScaleMode {
    // By whole factors only, so that every pixel stays a sharp square; bars
    // take up the rest.
    Sharp,
    // As large as fits, by any factor, keeping the shape, each window pixel
    // showing the buffer pixels it covers by how much it covers of each:
    // every pixel keeps its width, and nothing blurs more than the one window
    // pixel where two pixels meet.
    Fill,
};

// How a window's fixed-size client buffer sits in the real window: scaled by a
// whole factor (Sharp) or as large as fits (Fill), by a fraction only when the
// window is smaller than the buffer, centred with black bars. Mouse positions
// are mapped back through the same placement, so a pointer outside the
// picture gives client coordinates outside the buffer.
class WindowScale {
public:
    WindowScale(int clientWidth, int clientHeight);

    // The largest whole factor at which the buffer fits into an area (at least 1).
    int largestFit(int areaWidth, int areaHeight) const;

    // The mode a screen of this size is best shown in: Fill when the whole
    // factor would leave more than a fifth of its height unused, else Sharp.
    ScaleMode defaultMode(int screenWidth, int screenHeight) const;

    // Room a desktop's window frame (title bar and borders) takes around the client
    // area, kept free when a window is first sized.
    static constexpr int kFrameWidth = 16;
    static constexpr int kFrameHeight = 40;
    // The size a window first opens at in Fill: the largest of the buffer's exact
    // shape that fits the work area with room for the frame, but never below a
    // quarter of the buffer, the least a window may be.
    void firstFillSize(int areaWidth, int areaHeight, int& width, int& height) const;

    void setMode(ScaleMode mode) { mode_ = mode; }
    ScaleMode mode() const { return mode_; }

    // Where the picture goes in a window (or renderer output) of this size, in pixels.
    void place(int outputWidth, int outputHeight);
    // The window's size in the coordinates mouse positions come in. On a desktop
    // that scales windows (Wayland at scale 2) they are points of several pixels
    // each, and the output placed in is the window's own pixels; elsewhere the two
    // are the same, as they are while this is unset (0).
    void setWindowSize(int width, int height);

    int pictureX() const { return x_; }
    int pictureY() const { return y_; }
    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }
    // The largest whole factor in the picture (at least 1); whether the
    // smooth filter has work to do beyond it.
    int wholeFactor() const;
    bool smooth() const;
    // For a smooth filter that can only blend neighbours (the GPU's): the
    // whole factor the buffer is blown up by first, the smallest at which it
    // is at least the picture's size, so that the filter only ever shrinks it
    // and blends no more than the one window pixel where two pixels meet.
    // Growing it the rest of the way would blur every pixel into the next (at
    // 1.6 times, all of them).
    int prescale() const;

    // Window position to client position and back, for the current placement, in
    // the window's coordinates. A window pixel (or point) belongs to the client
    // pixel its centre lies on.
    void toClient(int windowX, int windowY, int& clientX, int& clientY) const;
    void toWindow(int clientX, int clientY, int& windowX, int& windowY) const;

private:
    int clientWidth_;
    int clientHeight_;
    ScaleMode mode_ = ScaleMode::Sharp;
    int x_ = 0;
    int y_ = 0;
    int width_;
    int height_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

} // namespace platform
