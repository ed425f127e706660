#include "platform/SdlPresenter.h"

#include "platform/MessageBox.h"
#include "platform/PresentFallback.h"
#include "platform/SdlText.h"
#include "platform/XMapWatch.h"
#include "platform/XWindowImage.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace platform {

namespace {

// p blended towards q by weight (of 256), two channels at a time; the window is opaque.
std::uint32_t mix(std::uint32_t p, std::uint32_t q, int weight)
{
    const std::uint32_t w = std::uint32_t(weight), v = 256 - w;
    const std::uint32_t redBlue = (((p & 0xFF00FF) * v + (q & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const std::uint32_t green = (((p & 0x00FF00) * v + (q & 0x00FF00) * w) >> 8) & 0x00FF00;
    return 0xFF000000u | redBlue | green;
}

// The name of the device behind an OpenGL renderer, as its driver gives it
// ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty for other renderers.
std::string glDevice(const SDL_RendererInfo& info)
{
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Mesa's rasterisers that run on the processor: a renderer on them copies and
// scales every pixel of every frame in software.
bool softwareDevice(std::string device)
{
    std::transform(device.begin(), device.end(), device.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (device.find(name) != std::string::npos)
            return true;
    return false;
}

// Whether the machine has a graphics device a renderer could use: without one
// the GL stack can only rasterise on the processor, and asking it would load
// it (and its worker threads) for nothing.
bool gpuDevice()
{
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0)
            return true;
    }
    return false;
}

} // namespace

PresentPath SdlPresenter::choose(std::string& description)
{
    if (!gpuDevice()) {
        description = "changed rectangles through the window surface (no graphics device in /dev/dri)";
        return PresentPath::Surface;
    }
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = probe ? SDL_CreateRenderer(probe, -1, 0) : nullptr;
    PresentPath path = PresentPath::Surface;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) {
        description = std::string("changed rectangles through the window surface (no renderer: ") + SDL_GetError() +
                      ")";
    } else {
        std::string device = glDevice(info);
        std::string what = std::string(info.name) + (device.empty() ? "" : " on " + device);
        bool software = (info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_ACCELERATED) ||
                        softwareDevice(device);
        if (software) {
            description = "changed rectangles through the window surface (the renderer, " + what +
                          ", draws in software)";
        } else {
            path = PresentPath::Renderer;
            description = "the accelerated renderer, " + what;
        }
    }
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (probe)
        SDL_DestroyWindow(probe);
    return path;
}

SdlPresenter::SdlPresenter(int x, int y, int clientWidth, int clientHeight, int scale, bool topmost,
                           PresentPath path, PresentFallback* fallback)
    : clientWidth_(clientWidth), clientHeight_(clientHeight), scale_(scale), path_(path),
      placement_(clientWidth, clientHeight)
{
    // Where the desktop scales windows (Wayland at scale 2), the window's own
    // pixels, so that the picture is scaled into them sharp or filled as on X,
    // not a picture of half the size stretched soft by the compositor.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    window_ = SDL_CreateWindow("", x, y, clientWidth * scale, clientHeight * scale, flags);
    if (!window_) {
        error_ = std::string("cannot create a window: ") + SDL_GetError();
        return;
    }
    sdlId_ = SDL_GetWindowID(window_);
    MessageBox::setOwner(window_);
    SDL_SetWindowMinimumSize(window_, clientWidth / 4, clientHeight / 4);
    shown_.assign(std::size_t(clientWidth) * std::size_t(clientHeight), 0);
    if (fallback) {
        std::string said;
        auto surface = [&]() -> std::string {
            if (SDL_GetWindowSurface(window_))
                return {};
            // SDL's Wayland driver says nothing: it simply has no surface to give.
            const char* why = SDL_GetError();
            return *why ? why : SDL_GetCurrentVideoDriver() + std::string(" gives none");
        };
        path_ = fallback->decide(path_, surface, [&] { return openRenderer(); }, said);
        if (!said.empty())
            std::fputs(said.c_str(), stderr);
    }
    if (path_ == PresentPath::Renderer && !renderer_) {
        error_ = openRenderer();
        if (!error_.empty())
            return;
    }
    resized();
}

std::string SdlPresenter::openRenderer()
{
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        return std::string("cannot draw in the window: ") + SDL_GetError();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, clientWidth_,
                                 clientHeight_);
    if (!texture_) {
        std::string why = std::string("cannot make the window's picture: ") + SDL_GetError();
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return why;
    }
    // The buffer's alpha byte is bookkeeping, not transparency: the window is opaque.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return {};
}

SdlPresenter::~SdlPresenter()
{
    // Its memory is attached to the window's X connection, which goes with the window.
    image_.reset();
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_) {
        MessageBox::clearOwner(window_);
        SDL_DestroyWindow(window_);
    }
}

