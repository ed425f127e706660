#include "platform/WindowScale.h"

#include <algorithm>
#include <cmath>

namespace platform {

WindowScale::WindowScale(int clientWidth, int clientHeight)
    : clientWidth_(clientWidth), clientHeight_(clientHeight), width_(clientWidth), height_(clientHeight)
{
}

int WindowScale::largestFit(int areaWidth, int areaHeight) const
{
    return std::max(1, std::min(areaWidth / clientWidth_, areaHeight / clientHeight_));
}

void WindowScale::place(int outputWidth, int outputHeight)
{
    int whole = std::min(outputWidth / clientWidth_, outputHeight / clientHeight_);
    if (whole >= 1) {
        width_ = clientWidth_ * whole;
        height_ = clientHeight_ * whole;
    } else {
        // Smaller than the buffer: shrink to fit, keeping the shape.
        double f = std::min(double(outputWidth) / clientWidth_, double(outputHeight) / clientHeight_);
        width_ = std::max(1, int(clientWidth_ * f));
        height_ = std::max(1, int(clientHeight_ * f));
    }
    x_ = (outputWidth - width_) / 2;
    y_ = (outputHeight - height_) / 2;
}

void WindowScale::toClient(int windowX, int windowY, int& clientX, int& clientY) const
{
    // Floor, not truncation: a pointer just left of the picture must give -1, not 0.
    clientX = int(std::floor(double(windowX - x_) * clientWidth_ / width_));
    clientY = int(std::floor(double(windowY - y_) * clientHeight_ / height_));
}

void WindowScale::toWindow(int clientX, int clientY, int& windowX, int& windowY) const
{
    // The centre of the client pixel, so that mapping back lands on the same pixel.
    windowX = x_ + int(std::floor((clientX + 0.5) * width_ / clientWidth_));
    windowY = y_ + int(std::floor((clientY + 0.5) * height_ / clientHeight_));
}

} // namespace platform
