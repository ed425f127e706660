/*
 * Parses the table's bytes in one pass, line by line, into a map from id to text, collecting
 * complaints for the caller instead of failing. Empty input gives an empty table.
 */
#include "resources/StringTable.h"

#include <charconv>

namespace {

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both characters of a known pair are consumed, so an escaped backslash followed by "n"
        // stays a backslash and an "n", not a line break. An unknown pair or a backslash at the
        // very end is kept as written.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                c = next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

StringTable StringTable::parse(const std::vector<unsigned char>& bytes, std::vector<std::string>& problems)
{
    StringTable table;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t start = 0;
    for (int lineNumber = 1; start < all.size(); ++lineNumber) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;

        const std::size_t tab = line.find('\t');
        int id = 0;
        const char* idEnd = line.data() + (tab == std::string_view::npos ? line.size() : tab);
        const auto [parsedTo, error] = std::from_chars(line.data(), idEnd, id);
        // The number must fill everything before the tab: "12x" stops short of idEnd, and an id
        // too large for int sets error. A bare "12" parses, so the missing tab needs its own test.
        if (tab == std::string_view::npos || tab == 0 || error != std::errc() || parsedTo != idEnd) {
            problems.push_back("line " + std::to_string(lineNumber) + ": not a number, a tab and a text");
            continue;
        }
        std::string text = unescape(line.substr(tab + 1));
        // Cut after unescaping, so an escape pair counts as one byte.
        if (text.size() > kMaxText)
            text.resize(kMaxText);
        if (!table.texts_.emplace(id, std::move(text)).second)
            problems.push_back("line " + std::to_string(lineNumber) + ": text " + std::to_string(id) +
                               " given a second time; the first one is kept");
    }
    return table;
}

std::string StringTable::get(int id) const
{
    const auto found = texts_.find(id);
    return found != texts_.end() ? found->second : std::string();
}
