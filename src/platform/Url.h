#pragma once

#include <string>

namespace platform {

// Opens a web address in the desktop's browser. Only http and https addresses
// are opened: the address comes from the settings store, which a person can
// edit, and must not become a way to start programs or open local files.
class Url {
public:
    static bool isWebAddress(const std::string& address);
    static bool open(const std::string& address);
};

} // namespace platform
