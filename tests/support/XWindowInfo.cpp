/*
 * Runs the xwininfo program once per lookup and keeps the text it printed. The accessors only
 * search that text, so an object is a snapshot: seeing a change takes a new lookup.
 */
#include "support/XWindowInfo.h"

#include "support/ChildProcess.h"

#include <cstdlib>

namespace support {

XWindowInfo XWindowInfo::of(const std::string& option, const std::string& value)
{
    Launch launch;
    launch.args = {"xwininfo", option};
    // -root takes no value, so root() passes an empty one and no extra argument is added.
    if (!value.empty())
        launch.args.push_back(value);
    // A window that is not there yet is no failure: xwininfo's complaint is left unread.
    launch.timeoutMs = 60000;
    XWindowInfo info;
    info.text = ChildProcess::run(launch).out;
    return info;
}

XWindowInfo XWindowInfo::named(const std::string& title)
{
    return of("-name", title);
}

XWindowInfo XWindowInfo::ofWindow(unsigned long window)
{
    return of("-id", std::to_string(window));
}

XWindowInfo XWindowInfo::root()
{
    return of("-root", "");
}

bool XWindowInfo::viewable() const
{
    return text.find("Map State: IsViewable") != std::string::npos;
}

unsigned long XWindowInfo::id() const
{
    const long window = field("Window id: ");
    return window > 0 ? static_cast<unsigned long>(window) : 0;
}

long XWindowInfo::field(const std::string& label) const
{
    const std::size_t at = text.find(label);
    // Base 0 reads both forms a report uses: "0x1a" gives 26 and "640" gives 640.
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + label.size(), nullptr, 0);
}

}  // namespace support
