#pragma once

// What xwininfo reports about a window, as the desktop sees it.

#include <string>

namespace support {

class XWindowInfo {
public:
    // The window with this title; a report that is not viewable when there is none.
    static XWindowInfo named(const std::string& title);
    static XWindowInfo ofWindow(unsigned long window);
    static XWindowInfo root();

    bool viewable() const;
    unsigned long id() const;
    long width() const { return field("Width: "); }
    long height() const { return field("Height: "); }
    // A number after a label of the report, or -1.
    long field(const std::string& label) const;
    const std::string& report() const { return text; }

private:
    static XWindowInfo of(const std::string& option, const std::string& value);

    std::string text;
};

}  // namespace support
