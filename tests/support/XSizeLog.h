#pragma once

// The sizes a window takes on the screen, as the X server tells every client that
// watches it (its configure events), from the moment the log is opened: how often a
// window changed its size, which no single look at it can tell. Xlib's names stay
// out of this header, as in XDisplay.h.

#include <utility>
#include <vector>

struct _XDisplay;

namespace support {

class XSizeLog {
public:
    using Size = std::pair<int, int>;

    // Watches the window on the display $DISPLAY names; open() says whether it could
    // (no display, or no such window).
    explicit XSizeLog(unsigned long window);
    ~XSizeLog();
    XSizeLog(const XSizeLog&) = delete;
    XSizeLog& operator=(const XSizeLog&) = delete;

    bool open() const { return display != nullptr; }
    // The size the window had when the log was opened, then every size it changed to,
    // in order: a move, or a restack at the same size, adds nothing.
    const std::vector<Size>& sizes();
    // Whether the window is gone: nothing more can come after that.
    bool destroyed();

private:
    void read();

    _XDisplay* display = nullptr;
    unsigned long window;
    std::vector<Size> seen;
    bool gone = false;
};

}  // namespace support
