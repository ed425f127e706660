/*
 * Cuts a program's output into the lines that hold JSON dumps and reads single fields out of them
 * by text search. The basic readers give firstValue() a test of form, and the first place where
 * the name is followed by a value of that form wins, at whatever depth it stands. button() builds
 * on list(), and clickCentreOf() on button(). A field that cannot be read is a test failure but
 * does not end the test, so the readers still return something.
 */
#include "support/Dump.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace support {

namespace {

// Where the value of each `"name":` starts, in order; plain searches, not regular
// expressions, as a whole game's dumps, one a frame, are read.
template <class Take>
bool firstValue(const std::string& json, const char* name, Take take)
{
    // The opening quote is part of the key, so a search for x does not stop inside "max":.
    const std::string key = std::string("\"") + name + "\":";
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1))
        if (take(at + key.size()))
            return true;
    return false;
}

// A whole number at `at`, and where it ends; false when there is none.
bool wholeNumber(const std::string& json, std::size_t at, int& value, std::size_t& end)
{
    // Steps over a minus sign, which must have a digit after it: for "-12," at 0, digits is 1,
    // value -12 and end 3, the comma.
    std::size_t digits = at + (at < json.size() && json[at] == '-');
    if (digits >= json.size() || !std::isdigit(static_cast<unsigned char>(json[digits])))
        return false;
    value = static_cast<int>(std::strtol(json.c_str() + at, nullptr, 10));
    end = digits;
    while (end < json.size() && std::isdigit(static_cast<unsigned char>(json[end])))
        ++end;
    return true;
}

}  // namespace

std::vector<Dump> Dump::allIn(const std::string& output)
{
    std::vector<Dump> dumps;
    for (std::size_t start = 0; start < output.size();) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            break;  // a line cut off by the end of the run is no whole dump
        // Lines that do not open with a brace are passed over; a kept line keeps its newline.
        if (output[start] == '{')
            dumps.push_back({output.substr(start, end + 1 - start)});
        start = end + 1;
    }
    return dumps;
}

std::string Dump::frameMarker(int frame)
{
    // The closing comma keeps frame 1 from matching frame 12.
    return "{\"frame\":" + std::to_string(frame) + ",";
}

Dump Dump::ofFrame(const std::string& output, int frame)
{
    const std::string marker = frameMarker(frame);
    // The marker counts only at the start of a line. With no newline after it, substr takes all
    // that is left, so unlike allIn() this also returns a line cut short.
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1))
        if (at == 0 || output[at - 1] == '\n')
            return {output.substr(at, output.find('\n', at) - at)};
    return {};
}

int Dump::number(const char* name) const
{
    int value = 0;
    std::size_t end = 0;
    if (!firstValue(json, name, [&](std::size_t at) { return wholeNumber(json, at, value, end); })) {
        ADD_FAILURE() << "no number " << name << " in " << json;
        return 0;
    }
    return value;
}

bool Dump::flag(const char* name) const
{
    bool value = false;
    const bool found = firstValue(json, name, [&](std::size_t at) {
        // Anything but true or false is refused, and the search goes on to the next place with
        // this name.
        value = json.compare(at, 4, "true") == 0;
        return value || json.compare(at, 5, "false") == 0;
    });
    if (!found)
        ADD_FAILURE() << "no flag " << name << " in " << json;
    return value;
}

std::string Dump::value(const char* name) const
{
    std::string value;
    const bool found = firstValue(json, name, [&](std::size_t at) {
        // To the comma or bracket that ends the value, past those inside its own lists.
        std::size_t end = at;
        // In {"a":[1,2],"b":3} the comma inside the list is at depth 1, so a gives [1,2]; b ends
        // at the brace that takes depth to -1 and gives 3. Quoted text is jumped over, so commas
        // and brackets in it do not count.
        for (int depth = 0; end < json.size(); ++end) {
            const char c = json[end];
            if (c == '"') {
                end = json.find('"', end + 1);
                if (end == std::string::npos)
                    return false;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (--depth < 0)
                    break;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        value = json.substr(at, end - at);
        return end > at && end < json.size();
    });
    if (!found)
        ADD_FAILURE() << "no field " << name << " in " << json;
    return value;
}

std::string Dump::text(const char* name) const
{
    std::string value;
    const bool found = firstValue(json, name, [&](std::size_t at) {
        // A bare null counts as found and comes back as the word null.
        if (json.compare(at, 4, "null") == 0) {
            value = "null";
            return true;
        }
        const std::size_t end = at < json.size() && json[at] == '"' ? json.find('"', at + 1) : std::string::npos;
        if (end == std::string::npos)
            return false;
        value = json.substr(at + 1, end - at - 1);
        return true;
    });
    if (!found)
        ADD_FAILURE() << "no text " << name << " in " << json;
    return value;
}

std::vector<int> Dump::list(const char* name) const
{
    std::vector<int> values;
    const bool found = firstValue(json, name, [&](std::size_t at) {
        // An earlier place with this name may have left numbers here before it was refused.
        values.clear();
        if (at >= json.size() || json[at] != '[')
            return false;
        // For [3,-1] this reads 3, steps over the comma, reads -1 and stops at the bracket. A
        // number is needed at each turn, so an empty list is refused.
        for (std::size_t next = at + 1;;) {
            int value = 0;
            if (!wholeNumber(json, next, value, next))
                return false;
            values.push_back(value);
            if (next < json.size() && json[next] == ']')
                return true;
            if (next >= json.size() || json[next] != ',')
                return false;
            ++next;
        }
    });
    if (!found) {
        ADD_FAILURE() << "no list of numbers " << name << " in " << json;
        values.clear();
    }
    return values;
}

Rect Dump::button(const char* name) const
{
    const std::vector<int> v = list(name);
    // A name that list() could not read fails here a second time, as its empty answer is not five
    // long.
    if (v.size() != 5) {
        ADD_FAILURE() << "button " << name << " is not [x, y, width, height, state] in " << json;
        return {};
    }
    return {v[0], v[1], v[2], v[3], v[4]};
}

std::string Dump::clickCentreOf(const char* name) const
{
    const Rect b = button(name);
    return "click " + std::to_string(b.centreX()) + " " + std::to_string(b.centreY());
}

}  // namespace support
