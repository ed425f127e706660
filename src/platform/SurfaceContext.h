#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FontFace.h"
#include "platform/PixmanRegion.h"
#include "platform/Surface.h"
#include "platform/SurfacePoint.h"
#include "platform/SurfaceRect.h"

namespace platform {

// A drawing context on a surface, in the manner of a device context: it
// draws into one area of a surface (all of an image, or a window's part of a
// client buffer), through an optional clip region, with a text colour, a
// background colour and a font. Coordinates are relative to the area.
// save() and restore() bracket changes to that state, so that a context
// handed to several users in turn starts each of them clean.
//
// Fills and text write opaque pixels (alpha 0xFF); copies keep the source's
// alpha byte. The pen and the brush are black.
//
// A context without a surface (the screen's, for measuring) keeps its state
// but draws nothing.
class SurfaceContext {
public:
    SurfaceContext();
    explicit SurfaceContext(std::shared_ptr<Surface> surface);
    SurfaceContext(std::shared_ptr<Surface> surface, const SurfaceRect& area);

    // Puts another surface under the context (the whole of it), answering the
    // one it held; the drawing state is kept.
    std::shared_ptr<Surface> select(std::shared_ptr<Surface> surface);
    Surface* surface() const { return surface_.get(); }
    const SurfaceRect& area() const { return area_; }

    // save() answers the new depth (1 for the first); restore(depth) brings
    // back the state as it was when that save() was made and drops it and
    // every later one. A depth that is not on the stack is refused.
    int save();
    bool restore(int depth);

    void intersectClip(const SurfaceRect& r);
    void excludeClip(const SurfaceRect& r);
    // Null removes the clip; a region is copied.
    void setClip(const PixmanRegion* region);
    // False when there is no clip region.
    bool getClip(PixmanRegion& out) const;
    // The smallest rectangle around what can be drawn: the clip within the
    // area, or the whole area without a clip.
    SurfaceRect clipBox() const;
    // What can be drawn of r (context coordinates), handed to f box by box without
    // building a region: a sprite's draw visits only the boxes of the clip it meets.
    template <class F>
    void forEachClipBox(const SurfaceRect& r, F&& f) const {
        SurfaceRect limit = r.intersect({0, 0, area_.width, area_.height});
        if (limit.empty()) return;
        if (!state_.clip) {
            f(limit);
            return;
        }
        state_.clip->forEachPartOf(limit, f);
    }

    void setTextColor(uint32_t rgb) { state_.textColor = rgb & 0xFFFFFF; }
    void setBackgroundColor(uint32_t rgb) { state_.backgroundColor = rgb & 0xFFFFFF; }
    uint32_t textColor() const { return state_.textColor; }
    uint32_t backgroundColor() const { return state_.backgroundColor; }
    std::shared_ptr<FontFace> selectFont(std::shared_ptr<FontFace> font);
    FontFace* font() const { return state_.font.get(); }

    // Fills r with the background colour.
    void fillRect(const SurfaceRect& r);
    // Draws the characters in the text colour, left-aligned, the baseline at
    // y, leaving the pixels between the glyphs as they are. Anti-aliased when
    // the desktop smooths fonts.
    void drawText(int x, int y, const char* bytes, int length);
    // Copies all of src to (x, y), every byte of every pixel.
    void copyFrom(const Surface& src, int x, int y);
    // Lines from each point to the next; the last pixel of each line is left
    // out, as a pen's line-to does.
    void drawPolyline(const std::vector<SurfacePoint>& points);
    // Fills the closed polygon (pixel centres inside by the even-odd rule),
    // then draws its outline.
    void fillPolygon(const std::vector<SurfacePoint>& points);

private:
    struct State {
        std::optional<PixmanRegion> clip;
        uint32_t textColor = 0;
        uint32_t backgroundColor = 0xFFFFFF;
        std::shared_ptr<FontFace> font;
    };

    // The area within the clip, in area coordinates.
    PixmanRegion drawable() const;
    // The drawable part of bounds, in surface coordinates, as boxes.
    std::vector<SurfaceRect> visibleBoxes(const SurfaceRect& bounds) const;
    template <class Paint>
    void paintBoxes(const SurfaceRect& bounds, Paint&& paint);
    void plotLine(SurfacePoint from, SurfacePoint to, std::vector<SurfacePoint>& out) const;
    void plotPixels(const std::vector<SurfacePoint>& pixels, uint32_t argb);

    std::shared_ptr<Surface> surface_;
    SurfaceRect area_;
    State state_;
    std::vector<State> saved_;
};

}  // namespace platform
