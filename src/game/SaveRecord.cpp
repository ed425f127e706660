/*
 * Packs numbers into a checked byte record and unpacks them again. The put methods append to
 * payload and framed() wraps it in head and checksum; the constructor from stored bytes undoes the
 * wrapping, and the get methods take the numbers off in turn, with readAt marking the place. The
 * bytes carry no names or types, so reader and writer must agree on the order. The first failure
 * sticks and later gets return fallback values, so a reader can read to the end and ask finished()
 * once.
 */
#include "game/SaveRecord.h"

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned char kMagic[4] = {'S', 'P', 'G', 'K'};
// Magic, version and length before the numbers; the checksum after them.
constexpr std::size_t kHead = 12;
constexpr std::size_t kTail = 4;
// getDouble() refuses anything larger in size, but putDouble() does not check, so its callers must
// stay within this.
constexpr double kLargest = 1e6;

// Low byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void putWord(std::vector<unsigned char>& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(word >> (8 * i)));
}

std::uint32_t wordAt(const unsigned char* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// FNV-1a: enough to tell a damaged entry, which is all it is for.
std::uint32_t checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

}  // namespace

SaveRecord::SaveRecord() = default;

SaveRecord::SaveRecord(const std::vector<unsigned char>& stored) {
    if (stored.size() < kHead + kTail) {
        fail(stored.size() >= 4 && std::memcmp(stored.data(), kMagic, 4) != 0 ? "damaged" : "cut short");
        return;
    }
    if (std::memcmp(stored.data(), kMagic, 4) != 0) {
        fail("damaged");
        return;
    }
    // Tested before length and checksum, so that another version is reported as such and not as
    // damage.
    const std::uint32_t version = wordAt(stored.data() + 4);
    if (version != kVersion) {
        fail("of another format version (" + std::to_string(version) + ")");
        return;
    }
    const std::uint32_t length = wordAt(stored.data() + 8);
    // Subtracting from the size, at least 16 by now, avoids a sum that a huge length could wrap
    // round. An entry of 165 bytes has room for 149: a length of 150 is cut short, 148 is damaged.
    if (length > stored.size() - kHead - kTail) {
        fail("cut short");
        return;
    }
    if (length < stored.size() - kHead - kTail ||
        checksum(stored.data(), kHead + length) != wordAt(stored.data() + kHead + length)) {
        fail("damaged");
        return;
    }
    payload.assign(stored.begin() + kHead, stored.begin() + kHead + length);
}

// Negative values survive the trip: -1 is stored as 4294967295, and the cast in getInt() turns it
// back.
void SaveRecord::putInt(int value) { putWord(payload, static_cast<std::uint32_t>(value)); }

void SaveRecord::putDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putWord(payload, static_cast<std::uint32_t>(bits));
    putWord(payload, static_cast<std::uint32_t>(bits >> 32));
}

void SaveRecord::putBool(bool value) { payload.push_back(value ? 1 : 0); }

void SaveRecord::putWords(const std::vector<std::uint32_t>& words) {
    putInt(static_cast<int>(words.size()));
    for (std::uint32_t word : words) putWord(payload, word);
}

void SaveRecord::putMotion(const AnimateSprite::Motion& m) {
    for (int value : {m.x, m.y, m.targetX, m.targetY, m.moveSteps, m.frame, m.opacity, m.targetOpacity, m.fadeSteps})
        putInt(value);
    for (bool flag : {m.visible, m.shownVisible, m.busy}) putBool(flag);
}

std::vector<unsigned char> SaveRecord::framed() const { return frame(payload); }

std::vector<unsigned char> SaveRecord::frame(const std::vector<unsigned char>& numbers) {
    std::vector<unsigned char> out(kMagic, kMagic + 4);
    putWord(out, kVersion);
    putWord(out, static_cast<std::uint32_t>(numbers.size()));
    out.insert(out.end(), numbers.begin(), numbers.end());
    // Covers the head as well as the numbers, and is worked out before putWord() appends it.
    putWord(out, checksum(out.data(), out.size()));
    return out;
}

void SaveRecord::fail(const std::string& why) {
    if (why_.empty()) why_ = why;
}

// readAt moves only past bytes that are there, so the subtraction cannot wrap. `at` points into
// payload and is good only until that changes.
bool SaveRecord::take(std::size_t count, const unsigned char*& at) {
    if (!ok() || payload.size() - readAt < count) {
        // A good frame around too few numbers was not written by this version.
        fail("damaged");
        return false;
    }
    at = payload.data() + readAt;
    readAt += count;
    return true;
}

// The fallback is `least`, so even a failed read gives a value in range; only ok() tells the two
// apart.
int SaveRecord::getInt(int least, int most) {
    const unsigned char* at = nullptr;
    if (!take(4, at)) return least;
    const int value = static_cast<int>(wordAt(at));
    if (value < least || value > most) {
        fail("damaged");
        return least;
    }
    return value;
}

double SaveRecord::getDouble() {
    const unsigned char* at = nullptr;
    if (!take(8, at)) return 0;
    const std::uint64_t bits = std::uint64_t(wordAt(at)) | std::uint64_t(wordAt(at + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) > kLargest) {
        fail("damaged");
        return 0;
    }
    return value;
}

bool SaveRecord::getBool() {
    const unsigned char* at = nullptr;
    if (!take(1, at)) return false;
    if (*at > 1) fail("damaged");
    return *at == 1;
}

std::vector<std::uint32_t> SaveRecord::getWords(std::size_t count) {
    // The stored count must equal the one expected. An empty result can also mean failure, so ask
    // ok().
    if (getInt(0, 1 << 20) != static_cast<int>(count)) {
        fail("damaged");
        return {};
    }
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* at = nullptr;
        if (!take(4, at)) return {};
        words.push_back(wordAt(at));
    }
    return words;
}

// Must keep the order of putMotion(). After a failure the positions come out as -1048576, so check
// ok() before using them.
AnimateSprite::Motion SaveRecord::getMotion() {
    constexpr int kFar = 1 << 20;
    AnimateSprite::Motion m;
    for (int* place : {&m.x, &m.y, &m.targetX, &m.targetY}) *place = getInt(-kFar, kFar);
    m.moveSteps = getInt(0, kFar);
    m.frame = getInt(-1, kFar);
    for (int* opacity : {&m.opacity, &m.targetOpacity}) *opacity = getInt(0, 255);
    m.fadeSteps = getInt(0, kFar);
    for (bool* flag : {&m.visible, &m.shownVisible, &m.busy}) *flag = getBool();
    return m;
}

// Bytes left over mean that reader and writer disagree, so call this after the last get.
bool SaveRecord::finished() {
    if (ok() && readAt != payload.size()) fail("damaged");
    return ok();
}
