#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimateSprite.h"

// One entry of a game kept in the settings store: numbers written in order and read back
// in the same order, framed by a format version, their length and a checksum, so that an
// entry of another version, a damaged one and one cut short are each told from a good one
// before anything of it is used.
class SaveRecord {
public:
    static constexpr std::uint32_t kVersion = 1;

    // An empty record to write into.
    SaveRecord();
    // A stored entry to read from; when its framing does not hold, ok() is false and
    // why() says what is wrong with it.
    explicit SaveRecord(const std::vector<unsigned char>& stored);

    void putInt(int value);
    void putDouble(double value);
    void putBool(bool value);
    void putWords(const std::vector<std::uint32_t>& words);
    void putMotion(const AnimateSprite::Motion& motion);
    // The entry as it is stored.
    std::vector<unsigned char> framed() const;
    // Any numbers' bytes framed as an entry of this version is: how a test or a fuzzer
    // writes an entry whose numbers no game would write.
    static std::vector<unsigned char> frame(const std::vector<unsigned char>& numbers);

    // A number outside [least, most], a word list of another length, a number that is no
    // finite one within [-1e6, 1e6], or reading past the end makes the record bad: what is
    // read from then on is `least`, 0 or nothing.
    int getInt(int least, int most);
    double getDouble();
    bool getBool();
    std::vector<std::uint32_t> getWords(std::size_t count);
    AnimateSprite::Motion getMotion();
    // Everything was read and nothing is left over.
    bool finished();

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    bool take(std::size_t count, const unsigned char*& at);
    void fail(const std::string& why);

    std::vector<unsigned char> payload;
    std::size_t readAt = 0;
    std::string why_;
};