void SdlPresenter::show(bool visible)
{
    if (visible)
        XMapWatch::show(window_);
    else
        SDL_HideWindow(window_);
}

void SdlPresenter::setTitle(const std::string& title)
{
    SDL_SetWindowTitle(window_, SdlText::toUtf8(title).c_str());
}

void SdlPresenter::setIcon(const Surface& icon)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels()), icon.width(),
                                                        icon.height(), 32, icon.strideBytes(),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void SdlPresenter::move(int x, int y)
{
    SDL_SetWindowPosition(window_, x, y);
}

void SdlPresenter::setTopmost(bool on)
{
    SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE);
}

void SdlPresenter::setFullScreen(bool on)
{
    // Desktop full screen: the picture is scaled up, the display mode stays.
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) {
        // The window manager gives the window back at the size it had before full
        // screen, and SDL forgets a size asked for meanwhile: the size it keeps is set
        // here, once, so that the desktop sees no size on the way.
        const bool asked = returnWidth_ > 0;
        SDL_SetWindowSize(window_, asked ? returnWidth_ : clientWidth_ * scale_,
                          asked ? returnHeight_ : clientHeight_ * scale_);
        returnWidth_ = returnHeight_ = 0;
    }
    resized();
}

void SdlPresenter::setScaleMode(ScaleMode mode)
{
    placement_.setMode(mode);
    resized();
}

void SdlPresenter::setScale(int scale)
{
    scale_ = scale;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        returnWidth_ = returnHeight_ = 0;
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const int width = clientWidth_ * scale, height = clientHeight_ * scale;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, std::max(0, x + (w - width) / 2), std::max(0, y + (h - height) / 2));
    resized();
}

int SdlPresenter::windowedScale() const
{
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        return scale_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return WindowScale(clientWidth_, clientHeight_).largestFit(w, h);
}

void SdlPresenter::setWindowSize(int width, int height, const SurfaceRect& work)
{
    if (width <= 0 || height <= 0)
        return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        returnWidth_ = width;
        returnHeight_ = height;
        return;
    }
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, work.x + std::max(0, (work.width - width) / 2),
                          work.y + std::max(0, (work.height - height) / 2));
    resized();
}

void SdlPresenter::windowSize(int& width, int& height) const
{
    SDL_GetWindowSize(window_, &width, &height);
}

void SdlPresenter::minimise()
{
    SDL_MinimizeWindow(window_);
}

void SdlPresenter::restore()
{
    SDL_RestoreWindow(window_);
}

bool SdlPresenter::minimised() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlPresenter::present(Surface& buffer, bool whole)
{
    const SurfaceRect client{0, 0, clientWidth_, clientHeight_};
    PixmanRegion taken;
    buffer.takeDamage(taken);
    damage_.unite(taken);
    damage_.intersect(client);
    std::lock_guard<std::mutex> hold(buffer.mutex());
    if (whole)
        damage_ = PixmanRegion(client);
    keepChanged(buffer);
    if (whole)
        damage_ = PixmanRegion(client);
    else if (damage_.isEmpty())
        return false;
    bool sent = true;
    if (path_ == PresentPath::Renderer)
        presentRenderer(buffer);
    else
        sent = presentSurface(buffer, whole);
    // What could not be sent (no window surface yet) is sent whole next time.
    if (sent)
        damage_.clear();
    else
        damage_ = PixmanRegion(client);
    return sent;
}

void SdlPresenter::discard(Surface& buffer)
{
    buffer.takeDamage(damage_);
    damage_.clear();
}

