#include "FuzzEntries.h"

#include "resources/StringTable.h"
#include "runtime/String.h"

#include <string>
#include <vector>

namespace fuzzentry {

void stringTable(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    std::vector<std::string> problems;
    const StringTable table = StringTable::parse(bytes, problems);
    // The two texts the game asks for, and the ends of the id range.
    for (const int id : {101, 102, 0, -1, 2147483647, -2147483647 - 1}) {
        const std::string text = table.get(id);
        if (text.size() > StringTable::kMaxText)
            __builtin_trap();
        (void)lang::String(text.c_str()).length();
    }
}

}  // namespace fuzzentry
