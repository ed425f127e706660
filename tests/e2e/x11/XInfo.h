#pragma once

// What the X tools say about windows: xwininfo's reports, read as text.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// What a shell command printed on standard output.
inline std::string run(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// A number after a label in xwininfo's report, or -1.
inline long field(const std::string& report, const std::string& label)
{
    size_t at = report.find(label);
    return at == std::string::npos ? -1 : std::strtol(report.c_str() + at + label.size(), nullptr, 0);
}