void SdlPresenter::keepChanged(const Surface& buffer)
{
    PixmanRegion changed;
    for (const SurfaceRect& r : damage_.rectangles()) {
        int top = -1, bottom = -1, left = r.right(), right = r.x;
        for (int y = r.y; y < r.bottom(); ++y) {
            const std::uint32_t* now = buffer.row(y) + r.x;
            std::uint32_t* was = shown_.data() + std::size_t(y) * std::size_t(clientWidth_) + r.x;
            if (std::memcmp(now, was, std::size_t(r.width) * 4) == 0)
                continue;
            int first = 0, last = r.width - 1;
            while (now[first] == was[first])
                ++first;
            while (now[last] == was[last])
                --last;
            left = std::min(left, r.x + first);
            right = std::max(right, r.x + last + 1);
            if (top < 0)
                top = y;
            bottom = y + 1;
            std::memcpy(was + first, now + first, std::size_t(last - first + 1) * 4);
        }
        if (top >= 0)
            changed.unite(SurfaceRect{left, top, right - left, bottom - top});
    }
    damage_ = changed;
}

void SdlPresenter::presentRenderer(const Surface& buffer)
{
    // The window can gain or lose pixels without changing its size: moved to an
    // output of another scale.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    if (outputWidth != placedWidth_ || outputHeight != placedHeight_)
        resized();
    for (const SurfaceRect& r : damage_.rectangles()) {
        SDL_Rect area{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(texture_, &area, buffer.row(r.y) + r.x, buffer.strideBytes());
    }
    SDL_Texture* source = wholeScaled();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dest{placement_.pictureX(), placement_.pictureY(), placement_.pictureWidth(),
                  placement_.pictureHeight()};
    SDL_RenderCopy(renderer_, source ? source : texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

SDL_Texture* SdlPresenter::wholeScaled()
{
    if (!placement_.smooth() || !SDL_RenderTargetSupported(renderer_))
        return nullptr;
    const int whole = placement_.prescale();
    if (!scaled_ || scaledFactor_ != whole) {
        if (scaled_)
            SDL_DestroyTexture(scaled_);
        scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    clientWidth_ * whole, clientHeight_ * whole);
        scaledFactor_ = whole;
        if (!scaled_)
            return nullptr;
        SDL_SetTextureBlendMode(scaled_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    }
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return scaled_;
}

bool SdlPresenter::presentSurface(const Surface& buffer, bool whole)
{
    SDL_Surface* target = windowSurface();
    if (!target || target->w <= 0 || target->h <= 0)
        return false;
    if (target->w != placedWidth_ || target->h != placedHeight_) {
        // A new surface (the window changed size): every pixel of it is new.
        placeIn(target->w, target->h);
        placeTaps();
        placedWidth_ = target->w;
        placedHeight_ = target->h;
        whole = true;
        damage_ = PixmanRegion(SurfaceRect{0, 0, clientWidth_, clientHeight_});
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    if (whole)
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    std::vector<SDL_Rect> areas;
    for (const SurfaceRect& r : damage_.rectangles()) {
        SurfaceRect a = scaleInto(target, buffer, r);
        if (!a.empty())
            areas.push_back(SDL_Rect{a.x, a.y, a.width, a.height});
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    if (image_) {
        const SDL_Rect all{0, 0, target->w, target->h};
        image_->send(whole ? &all : areas.data(), whole ? 1 : int(areas.size()));
        return true;
    }
    if (whole)
        return SDL_UpdateWindowSurface(window_) == 0;
    return SDL_UpdateWindowSurfaceRects(window_, areas.data(), int(areas.size())) == 0;
}

SDL_Surface* SdlPresenter::windowSurface()
{
    if (!imageTried_) {
        imageTried_ = true;
        image_ = XWindowImage::open(window_);
    }
    if (image_) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (SDL_Surface* target = image_->surface(w, h))
            return target;
        // No shared memory of this size: SDL's own surface from now on.
        image_.reset();
    }
    return SDL_GetWindowSurface(window_);
}

void SdlPresenter::placeIn(int outputWidth, int outputHeight)
{
    placement_.place(outputWidth, outputHeight);
    if (!verbose_)
        return;
    char line[160];
    std::snprintf(line, sizeof line, "%d x %d at %d, %d in %d x %d, %s", placement_.pictureWidth(),
                  placement_.pictureHeight(), placement_.pictureX(), placement_.pictureY(), outputWidth, outputHeight,
                  placement_.mode() == ScaleMode::Fill ? "fill" : "sharp");
    if (told_ == line)
        return;
    told_ = line;
    std::fprintf(stderr, "sprongle: picture: %s\n", line);
}

void SdlPresenter::placeTaps()
{
    const bool smooth = placement_.smooth();
    columns_.place(clientWidth_, placement_.pictureWidth(), smooth);
    rows_.place(clientHeight_, placement_.pictureHeight(), smooth);
}

void SdlPresenter::Axis::place(int clientSize, int pictureSize, bool smooth)
{
    taps.assign(std::size_t(pictureSize), Tap{0, 0, 0});
    first.assign(std::size_t(clientSize), pictureSize);
    end.assign(std::size_t(clientSize), 0);
    const std::int64_t c = clientSize, p = pictureSize;
    for (int o = 0; o < pictureSize; ++o) {
        Tap t{};
        if (!smooth) {
            // The same rule as toClient: the client pixel under the window pixel's centre.
            t.a = t.b = int((2 * std::int64_t(o) + 1) * c / (2 * p));
        } else if (p >= c) {
            // Each window pixel shows the client pixels it covers, each by how
            // much of it it covers. A window pixel is at most one client pixel
            // wide, so it is either all one of them (a copy) or where two meet:
            // every client pixel keeps its exact width, and an edge blurs over
            // one window pixel at most, whatever the factor.
            t.a = t.b = int(std::int64_t(o) * c / p);
            // How far window pixel o reaches past the end of client pixel a, in
            // 1/c of a window pixel.
            const std::int64_t past = (std::int64_t(o) + 1) * c - (std::int64_t(t.a) + 1) * p;
            if (past > 0 && t.a + 1 < clientSize) {
                t.weight = int((past * 256 + c / 2) / c);
                if (t.weight > 0)
                    t.b = t.a + 1;
            }
        } else {
            // Smaller than the buffer: bilinear, the two client pixels around
            // the window pixel's centre.
            double u = (o + 0.5) * double(c) / double(p) - 0.5;
            int i = int(std::floor(u));
            double f = u - i;
            if (i < 0) {
                i = 0;
                f = 0;
            }
            t.a = std::min(i, clientSize - 1);
            t.b = std::min(i + 1, clientSize - 1);
            t.weight = t.a == t.b ? 0 : int(std::lround(f * 256));
        }
        taps[std::size_t(o)] = t;
        for (int q : {t.a, t.b}) {
            first[std::size_t(q)] = std::min(first[std::size_t(q)], o);
            end[std::size_t(q)] = std::max(end[std::size_t(q)], o + 1);
        }
    }
    oneToOne = pictureSize == clientSize && std::all_of(taps.begin(), taps.end(), [&](const Tap& t) {
                   return t.weight == 0 && t.a == int(&t - taps.data());
               });
}

void SdlPresenter::Axis::reach(int from, int to, int& outFirst, int& outEnd) const
{
    outFirst = int(taps.size());
    outEnd = 0;
    for (int p = from; p < to; ++p) {
        outFirst = std::min(outFirst, first[std::size_t(p)]);
        outEnd = std::max(outEnd, end[std::size_t(p)]);
    }
}

SurfaceRect SdlPresenter::scaleInto(SDL_Surface* target, const Surface& buffer, const SurfaceRect& r)
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    columns_.reach(r.x, r.right(), x0, x1);
    rows_.reach(r.y, r.bottom(), y0, y1);
    if (x1 <= x0 || y1 <= y0)
        return {};
    const SurfaceRect area{placement_.pictureX() + x0, placement_.pictureY() + y0, x1 - x0, y1 - y0};
    const std::size_t width = std::size_t(area.width);
    // The display's own pixel layout is almost always 32-bit BGRX in memory,
    // the buffer's own; anything else is converted a row at a time.
    const bool same = target->format->format == SDL_PIXELFORMAT_RGB888 ||
                      target->format->format == SDL_PIXELFORMAT_ARGB8888;
    const bool smooth = placement_.smooth();
    for (auto* line : {&upper_, &lower_, &converted_})
        if (line->size() < width)
            line->resize(width);
    // Smoothed, each client row is scaled across once, into upper_ or lower_;
    // a window row then copies one of them or blends the two. Rows come in
    // order, so the lower row of one window row is the upper row of a later one.
    int upperRow = -1, lowerRow = -1;
    auto across = [&](int clientRow, std::uint32_t* out) {
        const std::uint32_t* source = buffer.row(clientRow);
        // The window at the buffer's own size (--scale 1) shows it as it is.
        if (columns_.oneToOne) {
            std::memcpy(out, source + x0, std::size_t(x1 - x0) * 4);
            return;
        }
        for (int x = x0; x < x1; ++x) {
            const Tap t = columns_.taps[std::size_t(x)];
            *out++ = t.weight ? mix(source[t.a], source[t.b], t.weight) : source[t.a];
        }
    };
    auto* base = static_cast<std::uint8_t*>(target->pixels);
    const std::size_t rowBytes = width * std::size_t(target->format->BytesPerPixel);
    const std::uint8_t* previous = nullptr;
    Tap previousRow{-1, -1, -1};
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* out = base + std::size_t(area.y + y - y0) * std::size_t(target->pitch) +
                            std::size_t(area.x) * std::size_t(target->format->BytesPerPixel);
        const Tap ty = rows_.taps[std::size_t(y)];
        if (ty.a == previousRow.a && ty.b == previousRow.b && ty.weight == previousRow.weight) {
            // A whole factor repeats rows: copy the one just made.
            std::memcpy(out, previous, rowBytes);
            continue;
        }
        std::uint32_t* dest = same ? reinterpret_cast<std::uint32_t*>(out) : converted_.data();
        if (!smooth) {
            // No row is ever blended: nothing to keep.
            across(ty.a, dest);
        } else {
            if (upperRow != ty.a) {
                if (lowerRow == ty.a) {
                    std::swap(upper_, lower_);
                    std::swap(upperRow, lowerRow);
                } else {
                    across(ty.a, upper_.data());
                    upperRow = ty.a;
                }
            }
            if (ty.weight == 0) {
                std::memcpy(dest, upper_.data(), width * 4);
            } else {
                if (lowerRow != ty.b) {
                    across(ty.b, lower_.data());
                    lowerRow = ty.b;
                }
                const std::uint32_t* top = upper_.data();
                const std::uint32_t* bottom = lower_.data();
                for (std::size_t x = 0; x < width; ++x)
                    dest[x] = mix(top[x], bottom[x], ty.weight);
            }
        }
        if (!same)
            SDL_ConvertPixels(area.width, 1, SDL_PIXELFORMAT_ARGB8888, converted_.data(), area.width * 4,
                              target->format->format, out, target->pitch);
        previous = out;
        previousRow = ty;
    }
    return area;
}

void SdlPresenter::resized()
{
    int w = 0, h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    else
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w > 0 && h > 0)
        placeIn(w, h);
    int pointsWidth = 0, pointsHeight = 0;
    SDL_GetWindowSize(window_, &pointsWidth, &pointsHeight);
    placement_.setWindowSize(pointsWidth, pointsHeight);
    // The window surface is made again at its new size: place the picture in it then.
    // The renderer's output is placed in now.
    placedWidth_ = renderer_ ? w : 0;
    placedHeight_ = renderer_ ? h : 0;
}

void SdlPresenter::pointer(int& clientX, int& clientY) const
{
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    toClient(gx - wx, gy - wy, clientX, clientY);
}

void SdlPresenter::toClient(int windowX, int windowY, int& clientX, int& clientY) const
{
    placement_.toClient(windowX, windowY, clientX, clientY);
}

void SdlPresenter::toWindow(int clientX, int clientY, int& windowX, int& windowY) const
{
    placement_.toWindow(clientX, clientY, windowX, windowY);
}

} // namespace platform
