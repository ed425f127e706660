#pragma once

#include <map>
#include <string>
#include <vector>

// The game's numbered texts, kept in the resource archive as the entry strings.txt:
// one "id<TAB>text" a line. A text may hold "\n" (line break), "\t" (tab) and "\\"
// (backslash), which one line could not otherwise carry.
class StringTable {
public:
    // Texts are cut to this many bytes, the most the game's text buffer ever held.
    static constexpr std::size_t kMaxText = 2047;

    // Lines that are not "id<TAB>text" are skipped, each named in `problems`
    // ("line 3: ..."); blank lines are skipped silently.
    static StringTable parse(const std::vector<unsigned char>& bytes, std::vector<std::string>& problems);

    // Empty when the id is not in the table.
    std::string get(int id) const;

private:
    std::map<int, std::string> texts_;
};
