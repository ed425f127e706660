#include "FuzzEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Entry = void (*)(const uint8_t*, size_t);

struct Target {
    const char* name;
    Entry entry;
};

// The fuzz targets, by the name of their corpus folder.
const Target kTargets[] = {
    {"gif", fuzzentry::image},          {"png", fuzzentry::image},         {"jpeg", fuzzentry::image},
    {"datafile", fuzzentry::dataFile},  {"strings", fuzzentry::stringTable}, {"imagepack", fuzzentry::imagePack},
    {"archive", fuzzentry::archive},    {"userstore", fuzzentry::userStore}, {"sound", fuzzentry::sound},
    {"playscreen", fuzzentry::playScreen}, {"keptgame", fuzzentry::keptGame},
};

const fs::path kSeeds = fs::path(SPRONGLE_TEST_DATA) / ".." / ".." / "fuzz" / "corpus";
const fs::path kFindings = fs::path(SPRONGLE_TEST_DATA) / "fuzz";

// Findings whose fix is not in yet, as "<target>/<file>" at the start of a line of
// known-open.txt (fuzz/run.sh reads the same list): replaying them would stop the
// whole suite.
std::set<std::string> knownOpen()
{
    std::set<std::string> open;
    std::ifstream in(kFindings / "known-open.txt");
    for (std::string line; std::getline(in, line);) {
        const std::string key = line.substr(0, line.find_first_of(" \t"));
        if (!key.empty() && key[0] != '#')
            open.insert(key);
    }
    return open;
}

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Test names and failures show the target, not the bytes of the entry.
void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}

class FuzzReplay : public testing::TestWithParam<Target> {};

// Every seed and every past finding goes through the same entry as the fuzz target;
// a crash, a sanitizer report or a leak there is a reader that regressed.
TEST_P(FuzzReplay, EveryCommittedInputIsReadSafely)
{
    const Target& target = GetParam();
    std::vector<fs::path> files = filesIn(kSeeds / target.name);
    ASSERT_FALSE(files.empty()) << "no seeds in " << (kSeeds / target.name);
    const std::vector<fs::path> findings = filesIn(kFindings / target.name);
    files.insert(files.end(), findings.begin(), findings.end());

    const std::set<std::string> open = knownOpen();
    for (const fs::path& file : files) {
        const std::string key = std::string(target.name) + "/" + file.filename().string();
        if (open.count(key) != 0) {
            std::printf("known open, not replayed: %s\n", file.c_str());
            continue;
        }
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = bytesOf(file);
        target.entry(bytes.data(), bytes.size());
    }
}

// Empty and one-byte inputs are where length checks go wrong first.
TEST_P(FuzzReplay, EmptyAndTinyInputsAreReadSafely)
{
    const Entry entry = GetParam().entry;
    entry(nullptr, 0);
    for (const uint8_t byte : {0x00, 0x0d, 0x22, 0x47, 0x89, 0xff})
        entry(&byte, 1);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
