/*
 * Gathers frame and command pairs through calls that can be chained, and puts them in order only
 * when text() is asked for.
 */
#include "support/Script.h"

#include <algorithm>

namespace support {

Script& Script::at(int frame, const std::string& command)
{
    lines.emplace_back(frame, command);
    return *this;
}

Script& Script::dumpEvery(int from, int to, int step)
{
    // Both ends count: 1 to 10 by 4 gives frames 1, 5 and 9. The step must be above 0 for the loop
    // to end.
    for (int frame = from; frame <= to; frame += step)
        at(frame, "dump");
    return *this;
}

Script& Script::clickCell(int frame, int column, int halfRow)
{
    return at(frame, "clickcell " + std::to_string(column) + " " + std::to_string(halfRow));
}

Script& Script::add(const Script& other)
{
    lines.insert(lines.end(), other.lines.begin(), other.lines.end());
    return *this;
}

std::string Script::text() const
{
    auto sorted = lines;
    // Stable, so that two commands of one frame are not swapped.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [frame, command] : sorted)
        out += std::to_string(frame) + " " + command + "\n";
    return out;
}

}  // namespace support
