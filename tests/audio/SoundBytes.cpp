/*
 * Builds a WAV file and a tracker module in memory, appending header fields in file order to one
 * growing vector and the sound data last. The WAV stores its numbers low byte first and the module
 * high byte first, so each format needs its own helper.
 */
#include "audio/SoundBytes.h"

#include <cstdint>
#include <string>

namespace soundbytes {

namespace {

void putLittle(std::vector<unsigned char>& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; i++) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putBig16(std::vector<unsigned char>& bytes, int value) {
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}

void putText(std::vector<unsigned char>& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace

std::vector<unsigned char> squareWav(int milliseconds, int amplitude) {
    const std::uint32_t samples = 44100u * static_cast<std::uint32_t>(milliseconds) / 1000u;
    std::vector<unsigned char> bytes;
    putText(bytes, "RIFF");
    // The RIFF size leaves out the file's first 8 bytes: 36 of header remain, then two per sample.
    putLittle(bytes, 36 + samples * 2, 4);
    putText(bytes, "WAVEfmt ");
    putLittle(bytes, 16, 4);
    putLittle(bytes, 1, 2);  // PCM
    putLittle(bytes, 1, 2);  // mono
    putLittle(bytes, 44100, 4);
    putLittle(bytes, 44100 * 2, 4);
    putLittle(bytes, 2, 2);
    putLittle(bytes, 16, 2);
    putText(bytes, "data");
    putLittle(bytes, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; i++) {
        // The sign flips every 50 samples, so a full wave takes 100: 441 Hz.
        const int value = (i / 50) % 2 ? amplitude : -amplitude;
        putLittle(bytes, static_cast<std::uint16_t>(value), 2);
    }
    return bytes;
}

std::vector<unsigned char> squareModule(int rows) {
    constexpr int kSampleWords = 16;
    std::vector<unsigned char> bytes(20, 0);  // title
    for (int sample = 0; sample < 31; sample++) {
        std::vector<unsigned char> header(22, 0);  // name
        const bool used = sample == 0;
        // Lengths count 16-bit words: 16 stands for the 32 sample bytes appended at the end.
        putBig16(header, used ? kSampleWords : 0);
        header.push_back(0);             // finetune
        header.push_back(used ? 64 : 0); // volume
        putBig16(header, 0);             // loop start
        putBig16(header, used ? kSampleWords : 1);
        bytes.insert(bytes.end(), header.begin(), header.end());
    }
    bytes.push_back(1);    // one order
    bytes.push_back(127);
    bytes.resize(bytes.size() + 128, 0);
    putText(bytes, "M.K.");
    std::vector<unsigned char> pattern(64 * 4 * 4, 0);
    const int period = 428;  // C-2
    pattern[0] = static_cast<unsigned char>(period >> 8);
    pattern[1] = static_cast<unsigned char>(period);
    pattern[2] = 1 << 4;     // sample 1
    // A row is 16 bytes, 4 per channel: with rows = 10 the effect lands at 9 * 16 + 6 = 150, in
    // the tenth row. rows must be at least 1, or the index falls before the pattern.
    if (rows < 64) pattern[(rows - 1) * 16 + 4 + 2] = 0x0D;  // pattern break, on the second channel
    bytes.insert(bytes.end(), pattern.begin(), pattern.end());
    // One whole wave, half high and half low, so the loop repeats without a seam.
    for (int i = 0; i < kSampleWords * 2; i++)
        bytes.push_back(static_cast<unsigned char>(i < kSampleWords ? 100 : -100));
    return bytes;
}

}  // namespace soundbytes
