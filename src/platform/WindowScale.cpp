#include "platform/WindowScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace platform {

WindowScale::WindowScale(int clientWidth, int clientHeight)
    : clientWidth_(clientWidth), clientHeight_(clientHeight), width_(clientWidth), height_(clientHeight)
{
}

int WindowScale::largestFit(int areaWidth, int areaHeight) const
{
    return std::max(1, std::min(areaWidth / clientWidth_, areaHeight / clientHeight_));
}

ScaleMode WindowScale::defaultMode(int screenWidth, int screenHeight) const
{
    int unused = screenHeight - clientHeight_ * largestFit(screenWidth, screenHeight);
    return unused * 5 > screenHeight ? ScaleMode::Fill : ScaleMode::Sharp;
}

void WindowScale::firstFillSize(int areaWidth, int areaHeight, int& width, int& height) const
{
    // Whole steps of the reduced shape (4 x 3 for 640 x 480), so that the picture
    // fills the window exactly, without a bar of one pixel on one side.
    const int common = std::gcd(clientWidth_, clientHeight_);
    const int stepW = clientWidth_ / common, stepH = clientHeight_ / common;
    const int leastSteps = std::max(1, clientWidth_ / 4 / stepW);
    const int steps = std::max(leastSteps, std::min((areaWidth - kFrameWidth) / stepW, (areaHeight - kFrameHeight) / stepH));
    width = steps * stepW;
    height = steps * stepH;
}

void WindowScale::place(int outputWidth, int outputHeight)
{
    int whole = std::min(outputWidth / clientWidth_, outputHeight / clientHeight_);
    if (whole >= 1 && mode_ == ScaleMode::Sharp) {
        width_ = clientWidth_ * whole;
        height_ = clientHeight_ * whole;
    } else if (std::int64_t(outputWidth) * clientHeight_ <= std::int64_t(outputHeight) * clientWidth_) {
        // As wide as the window, keeping the shape.
        width_ = std::max(1, outputWidth);
        height_ = std::max(1, int(std::int64_t(outputWidth) * clientHeight_ / clientWidth_));
    } else {
        height_ = std::max(1, outputHeight);
        width_ = std::max(1, int(std::int64_t(outputHeight) * clientWidth_ / clientHeight_));
    }
    x_ = (outputWidth - width_) / 2;
    y_ = (outputHeight - height_) / 2;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
}

void WindowScale::setWindowSize(int width, int height)
{
    windowWidth_ = width;
    windowHeight_ = height;
}

int WindowScale::wholeFactor() const
{
    return std::max(1, std::min(width_ / clientWidth_, height_ / clientHeight_));
}

int WindowScale::prescale() const
{
    const int across = (width_ + clientWidth_ - 1) / clientWidth_;
    const int down = (height_ + clientHeight_ - 1) / clientHeight_;
    return std::max(1, std::max(across, down));
}

bool WindowScale::smooth() const
{
    // Sharp keeps hard pixels even where the window is too small for the buffer.
    return mode_ == ScaleMode::Fill &&
           (width_ != clientWidth_ * wholeFactor() || height_ != clientHeight_ * wholeFactor());
}

void WindowScale::toClient(int windowX, int windowY, int& clientX, int& clientY) const
{
    // The centre of the window's pixel or point, in output pixels.
    double x = windowX + 0.5, y = windowY + 0.5;
    if (windowWidth_ > 0 && windowHeight_ > 0 && outputWidth_ > 0 && outputHeight_ > 0) {
        x = x * outputWidth_ / windowWidth_;
        y = y * outputHeight_ / windowHeight_;
    }
    // Floor, not truncation: a pointer just left of the picture must give -1, not 0.
    clientX = int(std::floor((x - x_) * clientWidth_ / width_));
    clientY = int(std::floor((y - y_) * clientHeight_ / height_));
}

void WindowScale::toWindow(int clientX, int clientY, int& windowX, int& windowY) const
{
    // The centre of the client pixel, so that mapping back lands on the same pixel.
    double x = x_ + (clientX + 0.5) * width_ / clientWidth_;
    double y = y_ + (clientY + 0.5) * height_ / clientHeight_;
    if (windowWidth_ > 0 && windowHeight_ > 0 && outputWidth_ > 0 && outputHeight_ > 0) {
        x = x * windowWidth_ / outputWidth_;
        y = y * windowHeight_ / outputHeight_;
    }
    windowX = int(std::floor(x));
    windowY = int(std::floor(y));
}

} // namespace platform
