#pragma once

// The lines of a script for --script ("FRAME COMMAND"), kept in frame order whatever
// order they are added in; lines of one frame keep the order they were added in.

#include <string>
#include <utility>
#include <vector>

namespace support {

class Script {
public:
    Script& at(int frame, const std::string& command);
    Script& dumpEvery(int from, int to, int step = 1);
    Script& clickCell(int frame, int column, int halfRow);
    // Every line of the other script too.
    Script& add(const Script& other);
    bool empty() const { return lines.empty(); }
    std::string text() const;

private:
    std::vector<std::pair<int, std::string>> lines;
};

}  // namespace support
